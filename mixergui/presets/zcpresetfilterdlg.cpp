// The preset parameter filter dialog (see zcpresetfilterdlg.h).
#include "zcpresetfilterdlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace {
// Which box decides which groups; Routing decides none and sets the routing result.
struct ZSGroupBox
{
    const char* m_Name;
    const char* m_Text;
    int m_X, m_Y, m_Width, m_Height;
    bool m_bHidden;  // enabled, hidden and checked before each run
    std::vector<int32_t> m_Groups;
};
const std::vector<ZSGroupBox>& GroupBoxes()
{
    static const std::vector<ZSGroupBox> boxes = {
        {"m_pName", "Name", 36, 67, 100, 23, false, {17}},
        {"m_pPreamp", "Preamp", 36, 107, 100, 23, false, {0}},
        {"m_pInput", "Input", 36, 147, 107, 23, false, {4}},
        {"m_pMatrixInput", "Matrix Input", 36, 187, 141, 23, false, {6}},
        {"m_pRack", "Rack", 189, 67, 110, 23, false, {1, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"m_pAux1_8", "EFX 1-8", 189, 107, 110, 23, false, {2}},
        {"m_pAux9_16", "Mon 1-16", 189, 147, 107, 23, false, {3}},
        {"m_pTavik", "Tavik", 190, 187, 107, 23, false, {21}},
        {"m_pPan", "Pan", 338, 67, 101, 23, false, {16}},
        {"m_pMute", "Mute", 338, 107, 110, 23, false, {18}},
        {"m_pFader", "Fader", 338, 147, 107, 23, false, {19}},
        {"m_pRouting", "Routing", 338, 187, 110, 23, false, {}},
        {"m_pInputAB", "Input A/B", 30, 290, 111, 31, true, {29}},
        {"m_pOutputAB", "Output A/B", 30, 290, 111, 31, true, {30}},
        {"m_pBypassRack", "Bypass Rack", 30, 290, 111, 31, true, {28}},
        {"m_pOutput", "Output Gain", 30, 290, 111, 31, true, {23}},
    };
    return boxes;
}

// Read once per process, also when the read fails.
QString g_StyleSheet;
bool g_bStyleSheetRead = false;
int g_StyleSheetReads = 0;

const QString& StyleSheet()
{
    if (!g_bStyleSheetRead)
    {
        g_bStyleSheetRead = true;
        ++g_StyleSheetReads;
        QFile file(QStringLiteral(":/Resources/ZCPresetFilterDlg.qss"));
        if (file.open(QIODevice::ReadOnly))
        {
            const QByteArray bytes = file.readAll();
            g_StyleSheet = QString::fromLatin1(
                bytes.constData(), static_cast<int>(qstrnlen(bytes.constData(), static_cast<uint>(bytes.size()))));
        }
    }
    return g_StyleSheet;
}
}  // namespace

ZCPresetFilterDlg::ZCPresetFilterDlg(const ZSPresetFilterRow* table, uint32_t rows, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QDialog(parent, flags),
      m_pTable(table),
      m_TableSize(table ? rows : 0)
{
    BuildForm();
    setStyleSheet(StyleSheet());
}

int ZCPresetFilterDlg::StyleSheetReads()
{
    return g_StyleSheetReads;
}

void ZCPresetFilterDlg::BuildForm()
{
    setObjectName(QStringLiteral("PresetFilterDlg"));
    resize(464, 335);
    setMinimumSize(464, 335);
    setMaximumSize(464, 335);
    setWindowTitle(QCoreApplication::translate("PresetFilterDlg", "Preset Parameter Filter"));
    // The preset menu shows the dialog without a frame, so it names itself in a label of its own.
    auto* title = new QLabel(windowTitle(), this);
    title->setObjectName(QStringLiteral("m_pTitleLabel"));
    title->setGeometry(36, 22, 290, 23);
    // The buttons' images carry no words: the buttons say what they do with their text.
    const auto caption = [](const char* text) { return QCoreApplication::translate("PresetFilterDlg", text); };
    auto* cancel = new QPushButton(caption("Cancel"), this);
    cancel->setObjectName(QStringLiteral("m_pBtnCancel"));
    cancel->setGeometry(279, 290, 71, 23);
    auto* done = new QPushButton(caption("OK"), this);
    done->setObjectName(QStringLiteral("m_pBtnDone"));
    done->setGeometry(359, 290, 71, 23);
    m_pChkAll = new QCheckBox(QStringLiteral("Select All"), this);
    m_pChkAll->setObjectName(QStringLiteral("m_pChkAll"));
    m_pChkAll->setGeometry(338, 20, 95, 27);
    for (const ZSGroupBox& b : GroupBoxes())
    {
        auto* box = new QCheckBox(QString::fromLatin1(b.m_Text), this);
        box->setObjectName(QString::fromLatin1(b.m_Name));
        box->setGeometry(b.m_X, b.m_Y, b.m_Width, b.m_Height);
        box->setEnabled(false);
        m_Boxes.push_back(box);
    }
    // Select All says whether every box the user can tick is ticked, however the boxes got so.
    for (QCheckBox* box : m_Boxes)
        connect(box, &QCheckBox::toggled, this, &ZCPresetFilterDlg::FollowBoxes);
    connect(done, &QPushButton::clicked, this, &ZCPresetFilterDlg::ApplySelectedFilters);
    connect(cancel, &QPushButton::clicked, this, &ZCPresetFilterDlg::onCancelSelection);
    connect(m_pChkAll, &QCheckBox::clicked, this, &ZCPresetFilterDlg::SelectAllClicked);
}

QCheckBox* ZCPresetFilterDlg::Box(const char* objectName) const
{
    return findChild<QCheckBox*>(QString::fromLatin1(objectName));
}

void ZCPresetFilterDlg::PrepareForRun()
{
    const std::vector<ZSGroupBox>& boxes = GroupBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        m_Boxes[i]->setEnabled(true);
        if (boxes[i].m_bHidden)
        {
            m_Boxes[i]->hide();
            m_Boxes[i]->setChecked(true);
        }
    }
    FollowBoxes();
}

bool ZCPresetFilterDlg::IsUserBox(const QCheckBox* box)
{
    return box->isEnabled() && !box->isHidden();
}

void ZCPresetFilterDlg::FollowBoxes()
{
    const bool all = std::all_of(m_Boxes.begin(), m_Boxes.end(),
                                 [](const QCheckBox* box) { return !IsUserBox(box) || box->isChecked(); });
    const bool any = std::any_of(m_Boxes.begin(), m_Boxes.end(), [](const QCheckBox* box) { return IsUserBox(box); });
    m_pChkAll->setChecked(any && all);
}

void ZCPresetFilterDlg::ApplySelectedFilters()
{
    const std::vector<ZSGroupBox>& boxes = GroupBoxes();
    // group -> decided by an unchecked box
    std::vector<bool> excluded(64, false);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (!m_Boxes[i]->isChecked())
            for (int32_t group : boxes[i].m_Groups)
                excluded[static_cast<std::size_t>(group)] = true;
    excluded[ZCPresetFilterTable::kAlwaysExcludedGroup] = true;
    m_Excluded.clear();
    m_bRouting = false;
    for (uint32_t r = 0; r < m_TableSize; ++r)
    {
        const int32_t group = m_pTable[r].m_Group;
        if (group >= 0 && group < static_cast<int32_t>(excluded.size()) && excluded[static_cast<std::size_t>(group)])
            m_Excluded.push_back(m_pTable[r].m_Selector);
    }
    m_bRouting = Box("m_pRouting")->isChecked();
    accept();
}

void ZCPresetFilterDlg::onCancelSelection()
{
    reject();
}

void ZCPresetFilterDlg::SelectAllClicked()
{
    // Only the boxes the user sees: the hidden ones stay ticked, since an unticked hidden box
    // (Output Gain's row names every control) would leave the whole preset out. The state is read
    // first, as each box's change makes Select All follow the boxes again.
    const bool on = m_pChkAll->isChecked();
    for (QCheckBox* box : m_Boxes)
        if (IsUserBox(box))
            box->setChecked(on);
    FollowBoxes();
}
