// The USER ASSIGNABLE KEYS column of the U/I SETTINGS page (zcuisettingstab.h): eight on-screen keys
// that run their functions through the main window, their function boxes that open the key menu,
// and the texts that follow every assignment and channel rename.
#include "zcuisettingstab.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include "zcmainwndinterface.h"
#include "zcqcustompushbutton.h"
#include "zcuserkeyhandler.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecommand.h"
#include "zutf8cut.h"

namespace {

const char* const kKeyLabelStyle = "QLabel{color:rgb(190,190,190); background-image: "
                                   "url(:/Resources/Images/setuptab_kq/ui_settings/window_on_user.png);}";
const char* const kKeyNumberStyle = "QLabel{color:rgb(162,167,173); background:transparent;}";
const char* const kKeyHeldStyle =
    "QPushButton{ border-image: url(:/Resources/Images/setuptab_kq/ui_settings/user_%1_on.png);} ";
const char* const kKeyReleasedStyle =
    "QPushButton{ border-image: url(:/Resources/Images/setuptab_kq/ui_settings/user_%1_off.png); } "
    "QPushButton::pressed { border-image: url(:/Resources/Images/setuptab_kq/ui_settings/user_%1_on.png);} ";
const char* const kFunctionBoxStyle =
    "QPushButton{color: white; text-align: left; padding-left: 6px; border-image: "
    "url(:/Resources/Images/setuptab_kq/ui_settings/down_arrow.png);}"
    "QPushButton:pressed{border-image: url(:/Resources/Images/setuptab_kq/ui_settings/down_arrow_pushed.png);}";

const int kButtonY[] = {19, 68, 117, 168, 220, 270, 321, 370};
const int kBoxY[] = {27, 75, 126, 175, 226, 277, 328, 377};

// The text (one of a key's texts, whose field may be filled to its end without a terminator) within
// the event's field, ending on a whole character.
void CopyName(char* field, const char* text)
{
    constexpr std::size_t kRoom = ZSSurfaceEvent_App_UserKeyData::kNameSize - 1;
    const std::size_t length = Utf8TerminatedCutLength(text, kRoom, ZTUserStringsByLength::kLength);
    std::memset(field, 0, ZSSurfaceEvent_App_UserKeyData::kNameSize);
    std::memcpy(field, text, length);
}

// One of a key's texts as it is shown: a field filled to its end has no terminator, so it is read
// no further than its own bytes.
QString KeyText(const ZTUserStringsByLength& texts, int which)
{
    return QString::fromUtf8(texts[which], static_cast<int>(strnlen(texts[which], ZTUserStringsByLength::kLength)));
}

}  // namespace

void ZCUISettingsTab::BuildUserKeys(QGroupBox* keys)
{
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setBold(true);
    boxFont.setPixelSize(13);
    for (int i = 0; i < kNumKeys; ++i)
    {
        const QString number = QString::number(i + 1);
        auto* button = new ZCQCustomPushButton(keys);
        button->setObjectName(QStringLiteral("m_pUserBtn") + number);
        button->setGeometry(i == 7 ? 30 : 29, kButtonY[i], 57, 32);
        button->setStyleSheet(QString::fromLatin1(kKeyReleasedStyle).arg(number));
        button->setFocusPolicy(Qt::NoFocus);
        m_Form->m_UserButtons[i] = button;

        // The key's number (the PC's function key that stands for it) at its top, its short text
        // under it.
        auto* layout = new QVBoxLayout(button);
        layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        layout->setContentsMargins(0, 1, 0, 0);
        layout->setSpacing(0);
        auto* keyNumber = new QLabel(QStringLiteral("F") + number, button);
        keyNumber->setObjectName(QStringLiteral("m_pUserKeyNumber") + number);
        keyNumber->setStyleSheet(QString::fromLatin1(kKeyNumberStyle));
        keyNumber->setAlignment(Qt::AlignCenter);
        keyNumber->setFixedSize(47, 13);
        QFont numberFont(QStringLiteral("Arial"));
        numberFont.setPixelSize(10);
        numberFont.setBold(true);
        keyNumber->setFont(numberFont);
        keyNumber->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(keyNumber, 0, Qt::AlignHCenter);
        auto* label = new QLabel(button);
        label->setStyleSheet(QString::fromLatin1(kKeyLabelStyle));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(47, 14);
        QFont labelFont = label->font();
        labelFont.setPixelSize(11);
        label->setFont(labelFont);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
        m_Form->m_KeyLabels[i] = label;

        // The menu code reads the key number from the box's name.
        auto* box = new QPushButton(keys);
        box->setObjectName(QStringLiteral("m_pFunctionBox_") + number);
        box->setGeometry(99, kBoxY[i], 248, 19);
        box->setMinimumWidth(72);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        box->setStyleSheet(QString::fromLatin1(kFunctionBoxStyle));
        box->setFont(boxFont);
        box->setFocusPolicy(Qt::NoFocus);
        m_Form->m_FunctionBoxes[i] = box;

        connect(button, &ZCQCustomPushButton::pushBtnTouchBegin, this, &ZCUISettingsTab::OnUserKeyTouchBegin);
        connect(button, &ZCQCustomPushButton::pushBtnTouchEnd, this, &ZCUISettingsTab::OnUserKeyTouchEnd);
        connect(button, &QPushButton::pressed, this, &ZCUISettingsTab::OnUserKeyPressed);
        connect(button, &QPushButton::released, this, &ZCUISettingsTab::OnUserKeyReleased);
        connect(box, &QWidget::customContextMenuRequested, this, &ZCUISettingsTab::OnUserKeyMenuRequested);
        connect(box, &QPushButton::clicked, this, &ZCUISettingsTab::PrepareAndDisplayUserKeyMenu);
    }
    auto* header = new QLabel(QStringLiteral("USER              FUNCTION"), keys);
    header->setGeometry(35, 408, 300, 24);
    header->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPushButton* ZCUISettingsTab::GetFunctionBox(int index)
{
    const auto& widgets = m_Form->m_FunctionBoxes;
    return index >= 0 && index < kKeySlots ? widgets[index] : nullptr;
}

ZCQCustomPushButton* ZCUISettingsTab::GetUserButton(int index)
{
    const auto& widgets = m_Form->m_UserButtons;
    return index >= 0 && index < kKeySlots ? widgets[index] : nullptr;
}

QLabel* ZCUISettingsTab::GetKeyLabel(int index)
{
    const auto& widgets = m_Form->m_KeyLabels;
    return index >= 0 && index < kKeySlots ? widgets[index] : nullptr;
}

int ZCUISettingsTab::SlotOf(const QObject* widget) const
{
    for (int i = 0; i < kKeySlots; ++i)
        if (widget != nullptr && (m_Form->m_UserButtons[i] == widget || m_Form->m_FunctionBoxes[i] == widget))
            return i;
    return -1;
}

ZSUserKeyData ZCUISettingsTab::KeyRecord(int index)
{
    return m_pMainWndInterface != nullptr ? m_pMainWndInterface->GetUserKeyData(ZTUserKey(kKeySet, index))
                                          : ZSUserKeyData();
}

ZTUserKeyTexts ZCUISettingsTab::FillTexts()
{
    ZTUserKeyTexts texts;
    if (m_pMainWndInterface != nullptr)
        m_pMainWndInterface->UpdateUserKeyTexts(texts);
    return texts;
}

void ZCUISettingsTab::ShowKeyTexts(int index, const ZTUserKeyTexts& texts)
{
    // Before the form is made there is nothing to show: making it shows every key's texts.
    if (index < 0 || index >= kNumKeys || !m_Form.IsMade())
        return;
    // A key missing from the texts has none.
    const auto found = texts.find(ZTUserKey(kKeySet, static_cast<uint16_t>(index)));
    m_Form->m_FunctionBoxes[index]->setText(found == texts.end() ? QString() : KeyText(found->second, 0));
    m_Form->m_KeyLabels[index]->setText(found == texts.end() ? QString() : KeyText(found->second, 1));
}

bool ZCUISettingsTab::MakeKeyEvent(int index, const ZSUserKeyData& record, const ZTUserKeyTexts& texts,
                                   ZSSurfaceEvent_App_UserKeyData& event)
{
    const ZSSurfaceControlID* id =
        index >= 0 && index < kNumKeys ? FindControl(m_Form->m_FunctionBoxes[index]) : nullptr;
    if (id == nullptr)
        return false;
    event.m_ControlID = *id;
    event.m_FunctionIndex = record.m_Function;
    event.m_KeyValues[0] = record.m_Param;
    event.m_KeyValues[1] = record.m_TrackType;
    event.m_KeyValues[2] = record.m_TrackIndex;
    const auto found = texts.find(ZTUserKey(kKeySet, static_cast<uint16_t>(index)));
    CopyName(event.m_LongName, found == texts.end() ? "" : found->second[0]);
    CopyName(event.m_ShortName, found == texts.end() ? "" : found->second[1]);
    return true;
}

void ZCUISettingsTab::RefreshUserKeyTexts()
{
    const ZTUserKeyTexts texts = FillTexts();
    for (int i = 0; i < kNumKeys; ++i)
        ShowKeyTexts(i, texts);
}

// ---- Pressing ---------------------------------------------------------------------------------

void ZCUISettingsTab::OnUserKeyPressed()
{
    const int index = SlotOf(sender());
    if (index >= 0 && m_pMainWndInterface != nullptr)
        m_pMainWndInterface->NotifyUserKeyPressed(ZTUserKey(kKeySet, static_cast<uint16_t>(index)));
}

void ZCUISettingsTab::OnUserKeyReleased()
{
    const int index = SlotOf(sender());
    if (index >= 0 && m_pMainWndInterface != nullptr)
        m_pMainWndInterface->NotifyUserKeyReleased(ZTUserKey(kKeySet, static_cast<uint16_t>(index)));
}

// A touch holds the talkback only while the finger stays; every other function runs from the
// press and release the touch also makes.
void ZCUISettingsTab::OnUserKeyTouchBegin()
{
    const int index = SlotOf(sender());
    if (index < 0 || m_Form->m_UserButtons[index] != sender() || KeyRecord(index).m_Function != kTalkbackFunction)
        return;
    m_Form->m_UserButtons[index]->setStyleSheet(QString::fromLatin1(kKeyHeldStyle).arg(index + 1));
    m_pMainWndInterface->NotifyUserKeyPressed(ZTUserKey(kKeySet, static_cast<uint16_t>(index)));
}

void ZCUISettingsTab::OnUserKeyTouchEnd()
{
    const int index = SlotOf(sender());
    if (index < 0 || m_Form->m_UserButtons[index] != sender() || KeyRecord(index).m_Function != kTalkbackFunction)
        return;
    m_Form->m_UserButtons[index]->setStyleSheet(QString::fromLatin1(kKeyReleasedStyle).arg(index + 1));
    m_pMainWndInterface->NotifyUserKeyReleased(ZTUserKey(kKeySet, static_cast<uint16_t>(index)));
}

// ---- Menus ------------------------------------------------------------------------------------

void ZCUISettingsTab::PrepareAndDisplayUserKeyMenu()
{
    if (ZCUserKeyHandler* handler = m_pMainWndInterface != nullptr ? m_pMainWndInterface->GetUserKeyHandler() : nullptr)
        handler->ShowKeyMenuForButton(qobject_cast<QWidget*>(sender()), kKeySet);
}

void ZCUISettingsTab::OnUserKeyMenuRequested(const QPoint&)
{
    PrepareAndDisplayUserKeyMenu();
}

void ZCUISettingsTab::DisplayUserKeyMenuInPos(const QPoint& point, QWidget* widget)
{
    if (ZCUserKeyHandler* handler = m_pMainWndInterface != nullptr ? m_pMainWndInterface->GetUserKeyHandler() : nullptr)
        handler->ExecKeyMenuAt(point, widget);
}

// ---- Assignments and renames ------------------------------------------------------------------

void ZCUISettingsTab::onUserKeyItemSelected(const ZTUserKey& key, int source)
{
    // The page has boxes for the first eight keys of its set only.
    if (key.first != kKeySet || key.second >= kNumKeys)
        return;
    const int index = key.second;
    const ZTUserKeyTexts texts = FillTexts();
    ZSSurfaceEvent_App_UserKeyData event;
    if (!MakeKeyEvent(index, KeyRecord(index), texts, event))
        return;
    if (source == eUserKeyDataSource_Menu && m_pMainWndInterface != nullptr)
        m_pMainWndInterface->SendSurfaceEvent(&event);
    ShowKeyTexts(index, texts);
}

void ZCUISettingsTab::OnUserKeyDataNotified(int index, int bank, const ZSUserKeyData& record)
{
    if (m_pMainWndInterface == nullptr || index < 0 || index > 0xFFFF)
        return;
    m_pMainWndInterface->AssignUserKey(ZTUserKey(bank, static_cast<uint16_t>(index)), record, true);
    if (bank == kKeySet && index < kNumKeys)
        ShowKeyTexts(index, FillTexts());
}

void ZCUISettingsTab::OnChannelNameChanged(tqMixerNS::ZSTrackID track)
{
    // The texts read every channel's name from the console: only for a key of this channel. A recall
    // or a session tells the names of hundreds of channels one after the other, which no key names.
    ZTUserKeyTexts texts;
    bool filled = false;
    for (int i = 0; i < kNumKeys; ++i)
    {
        const ZSUserKeyData record = KeyRecord(i);
        if (record.m_TrackType != track.m_TrackType || record.m_TrackIndex != track.m_Index)
            continue;
        if (!filled)
        {
            texts = FillTexts();
            filled = true;
        }
        ZSSurfaceEvent_App_UserKeyData event;
        if (!MakeKeyEvent(i, record, texts, event))
            continue;
        const QString shownLong = m_Form->m_FunctionBoxes[i]->text();
        const QString shownShort = m_Form->m_KeyLabels[i]->text();
        // A hidden page shows the new texts on its next show.
        if (isVisible())
            ShowKeyTexts(i, texts);
        if (shownLong == QString::fromUtf8(event.m_LongName) && shownShort == QString::fromUtf8(event.m_ShortName))
            continue;
        m_pMainWndInterface->SendSurfaceEvent(&event);
    }
}
