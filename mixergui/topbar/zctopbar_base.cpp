// The product-independent top bar (see zctopbar_base.h).
#include "zctopbar_base.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <cmath>
#include <memory>

#include "commonutils_system.h"
#include "kq4assert.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zccontinouscontrol.h"
#include "zcgeneraltabpage.h"
#include "zcguimask.h"
#include "zcinlinetextedit.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcqcustompushbutton.h"
#include "zcstylesheet.h"
#include "zctopbar_common.h"
#include "zctopbarbtnpanel.h"
#include "zcutf8text.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zsuserkeydata.h"

using namespace tqMixerNS;

// The bar's menus: dark like the rest of the program, plain items (bold is for titles), the item
// under the pointer in the accent colour.
const QString ZCTopBar_Base::kMenuStyle =
    QStringLiteral("QMenu {background-color: rgb(36, 39, 42);font: 400 15px 'Arial';border: 1px solid rgb(60, 64, 69);}"
                   "QMenu::item{background-color: transparent;color: rgb(232, 232, 232);padding: 6px 20px 5px 20px}"
                   "QMenu::item::selected{background-color: rgb(240, 160, 48);color: rgb(27, 29, 31);}"
                   "QMenu::item::disabled{color: rgb(128,128,128);}"
                   "QMenu::item::selected::disabled{color: rgb(128,128,128);background-color: transparent;}"
                   "QMenu::separator{height: 1px;background-color: rgb(60, 64, 69);margin: 3px 6px;}");

// Worn by the CPU meter while there is no load to show; see ShowCPUMetersUnavailable.
const QString& ZCTopBar_Base::kCPUUnavailableStyle = UIConst::kStylePlainProgressBar;

namespace {
// Compared with the whole action text in KeepOnlyUserPresetsWithCtrl, so a menu entry spelled
// differently, even by a mnemonic ampersand, would be disabled with the rest.
const QString kUserPresetsEntry = QStringLiteral("User Presets");
}  // namespace

// Data runs in a circle: the user's actions go out through the main window interface, and what the
// console reports comes back through the emitter's signals and updates the display. The emitter
// may be null, which leaves a bar that receives no events. The interface is stored unchecked, and
// the methods that cannot do without it assert on it.
ZCTopBar_Base::ZCTopBar_Base(ZCMainWndInterface* mainWnd, ZCMainWndEvents* emitter, QWidget* parent,
                             Qt::WindowFlags flags)
    : QFrame(parent, flags),
      m_pMainWndInt(mainWnd)
{
    m_pPresetMenu = new QMenu(this);
    m_pPresetMenu->setStyleSheet(kMenuStyle);
    m_pChannelFocusTimer = new QTimer(this);
    m_pChannelFocusTimer->setSingleShot(true);

    if (!emitter)
        return;
    connect(emitter, &ZCMainWndEvents::UpdateWindowMenuSelector, this, &ZCTopBar_Base::OnUpdateWindowMenuSelector);
    connect(emitter, &ZCMainWndEvents::goingDown, this, &ZCTopBar_Base::OnMainWindowGoingDown);
    connect(emitter, &ZCMainWndEvents::presetDirty, this, &ZCTopBar_Base::SetPresetNameDirty);
    connect(emitter, &ZCMainWndEvents::tempoChanged, this, &ZCTopBar_Base::OnDisplayTempoGUI);
    connect(emitter, &ZCMainWndEvents::updateTempoValue, this, &ZCTopBar_Base::OnUpdateTempoValue);
    connect(emitter, &ZCMainWndEvents::tempoTimerTimeout, this, &ZCTopBar_Base::OnLEDTimerTimeOut);
    connect(emitter, &ZCMainWndEvents::surfaceLockStatus, this, &ZCTopBar_Base::OnSurfaceLockStatusChanged);
    connect(emitter, &ZCMainWndEvents::showPresetMenu, this, &ZCTopBar_Base::OnPresetMenuRequested);
    connect(emitter, &ZCMainWndEvents::showSceneMenu, this, &ZCTopBar_Base::OnSceneMenuDisplayRequested);
}

// Clearing the map drops pointers only and deletes no page. The timers are stopped first so that
// nothing fires into a bar being taken apart.
ZCTopBar_Base::~ZCTopBar_Base()
{
    StopTimers();
    m_Pages.clear();
}

// ---- The top bar's own operations ------------------------------------------------------------------

void ZCTopBar_Base::StopTimers()
{
    if (m_pChannelFocusTimer)
        m_pChannelFocusTimer->stop();
    if (m_pStatusPart)
        m_pStatusPart->StopMeterTimer();
}

void ZCTopBar_Base::ShowCPUMetersUnavailable()
{
    // Either meter may be absent, so each is checked by itself. The CPU meter stays in view at
    // zero in the unavailable style, while the peak meter is hidden.
    if (QProgressBar* meter = GetCPUMeter())
    {
        meter->setValue(0);
        SetCPUMeterStyle(kCPUUnavailableStyle);
    }
    if (QSlider* peak = GetPeakMeter())
        peak->hide();
}

void ZCTopBar_Base::FillPresetMenu()
{
    // This version adds no entries; it only applies the Ctrl rule to what the menu holds. The
    // keyboard is read at the moment of filling, so Ctrl must be down when the menu opens.
    KeepOnlyUserPresetsWithCtrl(m_pPresetMenu, QApplication::keyboardModifiers());
}

void ZCTopBar_Base::KeepOnlyUserPresetsWithCtrl(QMenu* menu, Qt::KeyboardModifiers modifiers)
{
    // The modifiers must equal Ctrl exactly: Ctrl with Shift leaves the menu whole, just as no
    // modifier does.
    if (!menu || modifiers != Qt::ControlModifier)
        return;
    for (QAction* action : menu->actions())
        if (action->text() != kUserPresetsEntry)
            action->setEnabled(false);
}

void ZCTopBar_Base::PopUpPresetMenu()
{
    if (!m_pMainWndInt || !m_pPresetMenu || !tqMixerAppUtils::IsWindowActive(this))
        return;
    // Rebuilt at each opening, so entries disabled by an earlier Ctrl opening do not linger.
    m_pPresetMenu->clear();
    FillPresetMenu();
    if (m_pPresetMenu->isActiveWindow())
        return;
    m_pPresetMenu->setStyleSheet(kMenuStyle);
    // exec() runs its own event loop and returns when the menu closes, so other slots of this bar
    // can run in the meantime.
    m_pPresetMenu->exec(MenuPositionUnder(GetPresetButton()));
}

void ZCTopBar_Base::WriteTempo(double tempo)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    ZSMixerParamDouble param(eMixerParamType_MixerSettingTempo);
    param.m_DoubleValue = tempo;
    const int result = m_pMainWndInt->SetMixerParam(&param);
    if (result != 0)
    {
        // The field must not go on showing a tempo the console did not take.
        ZLOG(6, "Top Bar: the console refused the tempo " << tempo << ", error " << result);
        OnUpdateTempoValue();
        return;
    }
    // Reached only once the console has taken the tempo; a refused value sends no tap.
    m_pMainWndInt->SendTempoTap();
}

void ZCTopBar_Base::PopUpSceneMenu()
{
    // This check is what sets the method apart from OpenSceneMenu, which builds and shows the same
    // menu whether or not the window is active.
    if (!tqMixerAppUtils::IsWindowActive(this))
        return;
    BuildSceneMenu(false);
    ShowSceneMenu();
}

// ---- Pages and tabs ---------------------------------------------------------------------------------

void ZCTopBar_Base::SetTabButtonPanel(QWidget* panel)
{
    // A widget of another class gives null here. The bar then works without a strip: tab buttons
    // are not registered and GetCheckedTabId answers -1.
    m_pTabButtonPanel = qobject_cast<ZCTopbarBtnPanel*>(panel);
    if (m_pTabButtonPanel)
        connect(m_pTabButtonPanel, &ZCTopbarBtnPanel::panelButtonClicked, this, &ZCTopBar_Base::OnPanelButtonClicked,
                Qt::UniqueConnection);
}

void ZCTopBar_Base::AddTabPage(ZCGeneralTabPage* page, QWidget* tabButton)
{
    if (!page)
        return;
    const uint16_t key = page->GetTabId();
    // The tab id is the key of the page map and also the id of the button in the strip, so an id
    // reported by a click or drag looks up its page directly. A second page with the same id
    // replaces the first in the map.
    m_Pages[key] = page;
    auto* button = qobject_cast<QAbstractButton*>(tabButton);
    if (button)
    {
        // A page without a name, or with its caption switched off, leaves the text already on the
        // button.
        if (page->IsCaptionEnabled() && !page->GetTabName().isEmpty())
            button->setText(page->GetTabName());
        if (auto* custom = qobject_cast<ZCQCustomPushButton*>(button))
        {
            custom->setButtonId(key);
            // The unique connection keeps a button that is added again, say for a replaced page,
            // from reporting one drag twice.
            connect(custom, &ZCQCustomPushButton::buttonDragged, this, &ZCTopBar_Base::OnPanelButtonDragged,
                    Qt::UniqueConnection);
        }
        if (m_pTabButtonPanel)
            m_pTabButtonPanel->AddButton(button, key);
    }
    if (m_pPageLayout)
        m_pPageLayout->addWidget(page);
    // Pages start hidden, and the first one appears when SelectTabPage chooses it.
    page->hide();
}

int ZCTopBar_Base::CreateLockPage(uint32_t width, uint32_t height, const QString& style)
{
    m_LockPageWidth = width;
    m_LockPageHeight = height;
    m_LockPageStyle = style;
    // The lock page joins the same layout as the tab pages and takes their place while it is up.
    // It belongs to the bar as its child and is not in m_Pages, so the loops that hide pages never
    // touch it.
    m_pLockPage = new ZCLockTab(this);
    m_pLockPage->resize(static_cast<int>(width), static_cast<int>(height));
    m_pLockPage->setFixedSize(static_cast<int>(width), static_cast<int>(height));
    m_pLockPage->setStyleSheet(style);
    if (m_pPageLayout)
        m_pPageLayout->addWidget(m_pLockPage);
    m_pLockPage->hide();
    return 0;
}

int ZCTopBar_Base::ShowLockPage()
{
    // Without a lock page the tab pages are left as they are; hiding them would leave the area
    // empty.
    if (!m_pLockPage)
        return 0;
    for (ZCGeneralTabPage* page : m_Pages)
        page->HidePage();
    m_pLockPage->show();
    return 0;
}

int ZCTopBar_Base::HideLockPage(uint16_t view)
{
    ZCGeneralTabPage* page = m_Pages.value(view, nullptr);
    // An unknown view fails before anything changes, so the lock page stays up rather than
    // uncovering nothing.
    if (!page)
        return -1;
    page->ShowPage();
    if (m_pLockPage)
        m_pLockPage->hide();
    // What the console told of its channel while the lock page covered the page did not reach it.
    ShowChannelDisplay();
    ReadChannelFromConsole();
    return 0;
}

bool ZCTopBar_Base::SelectTabPage(uint16_t view)
{
    ZCGeneralTabPage* selected = m_Pages.value(view, nullptr);
    // Checked before any page is hidden, so a wrong id leaves the present tab untouched.
    if (!selected)
        return false;
    // The others are hidden before the chosen page is shown, since they share one layout and two
    // visible pages would divide its space.
    for (auto it = m_Pages.cbegin(); it != m_Pages.cend(); ++it)
        if (it.value() != selected)
            it.value()->HidePage();
    SetCurrentTabId(view);
    ShowChannelDisplay();
    ReadChannelFromConsole();
    // Both conditions are needed. A locked console whose lock leaves the surface open still shows
    // its pages, and an unlocked one shows them even when the surface option is set.
    if (LockCoversPages() && IsLocked())
    {
        // The chosen page stays hidden as well: nothing of a locked console shows beside the lock page.
        selected->HidePage();
        if (m_pLockPage)
            m_pLockPage->show();
    }
    else
    {
        if (m_pLockPage)
            m_pLockPage->hide();
        selected->ShowPage();
    }
    ZLOG(4, "Top Bar: select " << selected->GetTabName().toUtf8().constData());
    return true;
}

void ZCTopBar_Base::RemoveTabPage(uint16_t view)
{
    // The page is taken out of the map and the layout but neither hidden nor deleted, so it can
    // live on elsewhere and return through InsertTabPage. An unknown id yields null and changes
    // nothing.
    ZCGeneralTabPage* page = m_Pages.take(view);
    if (page && m_pPageLayout)
        m_pPageLayout->removeWidget(page);
}

void ZCTopBar_Base::InsertTabPage(ZCGeneralTabPage* page)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    // The way back for a page that DetachTab let go, taken only if the main window still knows a
    // page with this id.
    if (!page || !m_pMainWndInt->HasTabPage(page->GetTabId()))
        return;
    const uint16_t key = page->GetTabId();
    // Its pop-up showed it: hidden here, it must no longer count as shown, or the click below and
    // every later click on its button would take it for the tab already up and change nothing.
    page->HidePage();
    if (m_pPageLayout)
        m_pPageLayout->addWidget(page);
    m_Pages[key] = page;
    if (m_pTabButtonPanel)
    {
        // Undoes what DetachTab did to the button. The flag must be the same at both times: a
        // button hidden on leaving would not come back by being enabled.
        if (m_bDisableDetachedButtons)
            m_pTabButtonPanel->SetButtonEnabled(key, true);
        else
            m_pTabButtonPanel->ShowButton(key);
    }
    // Goes the way of a user's click, so the page is not shown directly; a tab change is requested
    // and may be refused.
    OnPanelButtonClicked(key);
}

void ZCTopBar_Base::SetTabButtonDragEnabled(uint16_t view, bool enabled)
{
    if (m_pTabButtonPanel)
        m_pTabButtonPanel->SetButtonDragEnabled(view, enabled);
}

int ZCTopBar_Base::GetCheckedTabId()
{
    // No strip and no checked button give the same answer, -1.
    return m_pTabButtonPanel ? m_pTabButtonPanel->GetCheckedButtonId() : -1;
}

void ZCTopBar_Base::DetachTabPage(uint16_t view)
{
    // With no drop point, only panelButtonDragged is emitted.
    DetachTab(view, std::nullopt);
}

void ZCTopBar_Base::DetachTab(uint16_t view, const std::optional<QPoint>& droppedAt)
{
    // A page leaves the window only when the console's lock state is known to allow it.
    const ZSLockFlags lock = ReadLockFlags();
    // A lock that does not cover the surface lets pages leave, but an unreadable state counts as
    // locked.
    if (!lock.m_Read || (lock.m_Locked && lock.m_LockSurface))
    {
        ZLOG(4, "Top Bar: tab " << view << " stays, the console is locked or its lock state is unknown");
        return;
    }
    // The last page cannot be detached, or the window would have nothing to show.
    if (m_Pages.size() < 2)
        return;
    if (m_pTabButtonPanel)
    {
        if (m_bDisableDetachedButtons)
            m_pTabButtonPanel->SetButtonEnabled(view, false);
        else
            m_pTabButtonPanel->HideButton(view);
        // Only the loss of the checked tab needs a successor; detaching another one leaves the
        // present tab as it is.
        if (m_pTabButtonPanel->GetCheckedButtonId() == view)
        {
            // The next tab after it, wrapping after the last, whose button can still be used.
            for (int step = 1; step < eTabCount; ++step)
            {
                // For the last id, eTabCount - 1, step 1 gives eTabCount % eTabCount = 0, so the
                // search goes on at the first tab.
                const int next = (view + step) % eTabCount;
                if (next == view)
                    break;
                // This passes over tabs detached earlier in either style, hidden or disabled, and
                // also ids without a button, for which both queries answer false.
                if (!m_pTabButtonPanel->IsButtonVisible(next) || !m_pTabButtonPanel->IsButtonEnabled(next))
                    continue;
                ZCGeneralTabPage* page = m_Pages.value(static_cast<uint16_t>(next), nullptr);
                // The search ends at the first usable button even when no request goes out,
                // because its page is missing or already shown.
                if (page && !page->IsShown())
                    emit tabChangeRequested(next);
                break;
            }
        }
    }
    // Done before the signals, so whoever receives them finds the page already out of the map and
    // the layout and free to be placed elsewhere.
    RemoveTabPage(view);
    // A drop emits both signals, the one with the point first, so the drop position is known
    // before the general detach signal arrives.
    if (droppedAt)
        emit panelButtonDropped(view, *droppedAt);
    emit panelButtonDragged(view);
}

// ---- Channel, preset and tempo display ------------------------------------------------------------

void ZCTopBar_Base::RefreshPresetLabel()
{
    QString text;
    GetCurrentPresetText(text);
    SetPresetLabel(text);
}

void ZCTopBar_Base::SetChannelName(const QString& name)
{
    // An empty name is a channel's name too: keeping the one shown before would show, and log as
    // the old name of the next rename, another channel's.
    m_CurrentChannelName = name;
    if (ZCInLineTextEdit* field = GetChannelNameField())
    {
        field->SetFullText(name);
        // With the cursor at the end, a name longer than the field would show its tail; this
        // brings its beginning into view.
        field->setCursorPosition(0);
    }
}

void ZCTopBar_Base::ReadChannelFromConsole()
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    if (!IsMainTab())
        return;
    ZSTrackID track(-1, -1);
    // If the track or its name cannot be read, the name shown so far stays. The preset label is
    // refreshed either way.
    if (m_pMainWndInt->GetCurrentChannelTrackID(track) == 0)
    {
        ZSMixerControl name = ZSMixerControl::At(track.m_TrackType, track.m_Index, eSection_ChannelName, -1, -1, -1);
        if (m_pMainWndInt->GetMixerControl(&name) == 0)
            SetChannelName(Utf8Field(name.m_Text, sizeof name.m_Text));
    }
    RefreshPresetLabel();
}

void ZCTopBar_Base::GetCurrentPresetText(QString& text)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    // Text is only written on success, so callers pass an empty string. A preset "Warm" with a
    // non-zero m_Value becomes "Warm*", and a failed read leaves just "*".
    auto preset = std::make_unique<ZSMixerParamPresetName>(eMixerParamType_PresetsCurrentChannelName);
    if (m_pMainWndInt->GetMixerParam(preset.get()) == 0)
        text = QString::fromUtf8(preset->m_Name.c_str());
    // The dirty field stays -1 when the console could not answer, which shows as a changed preset.
    if (preset->m_Value != 0)
        text += QLatin1Char('*');
}

bool ZCTopBar_Base::IsMixerOrChannelTab()
{
    // The patch tab counts here too, though the method's name does not mention it.
    return m_CurrentTabId == eTabMixer1 || m_CurrentTabId == eTabChannel || m_CurrentTabId == eTabPatch;
}

void ZCTopBar_Base::StepChannel(int delta)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    m_pMainWndInt->StepCurrentChannel(delta);
}

void ZCTopBar_Base::SetTempo(int tempo)
{
    if (ZCContinousControl* field = GetTempoField())
        field->SetValue(static_cast<double>(tempo));
}

int ZCTopBar_Base::GetTempo()
{
    ZCContinousControl* field = GetTempoField();
    // The fraction is cut off, not rounded: 120.7 reads as 120. A missing field reads as 0.
    return field ? static_cast<int>(field->GetValue()) : 0;
}

QString ZCTopBar_Base::GetChannelNameBGStyleString()
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    auto palette = std::make_unique<ZSMixerParamColorPalette>();
    // A failed read is logged here and below but does not end the method; the defaults of the
    // records carry on, and the count and range checks further down must cope with them.
    if (m_pMainWndInt->GetMixerStruct(palette.get()) != 0)
        ZLOG(6, "failed to get color palette");
    ZSTrackID track(-1, -1);
    if (m_pMainWndInt->GetCurrentChannelTrackID(track) != 0)
        ZLOG(6, "failed to get track ID");
    ZSMixerControl colour;
    colour.SetTrackID(track);
    colour.m_ControlRef.m_Section = eSection_Colour;
    if (m_pMainWndInt->GetMixerStruct(&colour) != 0)
        ZLOG(6, "failed to get track color");

    // The index comes from the console: one outside the palette (negative, not a number, or at or
    // beyond the count) is held to the nearest entry rather than read past the palette.
    const uint32_t count = palette->GetNumColors();
    // With no colours there is no nearest entry, and count - 1 would wrap round to a huge index.
    if (count == 0)
        return QString();
    const double value = colour.m_Value;
    uint32_t index = 0;
    // Written as a negated comparison so that a value that is not a number also lands here. With
    // 16 colours, -2 and NaN give 0, 16 gives 15, and 3.7 passes on to become 3. Converting an
    // out-of-range double to an unsigned integer is undefined, so the test has to come before the
    // cast.
    if (!(value >= 0.0) || value >= static_cast<double>(count))
    {
        ZLOG(4, "illegal color index");
        index = value >= static_cast<double>(count) ? count - 1 : 0;
    }
    else
        index = static_cast<uint32_t>(value);
    const ZSColorPaletteEntry& entry = palette->m_Colors[index];
    // The selector names one object, so the colour reaches only a widget whose object name is
    // ChnDisplayTextCtrl.
    return QStringLiteral("#ChnDisplayTextCtrl{background-color: rgb(%1, %2, %3);}")
        .arg(entry.m_Red)
        .arg(entry.m_Green)
        .arg(entry.m_Blue);
}

QString ZCTopBar_Base::GetCurrentPresetName()
{
    QString text;
    GetCurrentPresetText(text);
    return text;
}

// ---- Scenes, meters, indicators ---------------------------------------------------------------------

void ZCTopBar_Base::ApplyIndicatorUpdate(int indicator, int status)
{
    SetIndicatorStatus(static_cast<uint16_t>(indicator), status);
}

void ZCTopBar_Base::OpenSceneMenu()
{
    BuildSceneMenu(false);
    ShowSceneMenu();
}

int ZCTopBar_Base::StoreScene()
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    // Only a request: the 0 returned below says that it was sent, not that a scene was stored.
    m_pMainWndInt->RequestStoreScene(false);
    return 0;
}

void ZCTopBar_Base::StartMeterTimer()
{
    KQ4_ASSERT(m_pStatusPart != 0);
    if (m_pStatusPart)
        m_pStatusPart->StartMeterTimer();
}

int ZCTopBar_Base::GetCPUMeterValue()
{
    QProgressBar* meter = GetCPUMeter();
    // A missing meter cannot be told from one standing at 0; the peak meter is read in the same
    // way.
    return meter ? meter->value() : 0;
}

void ZCTopBar_Base::SetCPUMeterValue(int value)
{
    if (QProgressBar* meter = GetCPUMeter())
        meter->setValue(value);
}

int ZCTopBar_Base::GetPeakMeterValue()
{
    QSlider* meter = GetPeakMeter();
    return meter ? meter->value() : 0;
}

void ZCTopBar_Base::SetPeakMeterValue(int value)
{
    if (QSlider* meter = GetPeakMeter())
        meter->setValue(value);
}

void ZCTopBar_Base::SetCPUMeterStyle(const QString& style)
{
    SetChangedStyleSheet(GetCPUMeter(), style);
}

void ZCTopBar_Base::SetPeakMeterStyle(const QString& style)
{
    SetChangedStyleSheet(GetPeakMeter(), style);
}

// ---- The channel list for quick navigation ----------------------------------------------------------

int ZCTopBar_Base::GetParamForUserKeyMenu(ZSMixerParam& record)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    // The record says what is asked for and receives the answer in place. The console's own code
    // is handed back, where 0 means success.
    return m_pMainWndInt->GetMixerParam(&record);
}

int ZCTopBar_Base::GetControlForUserKeyMenu(ZSMixerControl& record)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    return m_pMainWndInt->GetMixerControl(&record);
}

// ---- Slots ------------------------------------------------------------------------------------------

void ZCTopBar_Base::OnPanelButtonDragged(int32_t view)
{
    // sender() is set only while a signal is being delivered. After a direct call, or from another
    // kind of object, there is no drop point and the tab is detached without one.
    const auto* button = qobject_cast<const ZCQCustomPushButton*>(sender());
    DetachTab(static_cast<uint16_t>(view), button ? std::optional<QPoint>(button->DropPoint()) : std::nullopt);
}

void ZCTopBar_Base::OnPanelButtonClicked(int id)
{
    // The shown tab's button stays lit until the console has answered the change, so a refused
    // change (a locked console) never leaves another tab's button lit over the page shown.
    if (m_pTabButtonPanel && m_Pages.contains(m_CurrentTabId))
        m_pTabButtonPanel->SetCheckedButton(m_CurrentTabId);
    // An id of -1 becomes 65535 in the cast and finds no page. A click on the tab already up
    // requests nothing, because its page counts as shown.
    ZCGeneralTabPage* page = m_Pages.value(static_cast<uint16_t>(id), nullptr);
    if (page && !page->IsShown())
        emit tabChangeRequested(id);
}

void ZCTopBar_Base::OnUpdateWindowMenuSelector(QVector<QFrame*> frames)
{
    UpdateWindowList(frames);
}

void ZCTopBar_Base::OnChannelEditingFinished()
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    ZCInLineTextEdit* field = GetChannelNameField();
    if (!field)
        return;
    // The whole name as typed: the field may show a shortened form once the editing ends.
    const QString text = field->GetFullText();
    // Leaving the field without a change sends nothing to the console.
    if (text == m_CurrentChannelName)
        return;
    // The name shown changes only when the console reports the renamed channel.
    m_pMainWndInt->SendSurfaceStringEvent(text, 0, 1, 0, CurrentViewID());
    ZSTrackID track(-1, -1);
    // The track is read for the log line only; the rename itself is addressed by the view. Racks
    // are logged from 1, so index 0 appears as rack#1, and a track that could not be read as
    // rack#0.
    m_pMainWndInt->GetCurrentChannelTrackID(track);
    ZLOG(4, "Top Bar: Rename rack#" << track.m_Index + 1 << " \"" << m_CurrentChannelName.toUtf8().constData()
                                    << "\" to \"" << text.toUtf8().constData() << "\"");
}

void ZCTopBar_Base::OnChannelNameDClicked()
{
    ZCInLineTextEdit* field = GetChannelNameField();
    if (!field)
        return;
    field->hide();
    field->show();
    // The field must accept input before it gets the focus, and the whole name is selected last so
    // that typing replaces it.
    field->setReadOnly(false);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void ZCTopBar_Base::ChannelSelected(QAction* action)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    if (!action)
        return;
    const QVariant data = action->data();
    // Not a key record (or one that does not convert): the empty record, whose track is none.
    const ZSUserKeyData key = data.canConvert<ZSUserKeyData>() ? data.value<ZSUserKeyData>() : ZSUserKeyData();
    // The empty record is passed on as well, so choosing an entry without a key asks the console
    // for no track rather than being dropped here.
    m_pMainWndInt->SelectChannelByTrackID(ZSTrackID(key.m_TrackType, key.m_TrackIndex));
}

void ZCTopBar_Base::OnChannelCtrlFocusOutTimeOut()
{
    // The flag is looked at when the time is up, not when the timer starts, so clearing it in
    // between still cancels the return of the focus.
    if (!m_bRefocusChannelName)
        return;
    if (ZCInLineTextEdit* field = GetChannelNameField())
        field->setFocus();
}

void ZCTopBar_Base::OnMainWindowGoingDown()
{
    // The destructor stops the timers again; stopping a timer that no longer runs does nothing.
    StopTimers();
}

void ZCTopBar_Base::SetPresetNameDirty()
{
    // The star is not added to the text shown: name and dirty state are read anew, so repeated
    // signals cannot pile up stars.
    RefreshPresetLabel();
}

void ZCTopBar_Base::OnTempoButtonClicked()
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    m_pMainWndInt->TapTempo();
}

void ZCTopBar_Base::OnTempoValueMousePressed(QMouseEvent*)
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    m_pMainWndInt->SendTempoTap();
}

void ZCTopBar_Base::OnDisplayTempoGUI(const double& tempo)
{
    ZCContinousControl* field = GetTempoField();
    if (!field)
        return;
    bool number = false;
    // Text that is no number, such as an empty field, never counts as equal and is overwritten.
    const double shown = field->text().toDouble(&number);
    if (number && shown == tempo)
        return;
    // Shown without telling anyone: the value came from the console, so nothing goes back to it.
    const QSignalBlocker blocker(field);
    // Six significant digits are shown: 120.5 stays "120.5", while 98.76543 becomes "98.7654".
    // Such a shortened text differs from the exact value, so the same tempo arriving again is
    // simply written again.
    field->setText(QString::number(tempo, 'g', 6));
    field->SetValue(tempo);
}

void ZCTopBar_Base::OnUpdateTempoValue()
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    double tempo = 0.0;
    m_pMainWndInt->GetTempo(tempo);
    // WriteTempo comes here after a refusal, which puts the console's own tempo back in the field.
    OnDisplayTempoGUI(tempo);
}

void ZCTopBar_Base::OnLEDTimerTimeOut(bool on)
{
    if (QRadioButton* led = GetTempoLED())
        led->setChecked(on);
}

void ZCTopBar_Base::OnUpdateCPUUsage(int32_t load, int32_t peak)
{
    // A negative load means that no reading is available; 0 is a real reading and goes to the
    // meters, together with the peak.
    if (load < 0)
        ShowCPUMetersUnavailable();
    else
        UpdateCPUMeters(load, peak);
}

void ZCTopBar_Base::OnSurfaceLockStatusChanged(bool locked)
{
    SetConsoleLocked(locked);
}

void ZCTopBar_Base::OnPresetMenuRequested()
{
    PopUpPresetMenu();
}

void ZCTopBar_Base::OnTempoValueChanged(double tempo)
{
    WriteTempo(tempo);
}

void ZCTopBar_Base::OnSceneMenuDisplayRequested()
{
    PopUpSceneMenu();
}

// ---- Helpers ----------------------------------------------------------------------------------------

ZCTopBar_Base::ZSLockFlags ZCTopBar_Base::ReadLockFlags()
{
    KQ4_ASSERT(m_pMainWndInt != 0);
    ZSLockFlags flags;
    // The record carries the password too; it wipes it when it goes, and nothing of it is kept.
    auto lock = std::make_unique<ZSMixerParamLockOptions>();
    // The other two flags mean something only when this one is true. DetachTab and LockCoversPages
    // both test it first and take a failed read for a lock.
    flags.m_Read = m_pMainWndInt->GetMixerParam(lock.get()) == 0;
    if (flags.m_Read)
    {
        flags.m_Locked = lock->m_IsLocked != 0;
        flags.m_LockSurface = lock->m_LockSurface != 0;
    }
    return flags;
}

bool ZCTopBar_Base::LockCoversPages()
{
    const ZSLockFlags lock = ReadLockFlags();
    // Says only whether a lock would cover the pages, not whether the console is locked;
    // SelectTabPage asks IsLocked for that.
    return !lock.m_Read || lock.m_LockSurface;
}

void ZCTopBar_Base::ReplacePresetMenu(QMenu* menu)
{
    // Without this check, passing the present menu would delete it and then keep a dangling
    // pointer to it.
    if (menu == m_pPresetMenu)
        return;
    // The bar owns its menu, so the old one goes here and the new one is owned from now on. Null
    // is allowed: PopUpPresetMenu then shows nothing.
    delete m_pPresetMenu;
    m_pPresetMenu = menu;
}

ZSSurfaceViewID ZCTopBar_Base::CurrentViewID() const
{
    // A page knows its full view id. When the current tab has none in the map, for instance after
    // it was detached, an id with just the tab number filled in is returned.
    if (ZCGeneralTabPage* page = m_Pages.value(m_CurrentTabId, nullptr))
        return page->GetViewID();
    ZSSurfaceViewID view;
    view.m_View = m_CurrentTabId;
    return view;
}

QPoint ZCTopBar_Base::MenuPositionUnder(QWidget* button)
{
    // Without a button the menu opens at the bar's top left corner. Otherwise it opens at the
    // button's lower left: for a height of 30, the button's own point (0, 30).
    if (!button)
        return mapToGlobal(QPoint());
    // Through the screen: the button need not stand inside this bar.
    return button->mapToGlobal(QPoint(0, button->height()));
}
