// The KQ4 product's top bar (see zctopbar_kq.h).
#include "zctopbar_kq.h"

#include <QCursor>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "commonutils_system.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcaboutdialog.h"
#include "zccontinouscontrol.h"
#include "zccustomlabel.h"
#include "zcinlinetextedit.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcqcustompushbutton.h"
#include "zctopbar_common.h"
#include "zctopbarbtnpanel.h"
#include "zcuserkeyselection.h"
#include "zcutf8text.h"
#include "zcwholecharacterlimit.h"

#include <algorithm>
#include <set>

// Runs a toolbar form on top of the shared top bar base. The constructor builds the status part,
// the form, the page row and the audio-drop timer, and only then connects the signals whose slots
// use them. Events of the main window come in through slots that mostly hand over to the setters,
// while clicks go out as calls on the main window or as signals. The buttons' checked states
// double as stored state for the lock and the solo light, and the audio-drop flag set by one slot
// colours the meters at their next update.
const QString ZCTopBar_KQ::kEmptySceneListText = QStringLiteral("No Scenes");

namespace {
// An emoji usually takes two units: after 23 letters it would bring the count to 25, so it is left
// out whole.
constexpr int kChannelNameLength = 24;  // UTF-16 units, as the console counts a channel name
constexpr int kChannelNamePixels = 20;
constexpr int kLabelPixels = 13;
constexpr int kMeterRange = 100;
constexpr int32_t kQuickNavigationFunction = 21;  // the user-key function "select channel"

const QString kTalkPushedStyle =
    QStringLiteral("QPushButton{border:0px;background-image: url(:/Resources/Images/TopBar/talk_pushed.png);}");
// The :pressed rule shows the pushed picture while the mouse holds the button, before any talk
// status comes back; kTalkPushedStyle shows it regardless of the mouse.
const QString kTalkNormalStyle = QStringLiteral(
    "QPushButton:pressed{border:0px;background-image: url(:/Resources/Images/TopBar/talk_pushed.png);}    "
    "QPushButton{ border:0px;background-image: url(:/Resources/Images/TopBar/talk.png);    background-repeat: "
    "no-repeat;    background-position: center;}");
const QString kTempoLEDStyle = QStringLiteral(
    "QRadioButton::indicator::unchecked{image: url(:/Resources/Images/setuptab_kq/mixer_settings/tempo_led_off.png);}"
    "    QRadioButton::indicator::checked{image: "
    "url(:/Resources/Images/setuptab_kq/mixer_settings/tempo_led_on.png);}");

// The size is given in pixels, not points, so it does not change with the screen's DPI setting.
void SetPixelFont(QWidget* widget, int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    widget->setFont(font);
}
}  // namespace

// The order of the steps matters: the form's pointers are set by setupUi, and the connections at
// the end need the form, the status part and the drop timer. A null main window or emitter is
// accepted here; the slots test the window before calling it.
ZCTopBar_KQ::ZCTopBar_KQ(ZCMainWndInterface* mainWnd, ZCMainWndEvents* emitter, QWidget* parent, Qt::WindowFlags flags)
    : ZCTopBar_Base(mainWnd, emitter, parent, flags)
{
    // 1. The status part, and the form. The part takes no room, but it is shown with the top bar so
    // that showing it refreshes the scene label.
    auto* status = new ZCTopBar_Common(this, emitter, this, mainWnd, kEmptySceneListText);
    status->setFixedSize(0, 0);
    // Handed to the base before ConnectForm, which fetches it again through GetStatusPart to
    // connect its load figures.
    SetStatusPart(status);
    // The form's widget pointers are not usable before this call, so nothing above it may touch
    // m_Form.
    m_Form.setupUi(this);

    // 2. Fonts.
    // The channel's name as large as its field sets a whole line, descenders and all.
    tqMixerAppUtils::FitLineEditFont(m_Form.ChnDisplayTextCtrl, QFont(QStringLiteral("Arial")), kChannelNamePixels);
    // The casts give the braced list one element type; the labels are of different classes.
    for (QWidget* label : {static_cast<QWidget*>(m_Form.PresetLabel), static_cast<QWidget*>(m_Form.SceneLabel),
                           static_cast<QWidget*>(m_Form.ErrorMsgTextCtrl), static_cast<QWidget*>(m_Form.MTCLabel)})
        SetPixelFont(label, kLabelPixels);

    // 3. The pages' row under the toolbar; shortened names; navigation hidden until a page shows.
    m_pPageRow = new QHBoxLayout();
    m_pPageRow->setSpacing(0);
    m_pPageRow->setContentsMargins(0, 0, 0, 0);
    m_pPageRow->setAlignment(Qt::AlignLeft);
    // Adding the row to the form's layout also gives it a parent, so it needs no delete here.
    m_Form.verticalLayout->addLayout(m_pPageRow);
    SetPageLayout(m_pPageRow);
    m_Form.PresetLabel->SetShorteningEnabled(true);
    m_Form.ChnDisplayTextCtrl->SetShorteningEnabled(true);
    m_Form.PrevBtn->hide();
    m_Form.NextBtn->hide();
    // Stays hidden until a slot or ShowChannelDisplay has asked the main window whether the
    // current channel is recall safe.
    m_Form.SafeLabel->hide();
    // Two quick clicks step twice.
    m_Form.PrevBtn->SetDoubleClickSignalEnabled(false);
    m_Form.NextBtn->SetDoubleClickSignalEnabled(false);

    // 4. Names, styles, ranges and texts.
    m_Form.ChannelFrame->setObjectName(QStringLiteral("ChannelNameBg_KQ"));
    m_Form.m_pTempoLED->setStyleSheet(kTempoLEDStyle);
    m_Form.TempoValue->SetRange(5, 500, 1, 0);
    m_Form.PeakCPUUsage->setStyleSheet(UIConst::kStyleHSliderAmber);
    m_Form.ErrorMsgTextCtrl->setText(QStringLiteral("Messages"));
    // Whole characters: an emoji that would cross the limit is left out, not halved.
    LimitToWholeCharacters(m_Form.ChnDisplayTextCtrl, kChannelNameLength, kRenameMaxBytes);

    // 5. Meters and the audio-drop hold.
    m_Form.CPUUsage->setRange(0, kMeterRange);
    m_Form.CPUUsage->setValue(0);
    m_Form.PeakCPUUsage->setRange(0, kMeterRange);
    m_Form.PeakCPUUsage->setValue(0);
    m_pAudioDropTimer = new QTimer(this);
    // Single shot: one timeout ends the hold, and each new drop starts the interval again.
    m_pAudioDropTimer->setSingleShot(true);
    m_pAudioDropTimer->setInterval(kAudioDropHoldMs);
    connect(m_pAudioDropTimer, &QTimer::timeout, this, &ZCTopBar_KQ::OnAudioDropTimeOut);

    // The scene menu exists from the start; each opening builds it afresh.
    ReplaceSceneMenu();

    // 6. Connections.
    ConnectForm();
    // Comes last because the slots connected here write to the form and start the drop timer.
    ConnectMainWindow(emitter);
}

// A virtual call in a destructor reaches this class's own StopTimers, which stops the base's
// timers as well as the drop timer while the members still exist.
ZCTopBar_KQ::~ZCTopBar_KQ()
{
    StopTimers();
}

void ZCTopBar_KQ::ConnectForm()
{
    connect(m_Form.PrevBtn, &QPushButton::clicked, this, &ZCTopBar_KQ::OnPreviousChannelBtnClicked);
    connect(m_Form.NextBtn, &QPushButton::clicked, this, &ZCTopBar_KQ::OnNextChannelBtnClicked);
    connect(m_Form.ChnDisplayTextCtrl, &ZCInLineTextEdit::customFocusOutEvent, this,
            &ZCTopBar_KQ::OnChannelCtrlFocusOut);
    connect(m_Form.ChnDisplayTextCtrl, &ZCInLineTextEdit::textEditCompleted, this,
            &ZCTopBar_Base::OnChannelEditingFinished);
    connect(m_Form.ChnDisplayTextCtrl, &ZCInLineTextEdit::mouseLeftBtnDClicked, this,
            &ZCTopBar_Base::OnChannelNameDClicked);
    // The timer belongs to the base; OnChannelCtrlFocusOut starts it, and its timeout goes to the
    // base's slot.
    connect(GetChannelFocusTimer(), &QTimer::timeout, this, &ZCTopBar_Base::OnChannelCtrlFocusOutTimeOut);
    connect(m_Form.TempoButton, &QPushButton::clicked, this, &ZCTopBar_Base::OnTempoButtonClicked);
    connect(m_Form.TempoValue, &ZCContinousControl::SelectionChanged, this, &ZCTopBar_Base::OnTempoValueChanged);
    connect(m_Form.TempoValue, &ZCContinousControl::mousePressed, this, &ZCTopBar_Base::OnTempoValueMousePressed);
    connect(GetStatusPart(), &ZCTopBar_Common::updateCPUUsage, this, &ZCTopBar_Base::OnUpdateCPUUsage);
    connect(m_Form.LockBtn, &QPushButton::clicked, this, &ZCTopBar_KQ::OnLockBtnClicked);
    connect(m_Form.FullScreenBtn, &QPushButton::clicked, this, &ZCTopBar_KQ::OnFullScreenBtnClicked);
    connect(m_Form.AboutBtn, &QToolButton::clicked, this, &ZCTopBar_KQ::OnAboutBtnClicked);
    connect(m_Form.PresetBtn, &QPushButton::clicked, this, &ZCTopBar_KQ::OnPresetBtnClicked);
    connect(m_Form.ChnMenuBtn, &QToolButton::clicked, this, &ZCTopBar_KQ::PrepareAndDisplayQuickNavigationMenu);
    // A click with Ctrl held arrives as a signal of its own and opens the same menu as a plain
    // click.
    connect(m_Form.PresetBtn, &ZCQCustomPushButton::ctrlKeyLeftClick, this, &ZCTopBar_KQ::OnPresetBtnClicked);
    connect(m_Form.ClearSoloBtn, &QPushButton::clicked, this, &ZCTopBar_KQ::OnClearSoloBtnClicked);
    connect(m_Form.ShowCueBtn, &QPushButton::clicked, this, &ZCTopBar_KQ::OnShowCUEBtnClicked);
    connect(m_Form.ShowTalkBackBtn, &QPushButton::clicked, this, &ZCTopBar_KQ::OnShowTalkBackBtnClicked);
    connect(m_Form.TalkBackBtn, &QPushButton::pressed, this, &ZCTopBar_KQ::OnTalkBackBtnPressed);
    connect(m_Form.TalkBackBtn, &QPushButton::released, this, &ZCTopBar_KQ::OnTalkBackBtnReleased);
    // Touch has its own pair of slots, which set the button's look themselves and then go on to
    // the mouse slots.
    connect(m_Form.TalkBackBtn, &ZCQCustomPushButton::pushBtnTouchBegin, this, &ZCTopBar_KQ::OnTalkBackBtnTouchBegin);
    connect(m_Form.TalkBackBtn, &ZCQCustomPushButton::pushBtnTouchEnd, this, &ZCTopBar_KQ::OnTalkBackBtnTouchEnd);
    connect(m_Form.SceneLabel, &ZCCustomLabel::clicked, this, &ZCTopBar_KQ::OnSceneNameClicked);
    connect(m_Form.SceneMenuBtn, &QPushButton::clicked, this, &ZCTopBar_KQ::OnSceneMenuBtnClicked);
}

// Without an emitter the bar still works for its own buttons but follows no change of the main
// window.
void ZCTopBar_KQ::ConnectMainWindow(ZCMainWndEvents* emitter)
{
    // What the bar asks of the window itself (full screen, the lock button) the window connects.
    if (!emitter)
        return;
    connect(emitter, qOverload<unsigned int>(&ZCMainWndEvents::currentChannelChanged), this,
            &ZCTopBar_KQ::OnCurrentChannelChanged);
    connect(emitter, &ZCMainWndEvents::currentChannelNameChanged, this, &ZCTopBar_KQ::OnCurrentChannelNameChanged);
    connect(emitter, &ZCMainWndEvents::recallSafeChainerControlsUpdate, this, &ZCTopBar_KQ::OnRecallSafeControlChanged);
    connect(emitter, &ZCMainWndEvents::presetSaved, this, &ZCTopBar_KQ::OnPresetSave);
    connect(emitter, &ZCMainWndEvents::presetLoaded, this, &ZCTopBar_KQ::OnPresetLoad);
    connect(emitter, &ZCMainWndEvents::cueStatusChanged, this, &ZCTopBar_KQ::OnCueStatusChanged);
    connect(emitter, &ZCMainWndEvents::talkStatusChanged, this, &ZCTopBar_KQ::OnTalkStatusChanged);
    connect(emitter, &ZCMainWndEvents::mixerLockStatus, this, &ZCTopBar_KQ::OnLockStatusChanged);
    // Surface and console lock share one slot, and SetConsoleLocked works out the whole state
    // afresh each time, so the signal that arrives last decides.
    connect(emitter, &ZCMainWndEvents::surfaceLockStatus, this, &ZCTopBar_KQ::OnConsoleLockStatusChanged);
    connect(emitter, &ZCMainWndEvents::consoleLockStatus, this, &ZCTopBar_KQ::OnConsoleLockStatusChanged);
    connect(emitter, &ZCMainWndEvents::setTopBarMessage, this, &ZCTopBar_KQ::OnErrorMessageChanged);
    connect(emitter, &ZCMainWndEvents::midiTimeCodeChanged, this, &ZCTopBar_KQ::OnMIDITimeCodeChanged);
    connect(emitter, &ZCMainWndEvents::TVNNetworkStatusChanged, this, &ZCTopBar_KQ::OnTVNNetworkStatusChanged);
    connect(emitter, &ZCMainWndEvents::audioDropCount, this, &ZCTopBar_KQ::AudioDropsOccurred);
}

// ---- ZCTopBar_Base ----------------------------------------------------------------------------------

void ZCTopBar_KQ::StopTimers()
{
    ZCTopBar_Base::StopTimers();
    if (m_pAudioDropTimer)
        m_pAudioDropTimer->stop();
}

// Shows the load and its peak, and picks the colours from the peak, not the load. With a drop held
// both meters are red; with no drop but a peak above the overload figure the CPU meter is orange
// and the peak meter red; otherwise they are green and amber.
void ZCTopBar_KQ::UpdateCPUMeters(int load, int peak)
{
    // Takes back the text that ShowCPUMetersUnavailable may have left showing.
    m_Form.DSPText->hide();
    m_Form.CPUUsage->setValue(load);
    m_Form.PeakCPUUsage->setValue(peak);
    m_Form.PeakCPUUsage->show();
    const bool overloaded = peak > static_cast<int>(ZCTopBar_Common::kOverloadPercent);
    // The CPU meter's chunk: red while audio drops are shown, orange above the overload figure.
    // Updated twice a second: the sheets are set only when the meters change colour.
    SetCPUMeterStyle(m_bAudioDrop ? UIConst::kStyleTopBarMeterRed
                     : overloaded ? UIConst::kStyleTopBarMeterOrange
                                  : UIConst::kStyleTopBarMeterGreen);
    SetPeakMeterStyle(m_bAudioDrop || overloaded ? UIConst::kStyleHSliderRed : UIConst::kStyleHSliderAmber);
}

// The base's part runs first, then the text appears; it stays until UpdateCPUMeters next has
// figures and hides it.
void ZCTopBar_KQ::ShowCPUMetersUnavailable()
{
    ZCTopBar_Base::ShowCPUMetersUnavailable();
    m_Form.DSPText->setText(UIConst::kStrNotAvailable);
    m_Form.DSPText->show();
}

ZCInLineTextEdit* ZCTopBar_KQ::GetChannelNameField()
{
    return m_Form.ChnDisplayTextCtrl;
}

ZCContinousControl* ZCTopBar_KQ::GetTempoField()
{
    return m_Form.TempoValue;
}

QProgressBar* ZCTopBar_KQ::GetCPUMeter()
{
    return m_Form.CPUUsage;
}

QSlider* ZCTopBar_KQ::GetPeakMeter()
{
    return m_Form.PeakCPUUsage;
}

QRadioButton* ZCTopBar_KQ::GetTempoLED()
{
    return m_Form.m_pTempoLED;
}

QAbstractButton* ZCTopBar_KQ::GetPresetButton()
{
    return m_Form.PresetBtn;
}

// ---- ITopBar ----------------------------------------------------------------------------------------

void ZCTopBar_KQ::SetTabButtonPanel(QWidget* panel)
{
    // The base is told even of a null panel; only the placing in the form's layout is skipped
    // then.
    ZCTopBar_Base::SetTabButtonPanel(panel);
    if (panel)
        m_Form.ButtonPanel->addWidget(panel, 0, Qt::AlignHCenter | Qt::AlignVCenter);
}

// The panel's button is checked whatever the base answers, and that answer is passed on unchanged.
bool ZCTopBar_KQ::SelectTabPage(uint16_t view)
{
    const bool selected = ZCTopBar_Base::SelectTabPage(view);
    if (ZCTopbarBtnPanel* panel = GetTabButtonPanel())
        panel->SetCheckedButton(view);
    return selected;
}

void ZCTopBar_KQ::HideToolBar()
{
    if (ZCTopbarBtnPanel* panel = GetTabButtonPanel())
        panel->hide();
    m_Form.MainToolBar->hide();
    // Hiding the widgets leaves their layout in the column, so it is taken out too. removeItem
    // does not delete it.
    m_Form.verticalLayout->removeItem(m_Form.horizontalLayout);
}

// Puts a readable text in place of two special cases: an empty text gives the standard preset
// caption, and a lone star gives "PRESET*". Any other text, such as "Vox 1*", is shown as it is.
void ZCTopBar_KQ::SetPresetLabel(const QString& text)
{
    QString shown = text;
    if (text.isEmpty())
        shown = UIConst::kStrPreset;
    else if (text == QLatin1String("*"))
        shown = QStringLiteral("PRESET*");
    m_Form.PresetLabel->SetFullText(shown);
}

// Undoes HideChannelNavigation and brings name field, colour and safe mark up to date with the
// current channel. Without a main window the safe mark keeps its last state.
void ZCTopBar_KQ::ShowChannelDisplay()
{
    ShowChannelNavigation();
    m_Form.ChnDisplayTextCtrl->setEnabled(true);
    ApplyChannelColour();
    if (m_pMainWndInt)
        m_Form.SafeLabel->setVisible(m_pMainWndInt->IsCurrentChannelRecallSafe());
}

// Colours the frame from the base's style string, then reads the colour back out of that string to
// choose the ink. With "rgb(200, 30, 30)" the three captures are 200, 30 and 30, and ReadableInkOn
// gets that colour. An empty style leaves frame and ink as they were.
void ZCTopBar_KQ::ApplyChannelColour()
{
    const QString style = GetChannelNameBGStyleString();
    if (style.isEmpty())
        return;
    m_Form.ChannelFrame->setStyleSheet(style);
    // The name's ink, black or white, whichever reads better on the channel's colour.
    static const QRegularExpression rgb(QStringLiteral("rgb\\((\\d+),\\s*(\\d+),\\s*(\\d+)\\)"));
    static const QRegularExpression ink(QStringLiteral("QLineEdit\\{color: [^;]*;"));
    const QRegularExpressionMatch colour = rgb.match(style);
    // A style without an rgb(...) part still colours the frame, but the name keeps its former ink.
    if (!colour.hasMatch())
        return;
    const QColor on = tqMixerAppUtils::ReadableInkOn(
        QColor(colour.captured(1).toInt(), colour.captured(2).toInt(), colour.captured(3).toInt()));
    QString field = m_Form.ChnDisplayTextCtrl->styleSheet();
    // Only the colour is swapped and the rest of the sheet stays: "QLineEdit{color: #000000;" may
    // become "QLineEdit{color: #ffffff;". The field's sheet must keep exactly this spelling, or
    // the pattern finds nothing and the ink no longer changes.
    field.replace(ink, QStringLiteral("QLineEdit{color: %1;").arg(on.name()));
    // Setting a sheet makes Qt style the widget again, so an unchanged one is not set.
    if (field != m_Form.ChnDisplayTextCtrl->styleSheet())
        m_Form.ChnDisplayTextCtrl->setStyleSheet(field);
}

void ZCTopBar_KQ::HideChannelNavigation()
{
    m_Form.PrevBtn->hide();
    m_Form.NextBtn->hide();
    m_Form.ChnMenuBtn->hide();
}

void ZCTopBar_KQ::ShowChannelNavigation()
{
    m_Form.PrevBtn->show();
    m_Form.NextBtn->show();
    m_Form.ChnMenuBtn->show();
}

// SetConsoleLocked uses this one list both to enable and to disable, so a control added to the
// toolbar escapes the lock until it is added here. The scene label is in it because a click on it
// opens a menu. LockBtn must stay out, or a locked console could not be unlocked from the bar.
QList<QWidget*> ZCTopBar_KQ::LockableControls() const
{
    const Ui::MainWndTopBar_KQ& f = m_Form;
    return {f.AboutBtn,           f.FullScreenBtn, f.SceneMenuBtn, f.SceneLabel,  f.DSPText,
            f.ErrorMsgTextCtrl,   f.MTCLabel,      f.TempoValue,   f.TempoButton, f.TalkBackBtn,
            f.ShowTalkBackBtn,    f.ClearSoloBtn,  f.ShowCueBtn,   f.PresetLabel, f.PresetBtn,
            f.ChnDisplayTextCtrl, f.NextBtn,       f.ChnMenuBtn,   f.PrevBtn};
}

// Starts from the unlocked state and then disables again if needed, so repeated or changing locks
// cannot leave a control in an old state. Locked with the pages covered disables the list; locked
// without covering them only checks the button; unlocked leaves everything enabled but a scene
// menu button that was switched off.
void ZCTopBar_KQ::SetConsoleLocked(bool locked)
{
    for (QWidget* control : LockableControls())
        control->setEnabled(true);
    // The loop above enabled this button too; its own switch has to win over the unlock.
    m_Form.SceneMenuBtn->setEnabled(m_bSceneMenuEnabled);
    // The button shows the console's lock whatever the lock holds: left unchecked for a lock that
    // spares the surfaces, its next press would ask to lock again instead of to unlock.
    m_Form.LockBtn->setChecked(locked);
    // Cleared before the early return, so the flag is true only when the controls were really
    // disabled below.
    m_bToolbarLocked = false;
    // An unknown lock state counts as a lock over the surfaces.
    if (!locked || !LockCoversPages())
        return;
    for (QWidget* control : LockableControls())
        control->setEnabled(false);
    m_bToolbarLocked = true;
}

bool ZCTopBar_KQ::IsTalkBackActive()
{
    // The talkback button is not checkable.
    return m_Form.TalkBackBtn->isChecked();
}

// Changes only the look; the talkback itself is switched through the main window.
void ZCTopBar_KQ::SetTalkBackActive(bool active)
{
    m_Form.TalkBackBtn->setStyleSheet(active ? kTalkPushedStyle : kTalkNormalStyle);
}

bool ZCTopBar_KQ::IsClearSoloLit()
{
    return m_Form.ClearSoloBtn->isChecked();
}

void ZCTopBar_KQ::SetClearSoloLit(bool lit)
{
    m_Form.ClearSoloBtn->setChecked(lit);
}

void ZCTopBar_KQ::SetSceneLabel(const QString& text)
{
    m_Form.SceneLabel->setText(text);
}

// The kind is ignored: all messages share one field, and a newer one replaces the last.
void ZCTopBar_KQ::SetMessageText(int, const QString& text)
{
    m_Form.ErrorMsgTextCtrl->setText(text);
}

void ZCTopBar_KQ::SetNetworkStatus(bool on)
{
    m_Form.m_pVNSStatus->setChecked(on);
}

// Setting the check from code does not emit clicked, so a state reported by the console is not
// sent back as a new request through OnLockBtnClicked.
void ZCTopBar_KQ::SetLockChecked(bool checked)
{
    m_Form.LockBtn->setChecked(checked);
}

void ZCTopBar_KQ::ShowLockButton(bool shown)
{
    m_Form.LockBtn->setVisible(shown);
}

void ZCTopBar_KQ::SetFullScreenChecked(bool checked)
{
    m_Form.FullScreenBtn->setChecked(checked);
}

void ZCTopBar_KQ::SetMTCText(const QString& text)
{
    m_Form.MTCLabel->setText(text);
}

// The button's check is the stored state, so the answer is whatever was last set by
// SetLockChecked, SetConsoleLocked or a click.
bool ZCTopBar_KQ::IsLocked()
{
    return m_Form.LockBtn->isChecked();
}

bool ZCTopBar_KQ::IsNetworkStatusOn()
{
    return m_Form.m_pVNSStatus->isChecked();
}

QString ZCTopBar_KQ::GetSceneLabelText()
{
    return m_Form.SceneLabel->text();
}

QString ZCTopBar_KQ::GetMessageText()
{
    return m_Form.ErrorMsgTextCtrl->text();
}

// ---- Slots ------------------------------------------------------------------------------------------

void ZCTopBar_KQ::OnPreviousChannelBtnClicked()
{
    // Taking the focus for this click may have cleared the flag in OnChannelCtrlFocusOut; clicked
    // comes at the release, after that, and sets it again.
    SetRefocusChannelName(true);
    StepChannel(-1);
}

void ZCTopBar_KQ::OnNextChannelBtnClicked()
{
    SetRefocusChannelName(true);
    StepChannel(+1);
}

void ZCTopBar_KQ::OnChannelCtrlFocusOut()
{
    // A step button sets the flag again within the interval when it took the focus.
    SetRefocusChannelName(false);
    // Starting a running timer begins the 500 ms anew, so only the last loss of focus counts.
    GetChannelFocusTimer()->start(500);
}

// The channel number is not used: colour and safe state are asked for afresh. The colour waits for
// the main tab, while the safe mark follows on every tab.
void ZCTopBar_KQ::OnCurrentChannelChanged(unsigned int)
{
    if (IsMainTab())
        ApplyChannelColour();
    if (m_pMainWndInt)
        m_Form.SafeLabel->setVisible(m_pMainWndInt->IsCurrentChannelRecallSafe());
}

// Off the main tab the name is dropped, not kept for later.
void ZCTopBar_KQ::OnCurrentChannelNameChanged(const QString& name)
{
    if (IsMainTab())
        SetChannelName(name);
}

void ZCTopBar_KQ::OnRecallSafeControlChanged()
{
    if (m_pMainWndInt)
        m_Form.SafeLabel->setVisible(m_pMainWndInt->IsCurrentChannelRecallSafe());
}

// Fills the menu the base currently holds, so ReplacePresetMenu has to come first. The base's part
// is added last, and runs even when there is no menu or no main window.
void ZCTopBar_KQ::FillPresetMenu()
{
    QMenu* menu = GetPresetMenu();
    if (menu && m_pMainWndInt)
    {
        m_pMainWndInt->PrepareChannelPresetMenu(menu, 0);
        m_pMainWndInt->PrepareChannelSceneMenu(menu, 0);
        menu->addSeparator();
        m_pMainWndInt->PrepareSessionMenu(menu, 0);
    }
    ZCTopBar_Base::FillPresetMenu();
}

void ZCTopBar_KQ::OnPresetBtnClicked()
{
    // A new menu each time; unlike the key's road this does not ask whether the window is active.
    auto* menu = new QMenu(this);
    menu->setStyleSheet(kMenuStyle);
    // Must come before FillPresetMenu, which gets its menu from the base and would otherwise fill
    // the previous one.
    ReplacePresetMenu(menu);
    FillPresetMenu();
    // Blocks until the menu is closed, running a nested event loop meanwhile.
    menu->exec(MenuPositionUnder(m_Form.PresetBtn));
}

// Reads all channels, drops the types a user cannot go to and lets the shared helper build the
// entries. A failed read leaves the menu empty.
void ZCTopBar_KQ::FillQuickNavigationMenu(QMenu* menu)
{
    tqMixerAppUtils::ZTChannelInformationList channels;
    if (tqMixerAppUtils::GetAllChannelInformationForUserKeyMenu(*this, channels) != 0)
        return;
    // The channels a user can go to: inputs, buses, matrices, mains, cue, talkback and DCAs.
    static const std::set<int32_t> kNavigable{0, 1, 2, 3, 4, 5, 6, 7, 8, 12};
    // remove_if moves the kept channels to the front in their old order and erase cuts off the
    // rest: types 0, 9, 7, 12 become 0, 7, 12.
    channels.erase(std::remove_if(channels.begin(), channels.end(),
                                  [](const tqMixerAppUtils::ZSChannelInformation& c) {
                                      return kNavigable.count(c.m_Track.m_TrackType) == 0;
                                  }),
                   channels.end());
    ZSUserKeyData data(kQuickNavigationFunction, -1);
    tqMixerAppUtils::PopulateUserSelectionMenu(menu, channels, data, {}, {}, true);
}

// The entries have to exist before they are connected, so the menu is filled first. findChildren
// also searches the sub-menus; entries that merely open a sub-menu and separators are passed over.
void ZCTopBar_KQ::PrepareAndDisplayQuickNavigationMenu()
{
    QMenu menu(this);
    menu.setStyleSheet(kMenuStyle);
    FillQuickNavigationMenu(&menu);
    // Each channel entry, at the top or in a rack's sub-menu, selects its channel once.
    for (QAction* action : menu.findChildren<QAction*>())
        if (!action->menu() && !action->isSeparator())
            connect(action, &QAction::triggered, this, [this, action] { ChannelSelected(action); });
    // Returns only when the menu has closed, so the menu on the stack outlives the choice; leaving
    // the method then destroys it with its entries and their connections.
    menu.exec(QCursor::pos());
}

// With something soloed the button was lit, the click puts it out and ClearSolo runs. With nothing
// soloed it was dark, the click lights it, and the branch below puts it out again.
void ZCTopBar_KQ::OnClearSoloBtnClicked()
{
    // The click toggled the lit state: lit now means nothing was soloed, so nothing is cleared.
    if (m_Form.ClearSoloBtn->isChecked())
    {
        m_Form.ClearSoloBtn->setChecked(false);
        return;
    }
    if (m_pMainWndInt)
        m_pMainWndInt->ClearSolo();
}

// Selects the track before changing the tab, so the page already has the right channel when it
// appears.
void ZCTopBar_KQ::ShowTrackOnChannelPage(const tqMixerNS::ZSTrackID& track)
{
    if (!m_pMainWndInt)
        return;
    m_pMainWndInt->SelectChannelByTrackID(track);
    m_pMainWndInt->changeCurrentTab(2);
}

void ZCTopBar_KQ::OnShowCUEBtnClicked()
{
    ShowTrackOnChannelPage(tqMixerNS::ZSTrackID(7, 0));
}

void ZCTopBar_KQ::OnShowTalkBackBtnClicked()
{
    ShowTrackOnChannelPage(tqMixerNS::ZSTrackID(8, 0));
}

// Talkback is on for as long as the button is held: this slot turns it on and the release turns it
// off. The look follows later through OnTalkStatusChanged.
void ZCTopBar_KQ::OnTalkBackBtnPressed()
{
    if (m_pMainWndInt)
        m_pMainWndInt->SetTalkBackActive(true);
}

void ZCTopBar_KQ::OnTalkBackBtnReleased()
{
    if (m_pMainWndInt)
        m_pMainWndInt->SetTalkBackActive(false);
}

void ZCTopBar_KQ::OnTalkBackBtnTouchBegin()
{
    // Set at once, without waiting for the console's talk status to come back.
    m_Form.TalkBackBtn->setStyleSheet(kTalkPushedStyle);
    OnTalkBackBtnPressed();
}

void ZCTopBar_KQ::OnTalkBackBtnTouchEnd()
{
    m_Form.TalkBackBtn->setStyleSheet(kTalkNormalStyle);
    OnTalkBackBtnReleased();
}

void ZCTopBar_KQ::OnTalkStatusChanged(bool talking)
{
    SetTalkBackActive(talking);
}

void ZCTopBar_KQ::OnPresetSave(const QString& name)
{
    m_Form.PresetLabel->SetFullText(name);
}

void ZCTopBar_KQ::OnPresetLoad(const QString& name)
{
    m_Form.PresetLabel->SetFullText(name);
}

// Besides the light, this sets the state that the next click toggles, and OnClearSoloBtnClicked
// reads its decision from that.
void ZCTopBar_KQ::OnCueStatusChanged(bool on)
{
    SetClearSoloLit(on);
}

void ZCTopBar_KQ::OnLockBtnClicked()
{
    // Qt toggles a checkable button before it emits clicked, so the value sent is the state being
    // asked for, not the one before the click.
    emit lockButtonPressed(m_Form.LockBtn->isChecked());
}

// Any status other than 0 checks the button. The toolbar's controls are not touched here;
// SetConsoleLocked does that.
void ZCTopBar_KQ::OnLockStatusChanged(int status)
{
    SetLockChecked(status != 0);
}

void ZCTopBar_KQ::OnConsoleLockStatusChanged(bool locked)
{
    SetConsoleLocked(locked);
}

void ZCTopBar_KQ::OnFullScreenBtnClicked()
{
    emit toggleFullScreen();
}

void ZCTopBar_KQ::OnAboutBtnClicked()
{
    ZCAboutDialog::RunFromTopBar(this, m_pMainWndInt);
}

void ZCTopBar_KQ::OnErrorMessageChanged(int kind, QString text)
{
    SetMessageText(kind, text);
}

void ZCTopBar_KQ::OnMIDITimeCodeChanged(QString text)
{
    SetMTCText(text);
}

void ZCTopBar_KQ::OnTVNNetworkStatusChanged(bool on)
{
    SetNetworkStatus(on);
}

void ZCTopBar_KQ::AudioDropsOccurred()
{
    // Held until two seconds after the last drop; the meters turn red at their next update.
    m_bAudioDrop = true;
    // Starting again restarts the hold: drops at 0 ms and 1500 ms keep the flag until 3500 ms.
    m_pAudioDropTimer->start();
}

// Only clears the flag; the meters lose their red at the next UpdateCPUMeters, unless the peak
// still keeps its meter red.
void ZCTopBar_KQ::OnAudioDropTimeOut()
{
    m_bAudioDrop = false;
}
