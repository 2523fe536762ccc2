// The MIXER SETTINGS page (zcsettingstab_kq4lookandfeel.h).
#include "zcsettingstab_kq4lookandfeel.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QThread>

#include <cmath>
#include <cstring>

#include "commonutils_msgbox.h"
#include "commonutils_system.h"
#include "utils/zlog.h"
#include "zccontinouscontrol.h"
#include "zcdeferredpolish.h"
#include "zcinputdlg.h"
#include "zclockpassword.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcscopedsignalblock.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"

using namespace tqMixerNS;

namespace {

// Shows and edits the mixer settings: configuration, performance, latency alignment, startup, auto
// save, locks, logging and tempo. The widgets are made on demand, so a slot that can run earlier
// keeps its news in a member, and MakeForm applies it. RefreshPage brings the engine's values into
// the widgets; the user's changes go back as mixer parameters, main-window calls or surface
// events. Lock changes pass a password check and a write, and a refused one is undone through a
// queued signal.
const char* const kPopupStyle =
    "QAbstractItemView{border: 2px solid white; outline: 0px;background-color: rgb(56, 56, 56);color: rgb(190, 190, "
    "190);font: 500 15px 'Arial';}QAbstractItemView::item{padding: 6px 20px 5px 0px;}"
    "QAbstractItemView::item::selected {padding: 6px 20px 5px 0px;background-color: rgb(152,202,255);color: rgb(56, "
    "56, 56);}QAbstractItemView::item:disabled{color: rgb(128,128,128);}";

const char* const kPageStyle =
    "#MixerSettingsTab_KQ4{border-image: url(:/Resources/Images/setuptab_kq/mixer_settings/bg_mixer_settings.png); "
    "background-color: rgb(30, 30, 30); color: #acacac;}"
    "QGroupBox{background-color: transparent; border: none; margin-top: 1ex; color: rgb(200, 200, 200);}"
    "QRadioButton, QCheckBox{color: rgb(200, 200, 200); background-color: none;}"
    // The same indicators as the U/I settings page: an empty box, or the accent box with its tick.
    "QRadioButton::indicator:unchecked, QCheckBox::indicator:unchecked{image: "
    "url(:/Resources/Images/setuptab_kq/button_unselected.png);}"
    "QRadioButton::indicator:checked, QCheckBox::indicator:checked{image: "
    "url(:/Resources/Images/setuptab_kq/button_selected.png);}"
    "QComboBox{background-color: transparent; color: white; min-height: 20px;}"
    // Labels, buttons and the tempo field in the page's dark palette, not the light stock look.
    "QLabel{color: rgb(200, 200, 200); background-color: transparent;}"
    "QPushButton{color: rgb(232, 232, 232); border: 1px solid rgb(60, 64, 69); border-radius: 3px;"
    " background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(52, 55, 59), stop:1 rgb(43, 46, 49));}"
    "QPushButton:hover{border-color: rgb(80, 85, 91);}"
    "QPushButton:pressed{background-color: rgb(31, 33, 36); padding-top: 1px; padding-left: 1px;}"
    "QPushButton:disabled{color: rgb(98, 103, 109); background-color: rgb(38, 40, 43);}"
    "ZCContinousControl{color: white; background-color: rgb(20, 20, 20); border: 1px solid rgb(90, 90, 90);}";

// Set on the lamp itself, where it takes precedence over the page style's indicator pictures for
// radio buttons.
const char* const kLedStyle =
    "QRadioButton::indicator::unchecked{image: url(:/Resources/Images/setuptab_kq/mixer_settings/tempo_led_off.png);}"
    "QRadioButton::indicator::checked{image: url(:/Resources/Images/setuptab_kq/mixer_settings/tempo_led_on.png);}";

// The minutes the timed auto save offers.
const char* const kMinutes[] = {"3", "4", "5", "6", "7", "8", "9", "10", "15", "20", "25", "30"};

// The page's captions belong to its background picture; the buttons carry them as their own
// texts too, so that the page reads the same when the picture is missing.
template <class T>
T* Make(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* widget = new T(parent);
    // The object name is more than a label: connectSlotsByName in BuildForm pairs it with slots
    // such as on_m_pVerboseLogCheckBox_stateChanged. A renamed widget loses its handler, and the
    // compiler does not notice.
    widget->setObjectName(QString::fromLatin1(name));
    widget->setText(text);
    widget->setGeometry(geometry);
    widget->setFont(QFont(QStringLiteral("Arial"), 9));
    return widget;
}

// The group box is also the parent its radio buttons share, and Qt makes auto-exclusive buttons of
// one parent exclude each other. Moving a button to another group therefore changes which choices
// exclude it.
QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title, const QRect& geometry)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(geometry);
    group->setFont(QFont(QStringLiteral("Arial"), 12));
    return group;
}

}  // namespace

// Hands the form holder a function instead of building the widgets. Until that function has run,
// code here must not touch a widget; it tests IsMade or calls EnsureForm first.
ZCSettingsTab_KQ4LookAndFeel::ZCSettingsTab_KQ4LookAndFeel(ZCMainWndInterface* mainWndInterface,
                                                           ZCMainWndEvents* mainWnd, QWidget* parent,
                                                           Qt::WindowFlags flags)
    : ZCSettingsTab_Base(mainWndInterface, parent, flags),
      m_Form(this, [this] { MakeForm(); })
{
    // The page itself stands as the form leaves it; the form's widgets wait for its first show.
    setWindowTitle(QStringLiteral("Frame"));
    resize(1120, 692);
    // The widgets stand at fixed coordinates, so the size is held too: the width at 1120, the
    // height between 692 and 693.
    setMinimumSize(1120, 692);
    setMaximumSize(1120, 693);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    ZCDeferredPolish::Instance().SetStyleSheet(this, QString::fromLatin1(kPageStyle));

    // Deferred on purpose: a refused box is set back after its state-change handler has finished; set
    // back from inside it, the handler would run again for the box it is handling.
    connect(this, &ZCSettingsTab_KQ4LookAndFeel::pluginLockOption, this,
            &ZCSettingsTab_KQ4LookAndFeel::UpdatePluginLockOption, Qt::QueuedConnection);
    connect(this, &ZCSettingsTab_KQ4LookAndFeel::surfaceLockOption, this,
            &ZCSettingsTab_KQ4LookAndFeel::UpdateSurfaceLockOption, Qt::QueuedConnection);
    connect(this, &ZCSettingsTab_KQ4LookAndFeel::routingLockOption, this,
            &ZCSettingsTab_KQ4LookAndFeel::UpdateRoutingLockOption, Qt::QueuedConnection);
    connect(this, &ZCSettingsTab_KQ4LookAndFeel::tapTempoBtnPressed, this,
            &ZCSettingsTab_KQ4LookAndFeel::OnTapTempoPressed);
    // Without an event source the page still works, but takes new values only when it is
    // refreshed. These signals can arrive before the form exists, so slots that touch widgets test
    // for it.
    if (mainWnd != nullptr)
    {
        connect(mainWnd, &ZCMainWndEvents::updateConfigOptions, this,
                &ZCSettingsTab_KQ4LookAndFeel::OnUpdateConfigOptions);
        connect(mainWnd, &ZCMainWndEvents::currentSceneChanged, this,
                &ZCSettingsTab_KQ4LookAndFeel::OnCurrentSceneChanged);
        connect(mainWnd, &ZCMainWndEvents::tempoTimerTimeout, this, &ZCSettingsTab_KQ4LookAndFeel::OnLEDTimerTimeOut);
        connect(mainWnd, &ZCMainWndEvents::tempoChanged, this, &ZCSettingsTab_KQ4LookAndFeel::OnSetupTempoGUI);
    }

    // The form is not made yet, so this just stores the family; MakeForm applies it to the
    // widgets.
    ApplyApplicationFamily(tqMixerAppUtils::IsStudioFamilyApp());
}

// Builds the widgets, then replays what arrived before them: the application family, the wish for
// control maps, the lamp's state, the tempo and the configuration check. BuildForm has to come
// first, as each later step uses its widgets.
void ZCSettingsTab_KQ4LookAndFeel::MakeForm()
{
    BuildForm();
    m_Form->m_pAutoSaveDurationCombo->setFont([] {
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(13);
        return font;
    }());
    // A QStyledItemDelegate draws the list's rows by the ::item rules of kPopupStyle, such as the
    // padding, which a combo box's default delegate may ignore.
    m_Form->m_pAutoSaveDurationCombo->setItemDelegate(new QStyledItemDelegate(m_Form->m_pAutoSaveDurationCombo));
    m_Form->m_pAutoSaveDurationCombo->view()->setStyleSheet(QString::fromLatin1(kPopupStyle));
    // This is the second slot on the same signal: connectSlotsByName in BuildForm has already tied
    // it to on_m_pTempoVal_SelectionChanged. Qt runs slots in the order of connection, so the
    // engine gets the value before the field's text is rounded.
    connect(m_Form->m_pTempoVal, &ZCContinousControl::SelectionChanged, this,
            &ZCSettingsTab_KQ4LookAndFeel::OnTempoValueDragged);
    ApplyApplicationFamily(m_bStudio);
    // BuildControlMaps was called before there were buttons to bind, so the binding is made up for
    // here.
    if (m_bMapsWanted)
        MakeControlMaps();

    // The lamp takes the last state the timer reported, so it does not wait for the next beat.
    m_Form->m_pTempoLED->setChecked(m_bTempoLEDOn);
    // Of several tempos that came early just the last one is held, as each replaced the one
    // before.
    if (m_PendingTempo)
        OnSetupTempoGUI(*m_PendingTempo);
    m_PendingTempo.reset();
    // However many updates came early, one check is enough: it reads the current configuration
    // itself.
    if (m_bConfigDue)
        CheckCurrentConfig();
    m_bConfigDue = false;
}

// Information can arrive before the page is first shown. The rows are bound to buttons, so without
// the form the base class would find none and refuse the information. BuildControlMaps must have
// been called as well.
int ZCSettingsTab_KQ4LookAndFeel::UpdateViewBySurfaceCInfo(const ZSSurfaceControlInfo* info)
{
    EnsureForm();
    return ZCSettingsTab_Base::UpdateViewBySurfaceCInfo(info);
}

// The studio family hides the two alignment choices and shows the auto wizard box; the other
// family does the opposite. The choice is stored first, so a call before the form is made is not
// lost.
void ZCSettingsTab_KQ4LookAndFeel::ApplyApplicationFamily(bool studio)
{
    m_bStudio = studio;
    if (!m_Form.IsMade())
        return;
    m_Form->m_pMixerDelayCompRadioButton->setVisible(!studio);
    m_Form->m_pBusDelayCompRadioButton->setVisible(!studio);
    m_Form->m_pEnableAutoWizardCheckBox->setVisible(studio);
}

// Creates the widgets group by group at fixed places, then sets the tab order, the tempo range and
// the signal connections. The connections stand at the end because they look for widgets that
// already exist.
void ZCSettingsTab_KQ4LookAndFeel::BuildForm()
{
    m_Form->m_pConfigGroup =
        MakeGroup(this, "groupBox_8", QStringLiteral("MIXER CONFIGURATION"), QRect(21, 91, 301, 274));
    m_Form->m_pChannelRadioButtonSml = Make<QRadioButton>(m_Form->m_pConfigGroup, "m_pChannelRadioButtonSml",
                                                          QStringLiteral("16 INPUT CHANNELS"), QRect(36, 34, 240, 25));
    m_Form->m_pChannelRadioButtonMed = Make<QRadioButton>(m_Form->m_pConfigGroup, "m_pChannelRadioButtonMed",
                                                          QStringLiteral("32 INPUT CHANNELS"), QRect(36, 82, 240, 25));
    m_Form->m_pChannelRadioButtonBig = Make<QRadioButton>(m_Form->m_pConfigGroup, "m_pChannelRadioButtonBig",
                                                          QStringLiteral("64 INPUT CHANNELS"), QRect(36, 175, 240, 25));

    QGroupBox* performance =
        MakeGroup(this, "groupBox_11", QStringLiteral("MIXING ENGINE PERFORMANCE"), QRect(21, 378, 281, 121));
    m_Form->m_pLatencyOptimizedRadioBtn = Make<QRadioButton>(
        performance, "m_pLatencyOptimizedRadioBtn", QStringLiteral("LATENCY OPTIMIZED"), QRect(36, 43, 230, 25));
    m_Form->m_pDSPOptimizedRadioBtn = Make<QRadioButton>(performance, "m_pDSPOptimizedRadioBtn",
                                                         QStringLiteral("DSP OPTIMIZED"), QRect(36, 78, 230, 25));

    QGroupBox* alignment =
        MakeGroup(this, "groupBox_10", QStringLiteral("OUTPUT LATENCY ALIGNMENT"), QRect(21, 501, 281, 151));
    m_Form->m_pMixerDelayCompRadioButton = Make<QRadioButton>(
        alignment, "m_pMixerDelayCompRadioButton", QStringLiteral("ENTIRE MIXER ALIGNED"), QRect(36, 62, 240, 25));
    m_Form->m_pBusDelayCompRadioButton =
        Make<QRadioButton>(alignment, "m_pBusDelayCompRadioButton", QStringLiteral("ALIGN BY MIX BUSS / DELAY GROUP"),
                           QRect(36, 97, 245, 25));
    m_Form->m_pBusDelayCompRadioButton->setFont(QFont(QStringLiteral("Arial"), 8));

    QGroupBox* startup = MakeGroup(this, "groupBox_2", QStringLiteral("MIXER STARTUP"), QRect(368, 91, 281, 111));
    m_Form->m_pLastSessionRadioButton = Make<QRadioButton>(startup, "m_pLastSessionRadioButton",
                                                           QStringLiteral("PREVIOUS SESSION"), QRect(40, 17, 220, 25));
    m_Form->m_pLoadLastStateRadioButton = Make<QRadioButton>(startup, "m_pLoadLastStateRadioButton",
                                                             QStringLiteral("LAST STATE"), QRect(99, 43, 160, 25));
    // This button refines PREVIOUS SESSION instead of competing with it. Left exclusive, checking
    // it would uncheck PREVIOUS SESSION in the same group, and a click could not switch it off
    // again.
    m_Form->m_pLoadLastStateRadioButton->setAutoExclusive(false);
    m_Form->m_pLoadLastStateRadioButton->setFont(QFont(QStringLiteral("Arial"), 8));
    m_Form->m_pLoadNewSessionRadioButton = Make<QRadioButton>(startup, "m_pLoadNewSessionRadioButton",
                                                              QStringLiteral("EMPTY SESSION"), QRect(40, 80, 220, 25));

    QGroupBox* history = MakeGroup(this, "groupBox", QStringLiteral("HISTORY"), QRect(368, 240, 351, 111));
    m_Form->m_pAutoSaveDurationCheckBox = Make<QCheckBox>(history, "m_pAutoSaveDurationCheckBox",
                                                          QStringLiteral("AUTO SAVE EVERY"), QRect(40, 34, 160, 25));
    m_Form->m_pAutoSaveDurationCheckBox->setAutoExclusive(false);
    m_Form->m_pAutoSaveDurationCombo = new QComboBox(history);
    m_Form->m_pAutoSaveDurationCombo->setObjectName(QStringLiteral("m_pAutoSaveDurationCombo"));
    m_Form->m_pAutoSaveDurationCombo->setGeometry(207, 37, 57, 19);
    m_Form->m_pAutoSaveDurationCombo->setFocusPolicy(Qt::ClickFocus);
    // The texts must stay plain whole numbers: RefreshPage finds an entry by its text, and the
    // write paths turn the text back into minutes.
    for (const char* minutes : kMinutes)
        m_Form->m_pAutoSaveDurationCombo->addItem(QString::fromLatin1(minutes));
    Make<QLabel>(history, "m_pAutoSaveMinutesLabel", QStringLiteral("MINUTES"), QRect(270, 34, 70, 25));
    m_Form->m_pAutoSaveSSEditCheckBox = Make<QCheckBox>(history, "m_pAutoSaveSSEditCheckBox",
                                                        QStringLiteral("ON SCENE UPDATE"), QRect(40, 69, 220, 25));
    m_Form->m_pAutoSaveSSEditCheckBox->setAutoExclusive(false);

    QGroupBox* lock = MakeGroup(this, "groupBox_6", QStringLiteral("LOCK"), QRect(369, 410, 311, 81));
    // The rows start under the group's title, not on it.
    m_Form->m_pLockPluginsCheckBox =
        Make<QCheckBox>(lock, "m_pLockPluginsCheckBox", QStringLiteral("PLUGINS"), QRect(39, 24, 105, 25));
    m_Form->m_pLockSurfaceCheckBox =
        Make<QCheckBox>(lock, "m_pLockSurfaceCheckBox", QStringLiteral("SURFACE"), QRect(150, 24, 120, 25));
    m_Form->m_pLockRoutingCheckBox =
        Make<QCheckBox>(lock, "m_pLockRoutingCheckBox", QStringLiteral("ROUTING"), QRect(39, 52, 105, 25));
    m_Form->m_pLockPasswordCheckBox =
        Make<QCheckBox>(lock, "m_pLockPasswordCheckBox", QStringLiteral("PASSWORD"), QRect(150, 52, 120, 25));

    m_Form->m_pVerboseLogCheckBox =
        Make<QCheckBox>(this, "m_pVerboseLogCheckBox", QStringLiteral("ENABLE LOGGING"), QRect(408, 566, 200, 25));
    m_Form->m_pShowMsgChkBox =
        Make<QCheckBox>(this, "m_pShowMsgChkBox", QStringLiteral("SHOW PATCH WARNINGS"), QRect(408, 596, 200, 25));
    m_Form->m_pOpenLogsFolder =
        Make<QPushButton>(this, "m_pOpenLogsFolder", QStringLiteral("LOGS"), QRect(630, 568, 71, 23));

    m_Form->m_pTempoLED = Make<QRadioButton>(this, "m_pTempoLED", QStringLiteral("TEMPO"), QRect(830, 280, 90, 27));
    // Disabled keeps the user from clicking the lamp; the code can still switch it.
    m_Form->m_pTempoLED->setEnabled(false);
    // A lamp, not a choice: it goes off again on its own.
    m_Form->m_pTempoLED->setAutoExclusive(false);
    m_Form->m_pTempoVal = new ZCContinousControl(this);
    m_Form->m_pTempoVal->setObjectName(QStringLiteral("m_pTempoVal"));
    m_Form->m_pTempoVal->setGeometry(850, 330, 73, 19);
    // A line of 13 px sets whole in the field's 19 px within its border.
    QFont tempoFont(QStringLiteral("Arial"));
    tempoFont.setPixelSize(13);
    m_Form->m_pTempoVal->setFont(tempoFont);
    m_Form->m_pTempoVal->setInputMethodHints(Qt::ImhDigitsOnly);
    m_Form->m_pTapTempoBtn = Make<QPushButton>(this, "m_pTapTempoBtn", QStringLiteral("TAP"), QRect(793, 375, 90, 32));
    m_Form->m_pEnableAutoWizardCheckBox = Make<QCheckBox>(
        this, "m_pEnableAutoWizardCheckBox", QStringLiteral("ENABLE AUTO WIZARD"), QRect(793, 566, 181, 25));

    // Each call places its second widget after its first, so the calls form a chain in which every
    // step starts where the last one ended. A new widget has to be linked on both sides. The lock
    // boxes go plugins, routing, surface, password, which is not the order they were made in.
    setTabOrder(m_Form->m_pChannelRadioButtonSml, m_Form->m_pChannelRadioButtonMed);
    setTabOrder(m_Form->m_pChannelRadioButtonMed, m_Form->m_pChannelRadioButtonBig);
    setTabOrder(m_Form->m_pChannelRadioButtonBig, m_Form->m_pMixerDelayCompRadioButton);
    setTabOrder(m_Form->m_pMixerDelayCompRadioButton, m_Form->m_pBusDelayCompRadioButton);
    setTabOrder(m_Form->m_pBusDelayCompRadioButton, m_Form->m_pLockPluginsCheckBox);
    setTabOrder(m_Form->m_pLockPluginsCheckBox, m_Form->m_pLockRoutingCheckBox);
    setTabOrder(m_Form->m_pLockRoutingCheckBox, m_Form->m_pLockSurfaceCheckBox);
    setTabOrder(m_Form->m_pLockSurfaceCheckBox, m_Form->m_pLockPasswordCheckBox);
    setTabOrder(m_Form->m_pLockPasswordCheckBox, m_Form->m_pLastSessionRadioButton);
    setTabOrder(m_Form->m_pLastSessionRadioButton, m_Form->m_pLoadLastStateRadioButton);
    setTabOrder(m_Form->m_pLoadLastStateRadioButton, m_Form->m_pLoadNewSessionRadioButton);
    setTabOrder(m_Form->m_pLoadNewSessionRadioButton, m_Form->m_pAutoSaveDurationCheckBox);
    setTabOrder(m_Form->m_pAutoSaveDurationCheckBox, m_Form->m_pAutoSaveDurationCombo);
    setTabOrder(m_Form->m_pAutoSaveDurationCombo, m_Form->m_pAutoSaveSSEditCheckBox);

    // Stands before the connections, so setting up the range cannot run the tempo slots.
    m_Form->m_pTempoVal->SetRange(kTempoMin, kTempoMax, 1.0, 0);
    m_Form->m_pTempoLED->setStyleSheet(QString::fromLatin1(kLedStyle));
    // Looks through the children that exist at this moment and ties on_<object name>_<signal>
    // slots to them. A widget created or named after this line would stay without its slot.
    QMetaObject::connectSlotsByName(this);
    // One slot serves these four, as it finds the control through the clicked widget. The channel
    // buttons are not connected here.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_Form->m_pLatencyOptimizedRadioBtn),
                                    static_cast<QAbstractButton*>(m_Form->m_pDSPOptimizedRadioBtn),
                                    static_cast<QAbstractButton*>(m_Form->m_pMixerDelayCompRadioButton),
                                    static_cast<QAbstractButton*>(m_Form->m_pBusDelayCompRadioButton)})
        connect(button, &QAbstractButton::clicked, this, &ZCSettingsTab_KQ4LookAndFeel::OnModeButtonClicked);
}

// The number is the button's control index, the last field of its control ID, so changing it makes
// the button stand for another control. For the channel buttons, 0 to 2 also agrees with their
// places in GetConfigButtons.
std::vector<std::pair<int, QAbstractButton*>> ZCSettingsTab_KQ4LookAndFeel::GetMappedButtons() const
{
    return {{0, m_Form->m_pChannelRadioButtonSml},   {1, m_Form->m_pChannelRadioButtonMed},
            {2, m_Form->m_pChannelRadioButtonBig},   {3, m_Form->m_pMixerDelayCompRadioButton},
            {4, m_Form->m_pBusDelayCompRadioButton}, {5, m_Form->m_pLatencyOptimizedRadioBtn},
            {6, m_Form->m_pDSPOptimizedRadioBtn}};
}

// The place in this list is the configuration index CheckCurrentConfig compares with: 0 for 16
// channels, 1 for 32, 2 for 64. A new button has to go in at its index.
std::vector<QAbstractButton*> ZCSettingsTab_KQ4LookAndFeel::GetConfigButtons() const
{
    return {m_Form->m_pChannelRadioButtonSml, m_Form->m_pChannelRadioButtonMed, m_Form->m_pChannelRadioButtonBig};
}

// May be called before or after the form is made. Before, it notes the wish and MakeForm does the
// work; after, the binding is made at once. A second call on a made form changes nothing: each
// insertion is refused and logged.
int ZCSettingsTab_KQ4LookAndFeel::BuildControlMaps()
{
    m_bMapsWanted = true;
    if (m_Form.IsMade())
        MakeControlMaps();
    return 0;
}

// A value of 1.0 checks a button, and its exclusive neighbours go off by themselves, so the update
// has nothing to do for other values.
void ZCSettingsTab_KQ4LookAndFeel::MakeControlMaps()
{
    for (const auto& row : GetMappedButtons())
        InsertInMaps(row.first, row.second, &ZCSettingsTab_Base::SetCheckedWhenOne);
}

// A failed read and a stored 0 look the same to the caller. Where that difference matters, as for
// the logging box, RefreshPage reads the parameter itself and tests the result.
int ZCSettingsTab_KQ4LookAndFeel::ReadValue(ZSMixerParam& param)
{
    if (m_pMainWndInterface == nullptr || m_pMainWndInterface->GetMixerParam(&param) != 0)
        return 0;
    return param.m_Value;
}

// Sends one plain number; the engine's answer is dropped, so a refused write shows at the next
// refresh at the earliest.
void ZCSettingsTab_KQ4LookAndFeel::WriteValue(int type, int value)
{
    ZSMixerParam param(type);
    param.m_Value = value;
    if (m_pMainWndInterface != nullptr)
        m_pMainWndInterface->SetMixerParam(&param);
}

void ZCSettingsTab_KQ4LookAndFeel::WriteSessionLoadOption(int value)
{
    // This parameter travels in the string record, for reading in RefreshPage as for writing here,
    // so WriteValue with its plain record does not fit.
    ZSMixerParamStr param(eMixerParamType_MixerSettingSessionLoadOption);
    param.m_Value = value;
    if (m_pMainWndInterface != nullptr)
        m_pMainWndInterface->SetMixerParam(&param);
}

// Called on each show of the page, and makes the form if this is the first. The blocks are
// independent reads: one that fails does not stop those after it.
int ZCSettingsTab_KQ4LookAndFeel::RefreshPage()
{
    EnsureForm();
    {
        ZSMixerParam param(eMixerParamType_MixerSettingAutoSaveOnSnapShotEdit);
        // setChecked raises no clicked signal, so the clicked slot of this box does not write the
        // value back.
        m_Form->m_pAutoSaveSSEditCheckBox->setChecked(ReadValue(param) != 0);
    }
    {
        ZSMixerParam param(eMixerParamType_MixerSettingAutoSaveInterval);
        // The engine counts in milliseconds: 300000 / 60000 = 5 selects the entry "5". The -1
        // written for no timed save becomes 4294967295, and 71582 minutes match no entry; a failed
        // read gives 0, which matches none either. In both cases the combo box and its check box
        // stay as they are.
        const uint32_t minutes = static_cast<uint32_t>(ReadValue(param)) / 60000u;
        const int index = m_Form->m_pAutoSaveDurationCombo->findText(QString::number(minutes), Qt::MatchFixedString);
        if (index >= 0)
        {
            m_Form->m_pAutoSaveDurationCombo->setCurrentIndex(index);
            m_Form->m_pAutoSaveDurationCheckBox->setChecked(true);
        }
    }
    {
        ZSMixerParamStr param(eMixerParamType_MixerSettingSessionLoadOption);
        // Options 0, 1 and 3 select PREVIOUS SESSION, 3 together with LAST STATE; 2 selects EMPTY
        // SESSION. Option 4 switches LAST STATE off and leaves the other two buttons alone. A
        // failed read arrives as 0 and so shows PREVIOUS SESSION.
        switch (ReadValue(param))
        {
        case 0:
            m_Form->m_pLastSessionRadioButton->setChecked(true);
            break;
        case 1:
            m_Form->m_pLoadLastStateRadioButton->setChecked(false);
            m_Form->m_pLastSessionRadioButton->setChecked(true);
            break;
        case 2:
            m_Form->m_pLoadLastStateRadioButton->setChecked(false);
            m_Form->m_pLoadLastStateRadioButton->setEnabled(false);
            m_Form->m_pLoadNewSessionRadioButton->setChecked(true);
            break;
        case 3:
            m_Form->m_pLastSessionRadioButton->setChecked(true);
            m_Form->m_pLoadLastStateRadioButton->setChecked(true);
            break;
        case 4:
            m_Form->m_pLoadLastStateRadioButton->setChecked(false);
            m_Form->m_pLoadLastStateRadioButton->setEnabled(false);
            break;
        default:
            break;
        }
    }
    RefreshLockBoxes();
    RefreshTempo();
    CheckCurrentConfig();
    {
        ZSMixerParamStr param(eMixerParamType_MixerSettingVerboseLogging);
        // A failed read leaves the box as it stands instead of showing logging as off.
        if (m_pMainWndInterface != nullptr && m_pMainWndInterface->GetMixerParam(&param) == 0)
            m_Form->m_pVerboseLogCheckBox->setChecked(param.m_Value != 0);
    }
    {
        ZSMixerParam param(eMixerParamType_MixerSettingEnableAutoWizard);
        if (m_pMainWndInterface != nullptr && m_pMainWndInterface->GetMixerParam(&param) == 0)
            m_Form->m_pEnableAutoWizardCheckBox->setChecked(param.m_Value != 0);
    }
    // This option is held by the main window, not read as a mixer parameter.
    if (m_pMainWndInterface != nullptr)
        m_Form->m_pShowMsgChkBox->setChecked(m_pMainWndInterface->GetShowMessageInPatchTab());
    return 0;
}

void ZCSettingsTab_KQ4LookAndFeel::RefreshLockBoxes()
{
    // Showing the page only shows the engine's options: a box set here is no user's change, so it
    // neither writes nor asks for the password.
    ZSMixerParamLockOptions options;
    const bool read = m_pMainWndInterface != nullptr && m_pMainWndInterface->GetMixerParam(&options) == 0;
    const std::pair<QCheckBox*, uint8_t> boxes[] = {{m_Form->m_pLockPluginsCheckBox, options.m_LockPlugins},
                                                    {m_Form->m_pLockRoutingCheckBox, options.m_LockRouting},
                                                    {m_Form->m_pLockPasswordCheckBox, options.m_PasswordEnabled},
                                                    {m_Form->m_pLockSurfaceCheckBox, options.m_LockSurface}};
    for (const auto& box : boxes)
    {
        ZCScopedSignalBlock block(box.first);
        // When the options cannot be read, all four boxes are shown unchecked rather than with old
        // values.
        box.first->setChecked(read && box.second != 0);
    }
}

// Makes the channel buttons follow the configuration in use, also when it is none of the three. It
// sets the buttons but does not load anything.
void ZCSettingsTab_KQ4LookAndFeel::CheckCurrentConfig()
{
    const int current = m_pMainWndInterface != nullptr ? m_pMainWndInterface->GetCurrentMixerConfigIndex() : -1;
    const std::vector<QAbstractButton*> buttons = GetConfigButtons();
    // Unchecking one of a group of exclusive buttons needs the group's exclusivity lifted meanwhile.
    for (QAbstractButton* button : buttons)
        button->setAutoExclusive(false);
    // The comparison is made in 16 bits: an index of -1 becomes 65535, matches no button and
    // leaves all three unchecked. An index of 1 checks the 32-channel button.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(static_cast<uint16_t>(current) == static_cast<uint16_t>(i));
    // Exclusivity comes back after the last change. Switched on earlier, it could keep a button
    // checked that should go off.
    for (QAbstractButton* button : buttons)
        button->setAutoExclusive(true);
}

// Passes true, where the path through UpdateViewBySurfaceCInfo passes false to load without
// asking.
void ZCSettingsTab_KQ4LookAndFeel::LoadConfig(int configIndex)
{
    if (m_pMainWndInterface != nullptr)
        m_pMainWndInterface->LoadConfigByType(configIndex, true);
}

void ZCSettingsTab_KQ4LookAndFeel::OnUpdateConfigOptions(bool)
{
    // Before the form the check waits for it; showing the page checks again anyway.
    if (!m_Form.IsMade())
    {
        m_bConfigDue = true;
        return;
    }
    CheckCurrentConfig();
}

// Finds the clicked button through sender(), so it works as a slot only: called directly there is
// no sender, and the event is refused as coming from an unmapped widget. The buttons must have
// been bound by BuildControlMaps.
void ZCSettingsTab_KQ4LookAndFeel::OnModeButtonClicked()
{
    SendSurfaceEventByWidget(qobject_cast<QWidget*>(sender()), 1.0);
}

void ZCSettingsTab_KQ4LookAndFeel::on_m_pLastSessionRadioButton_clicked()
{
    // LAST STATE belongs to this choice and becomes available again after EMPTY SESSION had
    // disabled it.
    m_Form->m_pLoadLastStateRadioButton->setEnabled(true);
    WriteSessionLoadOption(1);
}

// Writes 3 for the previous session with its last state, 1 for the session alone; RefreshPage
// reads the same two numbers back.
void ZCSettingsTab_KQ4LookAndFeel::on_m_pLoadLastStateRadioButton_clicked()
{
    WriteSessionLoadOption(m_Form->m_pLoadLastStateRadioButton->isChecked() ? 3 : 1);
}

void ZCSettingsTab_KQ4LookAndFeel::on_m_pLoadNewSessionRadioButton_clicked()
{
    m_Form->m_pLoadLastStateRadioButton->setEnabled(false);
    // Clearing the button from code raises no clicked signal, so its own slot does not write a 1
    // before the 2 below.
    m_Form->m_pLoadLastStateRadioButton->setChecked(false);
    WriteSessionLoadOption(2);
}

// Auto save counts as on when either way of saving is chosen, by time or on a scene update. Before
// the form exists there are no boxes to ask, and the answer is false.
bool ZCSettingsTab_KQ4LookAndFeel::IsAutoSaveEnabled() const
{
    if (!m_Form.IsMade())
        return false;
    return m_Form->m_pAutoSaveDurationCheckBox->isChecked() || m_Form->m_pAutoSaveSSEditCheckBox->isChecked();
}

// The interval goes out in milliseconds: the entry "5" becomes 300000. With the box unchecked -1
// is written instead, which RefreshPage matches to no entry.
void ZCSettingsTab_KQ4LookAndFeel::WriteAutoSaveInterval()
{
    const bool timed = m_Form->m_pAutoSaveDurationCheckBox->isChecked();
    WriteValue(eMixerParamType_MixerSettingAutoSaveInterval,
               timed ? m_Form->m_pAutoSaveDurationCombo->currentText().toInt() * 60000 : -1);
}

// Writes the general switch first, then the interval. Unchecking this box leaves the switch at 1
// while saving on scene updates is still chosen. The minutes can be changed only while the box is
// checked.
void ZCSettingsTab_KQ4LookAndFeel::on_m_pAutoSaveDurationCheckBox_clicked()
{
    WriteValue(eMixerParamType_MixerSettingAutoSave, IsAutoSaveEnabled() ? 1 : 0);
    m_Form->m_pAutoSaveDurationCombo->setEnabled(m_Form->m_pAutoSaveDurationCheckBox->isChecked());
    WriteAutoSaveInterval();
}

// The signal comes from a choice by the user, not from setCurrentIndex in RefreshPage. While the
// timed save is off nothing is written; WriteAutoSaveInterval takes up the shown minutes when the
// box is checked.
void ZCSettingsTab_KQ4LookAndFeel::on_m_pAutoSaveDurationCombo_activated(int index)
{
    if (m_Form->m_pAutoSaveDurationCheckBox->isChecked())
        WriteValue(eMixerParamType_MixerSettingAutoSaveInterval,
                   m_Form->m_pAutoSaveDurationCombo->itemText(index).toInt() * 60000);
}

// Two parameters change together: the general switch, which also depends on the timed box, and the
// option for scene updates itself.
void ZCSettingsTab_KQ4LookAndFeel::on_m_pAutoSaveSSEditCheckBox_clicked()
{
    WriteValue(eMixerParamType_MixerSettingAutoSave, IsAutoSaveEnabled() ? 1 : 0);
    WriteValue(eMixerParamType_MixerSettingAutoSaveOnSnapShotEdit,
               m_Form->m_pAutoSaveSSEditCheckBox->isChecked() ? 1 : 0);
}

// Listens to the state, not to clicks, so it also runs when RefreshPage changes the box; it then
// passes on the value just read.
void ZCSettingsTab_KQ4LookAndFeel::on_m_pVerboseLogCheckBox_stateChanged(int state)
{
    if (m_pMainWndInterface != nullptr)
        m_pMainWndInterface->SetVerboseLogging(state == Qt::Checked);
}

void ZCSettingsTab_KQ4LookAndFeel::on_m_pEnableAutoWizardCheckBox_stateChanged(int state)
{
    if (m_pMainWndInterface != nullptr)
        m_pMainWndInterface->SetEnableAutoWizard(state == Qt::Checked);
}

// Reacts to clicks alone, so the refresh, which sets this box from the main window's value, does
// not send it back.
void ZCSettingsTab_KQ4LookAndFeel::on_m_pShowMsgChkBox_clicked()
{
    if (m_pMainWndInterface != nullptr)
        m_pMainWndInterface->SetShowMessageInPatchTab(m_Form->m_pShowMsgChkBox->checkState() == Qt::Checked);
}

void ZCSettingsTab_KQ4LookAndFeel::on_m_pOpenLogsFolder_clicked()
{
    tqMixerAppUtils::OpenLogsFolder();
}

// ---- Lock -------------------------------------------------------------------------------------

int ZCSettingsTab_KQ4LookAndFeel::LockOptionsChanged(const QString& newPassword)
{
    // The widgets read below and the message box belong to the GUI thread, so a call from another
    // thread is refused before it touches them.
    if (QThread::currentThread() != thread())
    {
        ZLOG(6, "must be in main thread to call SetMixerParam()");
        return -1;
    }
    if (m_pMainWndInterface == nullptr)
        return -1;
    ZSMixerParamLockOptions options;
    // Reading first fills the record with the engine's current options; the page then replaces the
    // four flags and the password, and whatever else the record holds goes back as it came.
    m_pMainWndInterface->GetMixerParam(&options);
    options.m_LockPlugins = m_Form->m_pLockPluginsCheckBox->isChecked() ? 1 : 0;
    options.m_LockRouting = m_Form->m_pLockRoutingCheckBox->isChecked() ? 1 : 0;
    options.m_LockSurface = m_Form->m_pLockSurfaceCheckBox->isChecked() ? 1 : 0;
    options.m_PasswordEnabled = m_Form->m_pLockPasswordCheckBox->isChecked() ? 1 : 0;
    // Empty keeps the engine's password; only a password the user has just typed travels. The
    // input dialog has already refused one too long for the field.
    QByteArray bytes = newPassword.toUtf8();
    // Clears the whole field, so nothing of the record just read stays behind a shorter new
    // password. The copy below takes at most the field's size less one byte, which keeps a closing
    // zero.
    std::memset(options.m_Password, 0, sizeof options.m_Password);
    std::memcpy(options.m_Password, bytes.constData(),
                std::min<size_t>(static_cast<size_t>(bytes.size()), sizeof options.m_Password - 1));
    // Overwrites this local UTF-8 copy once the record has it; the caller wipes its own string.
    bytes.fill('\0');
    const int result = m_pMainWndInterface->SetMixerParam(&options);
    // The user is told why nothing changed, and the result is still returned.
    if (result == kLockedAnswer)
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("SET LOCK OPTIONS"),
                        QStringLiteral("Unlock console before setting the options"), QMessageBox::Ok);
        box.exec();
    }
    return result;
}

// Runs after a lock box has changed: checks the password where needed, then writes all four boxes.
// False means the change did not go through, and the calling slot then asks for its box to be set
// on again.
bool ZCSettingsTab_KQ4LookAndFeel::AuthenticateAndSetLockSettings(int state)
{
    const bool passwordBox = m_Form->m_pLockPasswordCheckBox->isChecked();
    ZSMixerParamLockOptions options;
    const bool read = m_pMainWndInterface != nullptr && m_pMainWndInterface->GetMixerParam(&options) == 0;
    // The password is asked for when all of this holds: the options were read, the engine has the
    // protection on, the password box is checked and a lock is being taken off. Setting a lock
    // does not ask.
    if (read && options.m_PasswordEnabled != 0 && passwordBox && state == Qt::Unchecked &&
        !tqMixerAppUtils::VerifyLockPassword(*m_pMainWndInterface, this))
        return false;
    if (LockOptionsChanged() == 0)
        return true;
    ZLOG_CAT(4, "MxCOMMON", "Unable to change the state of lock option");
    return false;
}

// The box already shows its new state when this runs, and LockOptionsChanged reads it from there.
// On a refusal the signal goes through the event queue, so the box is set back after this slot has
// returned.
void ZCSettingsTab_KQ4LookAndFeel::on_m_pLockPluginsCheckBox_stateChanged(int state)
{
    if (!AuthenticateAndSetLockSettings(state))
        emit pluginLockOption(true);
}

void ZCSettingsTab_KQ4LookAndFeel::on_m_pLockRoutingCheckBox_stateChanged(int state)
{
    if (!AuthenticateAndSetLockSettings(state))
        emit routingLockOption(true);
}

void ZCSettingsTab_KQ4LookAndFeel::on_m_pLockSurfaceCheckBox_stateChanged(int state)
{
    if (!AuthenticateAndSetLockSettings(state))
        emit surfaceLockOption(true);
}

// Setting a cleared box on raises stateChanged once more. That run comes with the state Checked,
// so it asks for no password and writes the options with the lock on. A box that is already on
// raises nothing.
void ZCSettingsTab_KQ4LookAndFeel::UpdatePluginLockOption(bool on)
{
    m_Form->m_pLockPluginsCheckBox->setChecked(on);
}

void ZCSettingsTab_KQ4LookAndFeel::UpdateSurfaceLockOption(bool on)
{
    m_Form->m_pLockSurfaceCheckBox->setChecked(on);
}

void ZCSettingsTab_KQ4LookAndFeel::UpdateRoutingLockOption(bool on)
{
    m_Form->m_pLockRoutingCheckBox->setChecked(on);
}

// The click has already changed the box, so its state tells what the user wants: checked asks for
// a new password, unchecked asks for the present one. Each refusal just puts the box back, which
// raises no clicked signal and so does not start this slot again.
void ZCSettingsTab_KQ4LookAndFeel::on_m_pLockPasswordCheckBox_clicked()
{
    QString password;
    if (m_Form->m_pLockPasswordCheckBox->isChecked())
    {
        ZCInputDlg dialog(this, nullptr, true);
        // Leaving the dialog without a password switches the box off again, and the common write
        // below then sends the protection as off.
        if (!dialog.GetPassword(password))
            m_Form->m_pLockPasswordCheckBox->setChecked(false);
        else if (password.isEmpty())
        {
            // An empty password would protect nothing: the protection stays off.
            tqMixerAppUtils::ShowErrorMessage(this, EmptyPasswordText());
            m_Form->m_pLockPasswordCheckBox->setChecked(false);
        }
    }
    else if (m_pMainWndInterface != nullptr)
    {
        ZSMixerParamLockOptions options;
        // Returns before the common write, so options that could not be read are not overwritten.
        // The password is still empty here and needs no wiping.
        if (m_pMainWndInterface->GetMixerParam(&options) != 0)
            return;
        // Taking the protection away needs the password the engine holds.
        if (!tqMixerAppUtils::VerifyLockPassword(*m_pMainWndInterface, this))
            m_Form->m_pLockPasswordCheckBox->setChecked(true);
    }
    // One write serves the remaining outcomes, as the box has been settled above. After a failed
    // check it sends the protection as on with an empty password, which keeps the engine's own.
    LockOptionsChanged(password);
    // Wiped after the write, as LockOptionsChanged still needs the text.
    ZCInputDlg::Wipe(password);
}

void ZCSettingsTab_KQ4LookAndFeel::ShowOnScreenKeyboard()
{
    if (m_pMainWndInterface == nullptr)
        return;
    // No value is set: the record goes out as it was constructed.
    ZSMixerParam keyboard(eMixerParamType_OnScreen_Keyboard);
    m_pMainWndInterface->SetMixerParam(&keyboard);
}

QString ZCSettingsTab_KQ4LookAndFeel::EmptyPasswordText()
{
    return QStringLiteral("The lock password cannot be empty. The password protection stays off.");
}

// ---- Tempo ------------------------------------------------------------------------------------

void ZCSettingsTab_KQ4LookAndFeel::RefreshTempo()
{
    // The tempo is a fractional value and has its own record type; ReadValue would return the
    // whole-number field instead. A failed read is shown as 0.
    ZSMixerParamDouble param(eMixerParamType_MixerSettingTempo);
    const bool read = m_pMainWndInterface != nullptr && m_pMainWndInterface->GetMixerParam(&param) == 0;
    OnSetupTempoGUI(read ? param.m_DoubleValue : 0.0);
}

void ZCSettingsTab_KQ4LookAndFeel::OnCurrentSceneChanged(int scene)
{
    // A negative number names no scene, so the shown tempo is kept.
    if (scene >= 0)
        RefreshTempo();
}

// Sends the value as it comes from the field, without rounding. OnTempoValueDragged rounds for the
// display alone: 119.6 reaches the engine as 119.6 and reads "120".
void ZCSettingsTab_KQ4LookAndFeel::on_m_pTempoVal_SelectionChanged(double value)
{
    ZSMixerParamDouble param(eMixerParamType_MixerSettingTempo);
    param.m_DoubleValue = value;
    if (m_pMainWndInterface != nullptr)
        m_pMainWndInterface->SetMixerParam(&param);
}

// Rounds to whole beats for the text: 119.4 reads "119" and 119.5 reads "120". The field's value
// and the engine are not touched here.
void ZCSettingsTab_KQ4LookAndFeel::OnTempoValueDragged(double value)
{
    m_Form->m_pTempoVal->setText(QString::number(std::round(value), 'g', 6));
}

// Shows a tempo that comes from the engine. Before the form is made it is kept for MakeForm, a
// later one replacing an earlier one.
void ZCSettingsTab_KQ4LookAndFeel::OnSetupTempoGUI(double tempo)
{
    if (!m_Form.IsMade())
    {
        m_PendingTempo = tempo;
        return;
    }
    // Compares with the shown text, so a tempo the field already shows does not disturb it. An
    // empty text converts to 0, so a tempo of 0 leaves an empty field empty.
    if (m_Form->m_pTempoVal->text().toDouble() == tempo)
        return;
    // Without the block, a change signal raised by the field would run
    // on_m_pTempoVal_SelectionChanged and write the engine's own tempo back to it.
    ZCScopedSignalBlock block(m_Form->m_pTempoVal);
    m_Form->m_pTempoVal->setText(QString::number(tempo, 'g', 6));
    m_Form->m_pTempoVal->SetValue(tempo);
}

// The state is stored before the test, so a lamp made later starts with the latest one.
void ZCSettingsTab_KQ4LookAndFeel::OnLEDTimerTimeOut(bool on)
{
    m_bTempoLEDOn = on;
    if (!m_Form.IsMade())
        return;
    m_Form->m_pTempoLED->setChecked(on);
}

// Passes the tap on; the page itself measures no time between taps.
void ZCSettingsTab_KQ4LookAndFeel::OnTapTempoPressed()
{
    if (m_pMainWndInterface != nullptr)
        m_pMainWndInterface->TapTempo();
}
