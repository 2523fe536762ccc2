#include "zcscenestab.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include "zcmainwndinterface.h"
#include "zcscoperecallsafecommon.h"
#include "utils/zlog.h"
#include "zterr.h"

namespace {

const char* const kTableStyle =
    "QTableView{background:transparent;color:rgb(255,255,255);}\n"
    "QTableView QLineEdit{background:white;color:black;}\n"
    "QScrollBar:vertical{width:18px;border:3px solid rgb(118,124,127);"
    "border-image: url(:/Resources/Images/ShowTab_KQ/scroll_bg.png);}\n"
    "QScrollBar::handle:vertical{background:black;min-height:12px;}\n"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}\n"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{width:0px;height:0px;}";

}  // namespace

ZCScenesTab::ZCScenesTab(ZCMainWndInterface* mainWnd, QObject* signalSource, QWidget* parent, Qt::WindowFlags flags)
    : IChildTabPage(parent, flags), m_pMainWndInterface(mainWnd), m_pSignalSource(signalSource)
{
    setObjectName(QStringLiteral("scene_scope_frame"));
    setFixedSize(1281, 693);
    setStyleSheet(QStringLiteral("#scene_scope_frame\n{\n\tbackground:transparent;\n}"));
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    if (m_pMainWndInterface)
    {
        // The scope of the selected scene, told of every change of the selection.
        m_pScope = new ZCScopeRecallSafeCommon(this, signalSource, mainWnd, false);
        m_pScope->setGeometry(353, 17, 921, 489);
    }

    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("layoutWidget"));
    holder->setGeometry(16, 116, 328, 532);
    QFont holderFont(QStringLiteral("Arial"), 10);
    holderFont.setBold(true);
    holder->setFont(holderFont);
    auto* layout = new QVBoxLayout(holder);
    layout->setObjectName(QStringLiteral("verticalLayout_5"));
    layout->setSpacing(0);
    layout->setContentsMargins(1, 0, 0, 0);
    m_pTable = new ZCSceneTableView(holder);
    m_pTable->setObjectName(QStringLiteral("LeftSceneTableView"));
    m_pTable->setFixedSize(326, 500);
    QFont tableFont(QStringLiteral("Arial"));
    tableFont.setPixelSize(14);
    m_pTable->setFont(tableFont);
    m_pTable->setFrameShape(QFrame::NoFrame);
    m_pTable->setLineWidth(0);
    m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pTable->setStyleSheet(QString::fromLatin1(kTableStyle));
    layout->addWidget(m_pTable);

    m_pModel = new ZCSceneTableModel(this);
    m_pModel->SetGrid(&m_Grid);
    m_pTable->setModel(m_pModel);
    m_pTable->setItemDelegate(new ZCSceneTableDelegate(m_pTable));
    m_pTable->verticalHeader()->setDefaultSectionSize(30);
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->setEditTriggers(QAbstractItemView::DoubleClicked);

    connect(m_pTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZCScenesTab::OnTableSelectionChanged);
    if (m_pSignalSource)
    {
        connect(m_pSignalSource, SIGNAL(sceneListChanged()), this, SLOT(RefreshSceneList()));
        connect(m_pSignalSource, SIGNAL(sceneNameChanged(int, QString)), this, SLOT(RefreshSceneList()));
        connect(m_pSignalSource, SIGNAL(currentSceneChanged(int)), this, SLOT(OnCurrentSceneChanged(int)));
    }
}

ZCScenesTab::~ZCScenesTab()
{
    m_pModel->SetGrid(nullptr);
}

int ZCScenesTab::RefreshPage()
{
    RefreshSceneList();
    return 0;
}

void ZCScenesTab::showEvent(QShowEvent* event)
{
    RefreshSceneList();
    IChildTabPage::showEvent(event);
}

int ZCScenesTab::CreateNewScene()
{
    ZLOG(5, "ZCScenesTab::CreateNewScene: not implemented yet");
    return eNotImplemented;
}

void ZCScenesTab::RefreshSceneList()
{
    if (!m_pMainWndInterface)
        return;
    m_SceneList.clear();
    m_pMainWndInterface->GetScenesList(m_SceneList);
    m_CurrentRow = m_pMainWndInterface->GetSceneRecalledIndex();
    FillSceneGrid();
    const int count = static_cast<int>(m_SceneList.size());
    int selected = m_SelectedScene;
    if (count == 0)
        selected = -1;
    else if (selected < 0 || selected >= count)
        selected = m_CurrentRow >= 0 && m_CurrentRow < count ? m_CurrentRow : 0;
    if (selected >= 0)
        ZCSceneTableView::SelectRows(m_pTable, selected, 1);
    SetSelectedScene(selected);
}

void ZCScenesTab::OnCurrentSceneChanged(int scene)
{
    m_CurrentRow = scene;
    m_pModel->SetCurrentRow(scene);
    m_pModel->RefreshAllCells();
}

void ZCScenesTab::FillSceneGrid()
{
    const int rows = static_cast<int>(m_SceneList.size());
    m_pModel->SetGrid(nullptr);
    m_Grid.Reset(rows, 4);
    m_Grid.m_PasteMarker = QPixmap(QStringLiteral(":/Resources/Images/ShowTab_KQ/cell_paste_mode_image.png"));
    for (int r = 0; r < rows; ++r)
    {
        auto& cells = m_Grid.m_Cells[static_cast<size_t>(r)];
        cells[0].m_strText = QStringLiteral("%1:").arg(r + 1);
        cells[0].m_nAlignment = Qt::AlignRight | Qt::AlignVCenter;
        cells[0].m_bReadOnly = true;
        cells[2].m_strText = m_SceneList[static_cast<size_t>(r)].m_strName;
        cells[3].m_nAlignment = Qt::AlignCenter;
        cells[3].m_bReadOnly = true;
    }
    m_pModel->SetCurrentRow(m_CurrentRow);
    m_pModel->SetGrid(&m_Grid);
    static const int widths[] = {35, 0, 201, 70};
    for (int c = 0; c < 4; ++c)
        m_pTable->setColumnWidth(c, widths[c]);
}

void ZCScenesTab::OnTableSelectionChanged()
{
    const std::set<int> rows = ZCSceneTableView::GetSelectedRowSet(m_pTable);
    if (!rows.empty())
        SetSelectedScene(*rows.begin());
}

void ZCScenesTab::SetSelectedScene(int scene)
{
    if (scene == m_SelectedScene)
        return;
    m_SelectedScene = scene;
    emit selectedSceneChanged(scene);
}
