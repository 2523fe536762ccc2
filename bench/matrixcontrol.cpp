// The matrix control at the patch grid's largest size: 64 row devices and 64 column devices of 64
// channels each (4,096 x 4,096 lines), set through the manager's link (row and column trees, view
// properties, 4,096 connections) and painted into the 1106 x 589 frame, against a bare QWidget that
// paints the same number of cells as the control paints its grid (one fill and the grid lines). The
// control paints only the cells in sight; the bare widget is what those cells cost at the least.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ratioreporter.h"
#include "zcmatrixcontrol.h"
#include "zcmatrixmanager.h"

namespace {

constexpr int kDevices = 64;
constexpr int kChannels = 64;
constexpr int kFrameWidth = 1106;
constexpr int kFrameHeight = 589;

void Text(ZSMatrixHeaderNode* node, const std::string& text, uint32_t background)
{
    std::strncpy(node->szText, text.c_str(), sizeof(node->szText) - 1);
    std::strcpy(node->szFontFamily, "Arial Narrow");
    node->bEnabled = 1;
    node->bHasBackground = 1;
    node->uiBackgroundColor = background;
    node->uiAlignment = 132;
}

// One root per device with a leaf per channel, as the device trees are built.
ZSMatrixHeaderTree* DeviceTree(const std::vector<int32_t>& levels, const char* prefix)
{
    ZSMatrixHeaderTree* tree = CreateHeaderTree(kDevices);
    SetHeaderTreeLevels(tree, levels);
    for (int device = 0; device < kDevices; ++device)
    {
        ZSMatrixHeaderNode* root = CreateRootNode(static_cast<uint32_t>(device));
        Text(root, std::string(prefix) + " " + std::to_string(device + 1), 0x575757);
        ZSMatrixHeaderNode* last = nullptr;
        for (int channel = 0; channel < kChannels; ++channel)
        {
            ZSMatrixHeaderNode* leaf = CreateHeaderNode();
            LinkHeaderNode(leaf, root, last, channel);
            Text(leaf, "Ch " + std::to_string(channel + 1), 0x3a3d41);
            leaf->bChannelCell = 1;
            last = leaf;
        }
        tree->ppRoots[device] = root;
    }
    return tree;
}

struct ZSGrid
{
    QFrame frame;
    ZCMatrixManager manager{""};
    ZSMatrixViewData* view = nullptr;
    ZTMatrixConnections connections;
    QImage image{kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied};

    explicit ZSGrid(int cellSize)
    {
        frame.resize(kFrameWidth, kFrameHeight);
        if (manager.StartMatrixControl(&frame, kFrameWidth, kFrameHeight) != 0)
        {
            std::fprintf(stderr, "the matrix control did not start\n");
            std::exit(1);
        }
        view = manager.GetViewData(0);
        view->pViewProperties = CreateViewProperties();
        view->pViewProperties->iCellWidth = cellSize;
        view->pViewProperties->iCellHeight = cellSize;
        view->pRowTree = DeviceTree({120, 60}, "Rack");
        view->pColTree = DeviceTree({18, 60}, "Box");
        for (int line = 0; line < kDevices * kChannels; ++line)
            connections.push_back(ZSMatrixConnection{ZSMatrixLine(line / kChannels, line % kChannels),
                                                     ZSMatrixLine((line * 7 / kChannels) % kDevices, line % kChannels),
                                                     1});
    }

    int32_t Send(int32_t type, void* payload)
    {
        ZSMatrixControlEvent event;
        ZSMatrixEventData data;
        data.pData = payload;
        return SendMatrixControlEvent(manager.GetMatrixControl(), event, type, &data);
    }

    void Set()
    {
        manager.SendRowHeaders();
        manager.SendColumnHeaders();
        Send(eMatrixEvent_ViewProperties, view->pViewProperties);
        Send(eMatrixEvent_Connections, &connections);
    }

    void Paint() { frame.render(&image); }

    ZCMatrixControlImpl* Control() { return ZCMatrixControlImpl::From(manager.GetMatrixControl()); }
};

// A widget that paints n columns by m rows of cells as the control paints its grid: one fill of the
// cells and a line between each two rows and columns.
class ZCBareCells : public QWidget
{
public:
    ZCBareCells(int rows, int columns, int cellSize) : m_Rows(rows), m_Columns(columns), m_CellSize(cellSize)
    {
        resize(kFrameWidth, kFrameHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect cells(0, 0, m_Columns * m_CellSize, m_Rows * m_CellSize);
        painter.fillRect(cells, QColor(0x24, 0x27, 0x2a));
        painter.setPen(QColor(0x3c, 0x40, 0x45));
        for (int column = 0; column <= m_Columns; ++column)
            painter.drawLine(column * m_CellSize, cells.top(), column * m_CellSize, cells.bottom());
        for (int row = 0; row <= m_Rows; ++row)
            painter.drawLine(cells.left(), row * m_CellSize, cells.right(), row * m_CellSize);
    }

private:
    int m_Rows;
    int m_Columns;
    int m_CellSize;
};

void BM_MatrixControlSetAndPaint(benchmark::State& state)
{
    ZSGrid grid(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        grid.Set();
        grid.Paint();
    }
    ZCMatrixControlModel& model = grid.Control()->Model();
    state.counters["rows"] = model.LineCount(eMatrixAxis_Row);
    state.counters["columns"] = model.LineCount(eMatrixAxis_Column);
    const QSize painted = grid.Control()->Widget()->CellsPainted();
    state.counters["cells_painted"] = double(painted.width()) * painted.height();
}

void BM_MatrixControlSet(benchmark::State& state)
{
    ZSGrid grid(static_cast<int>(state.range(0)));
    for (auto _ : state)
        grid.Set();
    state.counters["rows"] = grid.Control()->Model().LineCount(eMatrixAxis_Row);
}

void BM_MatrixControlPaint(benchmark::State& state)
{
    ZSGrid grid(static_cast<int>(state.range(0)));
    grid.Set();
    for (auto _ : state)
        grid.Paint();
    const QSize painted = grid.Control()->Widget()->CellsPainted();
    state.counters["cells_painted"] = double(painted.width()) * painted.height();
}

// The same number of cells as the control paints at this cell size, one fill and the grid lines.
void BM_BareWidgetCells(benchmark::State& state)
{
    const int cellSize = static_cast<int>(state.range(0));
    ZSGrid grid(cellSize);
    grid.Set();
    grid.Paint();
    const QSize painted = grid.Control()->Widget()->CellsPainted();
    ZCBareCells bare(painted.height(), painted.width(), cellSize);
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        bare.render(&image);
    state.counters["cells_painted"] = double(painted.width()) * painted.height();
}

}  // namespace

// Cell sizes of the zoom table's largest and smallest levels and the default one.
BENCHMARK(BM_MatrixControlSetAndPaint)->Arg(7)->Arg(18)->Arg(26)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixControlSet)->Arg(18)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrixControlPaint)->Arg(7)->Arg(18)->Arg(26)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWidgetCells)->Arg(7)->Arg(18)->Arg(26)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ZCRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"7", "18", "26"})
        reporter.PrintRatio("patch grid paint", std::string("BM_MatrixControlPaint/") + size,
                            std::string("BM_BareWidgetCells/") + size, "at most 1.5");
    benchmark::Shutdown();
    return 0;
}
