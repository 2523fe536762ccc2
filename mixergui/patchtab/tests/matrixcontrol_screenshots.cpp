// Writes PNGs of the matrix control in the patch tab's 1106 x 589 frame: a small grid of strips
// against two stage boxes, with connections, a hovered cell, the current strip's rows and an
// orange-marked column, at two zoom levels. Run it under Xvfb to see real fonts; ctest runs it
// offscreen so it keeps working. With "--serve <seconds>" it then stays up for real pointer events
// (xdotool): each callback is printed, a toggled cell is confirmed back as the program would, and
// the frame is written again after every callback.
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "matrixtrees.h"
#include "zcmatrixcontrol.h"
#include "zcmatrixmanager.h"

namespace {

void Style(ZSMatrixHeaderNode* node, uint32_t background, uint32_t border, uint32_t alignment)
{
    node->bHasBackground = 1;
    node->uiBackgroundColor = background;
    node->uiBorderColor = border;
    node->uiAlignment = alignment;
}

// Rows as the input views show them: an invisible root per group, a name cell per strip and its
// channel cells.
ZSMatrixHeaderTree* Rows()
{
    ZSTestCell strips{"", {}};
    const char* names[] = {"1 Kick",    "2 Snare", "3 Hi-Hat",   "4 Overheads",
                           "5 Bass DI", "6 Keys",  "7 Lead Vox", "8 BVox"};
    for (int strip = 0; strip < 8; ++strip)
    {
        ZSTestCell name{names[strip], {}, true};
        if (strip == 3 || strip == 5)
            name.children = {{"L", {}}, {"R", {}}};
        else
            name.children = {{"M", {}}};
        strips.children.push_back(name);
    }
    ZSMatrixHeaderTree* tree = BuildTestTree({0, 192, 36}, {strips});
    for (ZSMatrixHeaderNode* name = tree->ppRoots[0]->pFirstChild; name; name = name->pNextSibling)
    {
        Style(name, 0x575757, 0x000000, 129);
        name->iTextX = 6;
        for (ZSMatrixHeaderNode* channel = name->pFirstChild; channel; channel = channel->pNextSibling)
            Style(channel, 0x000000, 0x000000, 132);
    }
    return tree;
}

// Columns: two stage boxes with a device title, a type row and rotated channel names.
ZSMatrixHeaderTree* Columns()
{
    std::vector<ZSTestCell> boxes;
    for (const char* box : {"Stage Box A", "Stage Box B"})
    {
        ZSTestCell device{box, {}};
        ZSTestCell analog{"Analog", {}};
        for (int channel = 0; channel < 12; ++channel)
            analog.children.push_back(ZSTestCell{"Input " + std::to_string(channel + 1), {}});
        device.children.push_back(analog);
        boxes.push_back(device);
    }
    ZSMatrixHeaderTree* tree = BuildTestTree({22, 18, 64}, boxes);
    for (int32_t slot = 0; slot < tree->iRootCount; ++slot)
    {
        ZSMatrixHeaderNode* device = tree->ppRoots[slot];
        Style(device, 0x575757, 0x000000, 129);
        device->iTextX = 4;
        for (ZSMatrixHeaderNode* type = device->pFirstChild; type; type = type->pNextSibling)
        {
            Style(type, 0x3a3d41, 0x000000, 129);
            type->iTextX = 4;
            for (ZSMatrixHeaderNode* channel = type->pFirstChild; channel; channel = channel->pNextSibling)
                Style(channel, 0x575757, 0x000000, 132);
        }
    }
    // The last channels of the second box are not present on the network.
    for (ZSMatrixHeaderNode* channel = tree->ppRoots[1]->pFirstChild->pFirstChild; channel;
         channel = channel->pNextSibling)
        if (channel->iIndex >= 10)
            channel->bEnabled = 0;
    return tree;
}

// A manager that prints what the control reports and confirms every connection request at once.
class ZCEchoManager : public ZCMatrixManager
{
public:
    ZCEchoManager() : ZCMatrixManager("") {}

    int32_t OnMatrixControlEvent(const ZSMatrixHeaderActionData* action) override
    {
        std::printf("header action %d kind %d line (%u, %d) level %d index %d text \"%s\"\n", action->iAction,
                    action->iHeaderKind, action->matrixLine.uiSlotID, action->matrixLine.iChannel, action->iLevel,
                    action->iNodeIndex, action->szText);
        std::fflush(stdout);
        if (onCallback)
            onCallback();
        return 0;
    }
    int32_t SetConnectionsInfoForView(const ZSMatrixConnectionsInfo* info) override
    {
        for (const ZSMatrixConnection& connection : info->connections)
        {
            std::printf("connection row (%u, %d) column (%u, %d) state %d\n", connection.rowLine.uiSlotID,
                        connection.rowLine.iChannel, connection.colLine.uiSlotID, connection.colLine.iChannel,
                        connection.iState);
            auto same = [&connection](const ZSMatrixConnection& shown) {
                return shown.rowLine == connection.rowLine && shown.colLine == connection.colLine;
            };
            connections.erase(std::remove_if(connections.begin(), connections.end(), same), connections.end());
            if (connection.iState == 1)
                connections.push_back(connection);
        }
        std::fflush(stdout);
        ZSMatrixEventData shown;
        shown.pData = &connections;
        ZSMatrixControlEvent event;
        SendMatrixControlEvent(GetMatrixControl(), event, eMatrixEvent_Connections, &shown);
        if (onCallback)
            onCallback();
        return 0;
    }

    ZTMatrixConnections connections;
    std::function<void()> onCallback;
};

int32_t Send(ZCMatrixManager& manager, int32_t type, void* payload)
{
    ZSMatrixControlEvent event;
    return SendMatrixControlEvent(manager.GetMatrixControl(), event, type, payload);
}

bool Shoot(QFrame& frame, const QString& path)
{
    QApplication::processEvents();
    const bool saved = frame.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("matrixcontrol_screenshots");
    QDir().mkpath(folder);

    QFrame frame;
    frame.setFixedSize(1106, 589);
    frame.setStyleSheet("QFrame { background: #1b1d1f; }");
    ZCEchoManager manager;
    manager.MatrixSettings().auiHeaderColors[3] = 0x196E7D;
    if (manager.StartMatrixControl(&frame, 1106, 589) != 0)
        return 1;
    frame.show();

    ZSMatrixViewData* view = manager.GetViewData(0);
    view->pViewProperties = CreateViewProperties();
    std::strcpy(view->pViewProperties->szCornerText, "STAGE\nINPUT A");
    ZSMatrixEventData properties;
    properties.pData = view->pViewProperties;
    Send(manager, eMatrixEvent_ViewProperties, &properties);
    view->pRowTree = Rows();
    view->pColTree = Columns();
    manager.SendRowHeaders();
    manager.SendColumnHeaders();

    ZTMatrixConnections& connections = manager.connections;
    const int pairs[][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 2, 0, 2}, {0, 3, 0, 3}, {0, 4, 0, 4},
                            {0, 5, 0, 5}, {0, 6, 1, 0}, {0, 7, 1, 1}, {0, 8, 1, 2}, {0, 9, 1, 3}};
    for (const auto& pair : pairs)
        connections.push_back(ZSMatrixConnection{ZSMatrixLine(pair[0], pair[1]), ZSMatrixLine(pair[2], pair[3]), 1});
    ZSMatrixEventData shown;
    shown.pData = &connections;
    Send(manager, eMatrixEvent_Connections, &shown);
    ZSMatrixEventData current;
    current.matrixLine = ZSMatrixLine(0, 3);
    current.bFlag = 1;
    Send(manager, eMatrixEvent_CurrentTrackRows, &current);
    ZSMatrixEventData mark;
    mark.matrixLine = ZSMatrixLine(1, 5);
    mark.bFlag = 1;
    Send(manager, eMatrixEvent_OrangeMarkup, &mark);

    // The pointer over a cell of "7 Lead Vox" and the eighth input of the first box.
    auto* control = ZCMatrixControlImpl::From(manager.GetMatrixControl());
    QWidget* viewport = control->Widget()->viewport();
    const QPoint over = control->Widget()->GridCellRect(8, 7).center();
    QMouseEvent move(QEvent::MouseMove, over, viewport->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);

    bool ok = Shoot(frame, folder + "/matrix_zoom3.png");

    // The same grid at a smaller zoom level, as the patch tab sends it after a zoom-out.
    view->pViewProperties->iCellWidth = 13;
    view->pViewProperties->iCellHeight = 13;
    view->pViewProperties->iRowHeaderFontSize = 8;
    view->pViewProperties->iColHeaderFontSize = 8;
    Send(manager, eMatrixEvent_ViewProperties, &properties);
    Send(manager, eMatrixEvent_Connections, &shown);
    ok = Shoot(frame, folder + "/matrix_zoom2.png") && ok;

    const int serve = argc > 3 && QString::fromLocal8Bit(argv[2]) == QLatin1String("--serve") ? std::atoi(argv[3]) : 0;
    if (serve <= 0)
        return ok ? 0 : 1;
    int shot = 0;
    manager.onCallback = [&]() {
        QTimer::singleShot(0, [&]() { Shoot(frame, folder + QString("/matrix_after_%1.png").arg(++shot)); });
    };
    std::printf("serving for %d s; frame at %d,%d\n", serve, frame.mapToGlobal(QPoint()).x(),
                frame.mapToGlobal(QPoint()).y());
    std::fflush(stdout);
    QTimer::singleShot(serve * 1000, &application, &QApplication::quit);
    application.exec();
    return ok ? 0 : 1;
}
