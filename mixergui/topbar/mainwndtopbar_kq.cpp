// The product top bar's toolbar form (see mainwndtopbar_kq.h).
#include "mainwndtopbar_kq.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "uiconstants.h"
#include "zccontinouscontrol.h"
#include "zccustomlabel.h"
#include "zcinlinetextedit.h"
#include "zcqcustompushbutton.h"

namespace {
// Creates the toolbar's controls, gives them their styles and images, and leaves pointers to them
// in the form's members. Layouts stretch MainToolBar over the top bar, but the controls stand in
// it at fixed pixel positions, those of the channel group relative to ChannelFrame. Several
// controls overlap on purpose, and a sibling made later lies above an earlier one, so the order of
// creation and the raise() calls decide what is seen and what gets a click. The texts are set at
// the end by retranslateUi, which needs the widgets to exist.
const QString kImages = QStringLiteral(":/Resources/Images/TopBar/");

QString Image(const char* file)
{
    return QStringLiteral("url(") + kImages + QLatin1String(file) + QLatin1Char(')');
}

// A borderless button drawn by its images, unrepeated: normal, and where given pressed, checked and
// disabled.
QString ButtonStyle(const char* kind, const char* normal, const char* pressed = nullptr, const char* checked = nullptr,
                    const char* disabled = nullptr, const char* position = nullptr)
{
    // The kind is a type selector, which in Qt also matches subclasses: "QPushButton" styles a
    // ZCQCustomPushButton too. Repeat and position stand in the base rule alone; the state rules
    // cascade over it and replace just the image.
    const QString selector = QLatin1String(kind);
    const QString place =
        position ? QStringLiteral(" background-position: ") + QLatin1String(position) + QLatin1Char(';') : QString();
    QString style = selector + QStringLiteral("{border: 0px; background-image: ") + Image(normal) +
                    QStringLiteral("; background-repeat: no-repeat;") + place + QLatin1Char('}');
    // A state without a file gets no rule, so the button keeps its normal image in that state.
    auto state = [&](const char* name, const char* file) {
        if (file)
            style += QLatin1Char(' ') + selector + QLatin1Char(':') + QLatin1String(name) +
                     QStringLiteral("{border: 0px; background-image: ") + Image(file) + QStringLiteral(";}");
    };
    // These rules are equally specific, so the later one wins where two states hold at once:
    // disabled over checked, checked over pressed.
    state("pressed", pressed);
    state("checked", checked);
    state("disabled", disabled);
    return style;
}

// A point size of 0 or less, or a negative weight, leaves the QFont default in place, as
// ArialFont(6) does for the weight.
QFont ArialFont(int pointSize, int weight = -1)
{
    QFont font(QStringLiteral("Arial"));
    if (pointSize > 0)
        font.setPointSize(pointSize);
    if (weight >= 0)
        font.setWeight(weight);
    return font;
}

// Creates a child at a position in its parent's coordinates; the parent owns it and deletes it.
// With fixed set, minimum and maximum are pinned to the given size; otherwise the size is just the
// initial one and can be changed later.
template <typename T>
T* Make(QWidget* parent, const char* name, int x, int y, int w, int h, bool fixed = false)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    if (fixed)
    {
        widget->setMinimumSize(w, h);
        widget->setMaximumSize(w, h);
    }
    return widget;
}
}  // namespace

// Expects a frame that has no layout yet, since the outer layout installs itself on it. Everything
// made here belongs to topBar through its parents, so the member pointers are valid as long as the
// frame lives and must not be deleted separately.
void Ui_MainWndTopBar_KQ::setupUi(QFrame* topBar)
{
    // A frame that already has another name keeps it, and the background rule below, which selects
    // MainWndTopBar_KQ, then does not match it.
    if (topBar->objectName().isEmpty())
        topBar->setObjectName(QStringLiteral("MainWndTopBar_KQ"));
    topBar->resize(1285, 65);
    topBar->setStyleSheet(QStringLiteral("#MainWndTopBar_KQ{background-image: ") + Image("bg_top_bar_KQ.png") +
                          QStringLiteral("; background-color: black; background-repeat: no-repeat;}"));

    // With no margins or spacing in either layout, MainToolBar starts at the top bar's own corner,
    // so positions in the one are positions in the other.
    verticalLayout = new QVBoxLayout(topBar);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(0);
    MainToolBar = new QFrame(topBar);
    MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    MainToolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    MainToolBar->setAutoFillBackground(false);
    MainToolBar->setStyleSheet(QStringLiteral("#MainWndTopLeftUI_KQ{background:none}"));
    // The controls below are not added to this layout; if they were, it would override the
    // positions they are given.
    ButtonPanel = new QHBoxLayout(MainToolBar);
    ButtonPanel->setSpacing(0);
    ButtonPanel->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addWidget(MainToolBar);
    verticalLayout->addLayout(horizontalLayout);

    PresetLabel = Make<ZCCustomLabel>(MainToolBar, "PresetLabel", 167, 4, 108, 29);
    // The label may grow to 114 px: from x 167 it then ends at 281, just short of ClearSoloBtn at
    // 282.
    PresetLabel->setMinimumSize(108, 29);
    PresetLabel->setMaximumSize(114, 29);
    PresetLabel->setFont(ArialFont(10, 50));
    // Light on the dark bar: black would not be read there.
    PresetLabel->setStyleSheet(QStringLiteral("color: rgb(232,232,232);"));
    PresetLabel->setAlignment(Qt::AlignCenter);

    PresetBtn = Make<ZCQCustomPushButton>(MainToolBar, "PresetBtn", 162, 34, 116, 19, true);
    PresetBtn->setStyleSheet(
        ButtonStyle("QPushButton", "preset_arrow.png", "preset_arrow_pushed.png", nullptr, "preset_arrow.png"));
    PresetBtn->setFlat(true);

    // The controls in this frame count from its corner: the name field at 2, 1 stands at 7, 5 in
    // the toolbar.
    ChannelFrame = Make<QFrame>(MainToolBar, "ChannelFrame", 5, 4, 155, 49);
    ChannelFrame->setFrameShape(QFrame::NoFrame);
    ChannelFrame->setLineWidth(0);

    // The name stands inside the frame's border and ends where the navigation buttons begin, so
    // that its text is centred in the part the buttons leave visible. It is tall enough for a line
    // of large type, descenders and all; the buttons below are as much lower.
    // Its font, like the message field's, is the pixel size the top bar gives it right after this
    // form: a field lays its text out again with every font it gets, and each size is set up anew.
    ChnDisplayTextCtrl = Make<ZCInLineTextEdit>(ChannelFrame, "ChnDisplayTextCtrl", 2, 1, 151, 23, true);
    ChnDisplayTextCtrl->setStyleSheet(QStringLiteral("QLineEdit{color: rgb(0, 0, 0); background-image: ") +
                                      Image("gloss_topbar.png") +
                                      QStringLiteral("; border: 0px; border-top-left-radius: 5px; "
                                                     "border-top-right-radius: 5px;}"));
    ChnDisplayTextCtrl->setAlignment(Qt::AlignCenter);

    PrevBtn = Make<ZCQCustomPushButton>(ChannelFrame, "PrevBtn", 1, 24, 30, 23, true);
    PrevBtn->setStyleSheet(ButtonStyle("QPushButton", "prev_off.png", "prev_pushed.png", nullptr, nullptr, "center"));
    NextBtn = Make<ZCQCustomPushButton>(ChannelFrame, "NextBtn", 124, 24, 30, 23, true);
    NextBtn->setStyleSheet(ButtonStyle("QPushButton", "next_off.png", "next_pushed.png", nullptr, nullptr, "center"));
    // Runs from x 24 to 128 and so overlaps PrevBtn, which ends at 31, by 7 px and NextBtn, which
    // begins at 124, by 4 px.
    ChnMenuBtn = Make<QToolButton>(ChannelFrame, "ChnMenuBtn", 24, 24, 104, 23, true);
    ChnMenuBtn->setStyleSheet(QStringLiteral("QToolButton{border: 0px; background-color: transparent; "
                                             "background-image: ") +
                              Image("channel_menu_arrow.png") +
                              QStringLiteral("; background-repeat: no-repeat; background-position: center;} "
                                             "QToolButton:pressed{border: 0px; background-image: ") +
                              Image("channel_menu_arrow_pushed.png") + QStringLiteral(";}"));
    // The menu button runs under the edges of the step buttons beside it; the step buttons lie on
    // top, so a click lands on the button whose face is drawn there.
    PrevBtn->raise();
    NextBtn->raise();
    // Made after the raise() calls, so it lies above the menu button and above the last 4 px of
    // PrevBtn.
    SafeLabel = Make<QLabel>(ChannelFrame, "SafeLabel", 27, 36, 30, 10);
    SafeLabel->setStyleSheet(QStringLiteral("QLabel{background-image: ") + Image("channel_safe.png") +
                             QStringLiteral("; background-repeat: no-repeat; background-position: center;}"));

    ClearSoloBtn = Make<ZCQCustomPushButton>(MainToolBar, "ClearSoloBtn", 282, 1, 50, 30, true);
    ClearSoloBtn->setStyleSheet(ButtonStyle("QPushButton", "clear_solo.png", nullptr, "clear_solo_on.png"));
    // The "on" image belongs to the checked state, which a button can only enter when it is
    // checkable.
    ClearSoloBtn->setCheckable(true);
    ShowCueBtn = Make<ZCQCustomPushButton>(MainToolBar, "ShowCueBtn", 282, 31, 50, 26);
    ShowCueBtn->setStyleSheet(ButtonStyle("QPushButton", "cogwheel.png", "cogwheel_pushed.png"));
    TalkBackBtn = Make<ZCQCustomPushButton>(MainToolBar, "TalkBackBtn", 333, 1, 50, 30, true);
    TalkBackBtn->setStyleSheet(ButtonStyle("QPushButton", "talk.png", "talk_pushed.png"));
    TalkBackBtn->setCheckable(false);
    ShowTalkBackBtn = Make<ZCQCustomPushButton>(MainToolBar, "ShowTalkBackBtn", 333, 31, 50, 26);
    ShowTalkBackBtn->setStyleSheet(ButtonStyle("QPushButton", "cogwheel.png", "cogwheel_pushed.png"));

    TempoButton = Make<QPushButton>(MainToolBar, "TempoButton", 385, 1, 50, 56);
    TempoButton->setStyleSheet(ButtonStyle("QPushButton", "tap.png", "tap_pushed.png"));
    TempoButton->setCheckable(false);
    // A button used as a picture behind the tempo value. It is disabled below, and naming the same
    // image for that state keeps its look.
    BPMValueBG = Make<QPushButton>(MainToolBar, "BPMValueBG", 385, 1, 50, 20);
    BPMValueBG->setStyleSheet(ButtonStyle("QPushButton", "tap_bpm.png", "tap_bpm.png", nullptr, "tap_bpm.png"));
    BPMValueBG->setEnabled(false);
    BPMValueBG->setFlat(false);
    TempoValue = Make<ZCContinousControl>(MainToolBar, "TempoValue", 390, 4, 40, 17);
    TempoValue->setFont(ArialFont(8, 50));
    TempoValue->setStyleSheet(
        QStringLiteral("QLineEdit{background: transparent; color: rgb(180,180,180); border: 0px;}"));
    // This is a hint to input methods such as on-screen keyboards; it does not reject other
    // characters typed on a keyboard.
    TempoValue->setInputMethodHints(Qt::ImhDigitsOnly);
    TempoValue->setAlignment(Qt::AlignCenter);
    TempoValue->setReadOnly(false);
    m_pTempoLED = Make<QRadioButton>(MainToolBar, "m_pTempoLED", 385, 1, 50, 56);
    m_pTempoLED->setEnabled(false);
    m_pTempoLED->setMouseTracking(false);
    m_pTempoLED->setAutoFillBackground(false);
    // The picture and the LED lie over the tap button; the pointer goes through them to it.
    BPMValueBG->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The LED also covers TempoValue, which was made before it; without this attribute a click on
    // the number would not reach it.
    m_pTempoLED->setAttribute(Qt::WA_TransparentForMouseEvents);

    FullScreenBtn = Make<QPushButton>(MainToolBar, "FullScreenBtn", 1199, 29, 36, 23);
    FullScreenBtn->setStyleSheet(ButtonStyle("QPushButton", "full_screen.png", nullptr, "full_screen_pushed.png"));
    FullScreenBtn->setCheckable(true);
    LockBtn = Make<QPushButton>(MainToolBar, "LockBtn", 1160, 29, 36, 23);
    LockBtn->setStyleSheet(ButtonStyle("QPushButton", "unlock.png", nullptr, "locked.png"));
    LockBtn->setCheckable(true);

    // A slider used as a marker: the groove is transparent, so just the 2 px wide handle shows,
    // and being disabled it cannot be dragged.
    PeakCPUUsage = Make<QSlider>(MainToolBar, "PeakCPUUsage", 885, 34, 66, 10);
    PeakCPUUsage->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal {background-color: transparent; } QSlider::handle:horizontal {background: "
        "rgba(255, 188, 0, 255); height: 15px; width: 2px; }"));
    PeakCPUUsage->setEnabled(false);
    PeakCPUUsage->setOrientation(Qt::Horizontal);

    ErrorMsgTextCtrl = Make<QLineEdit>(MainToolBar, "ErrorMsgTextCtrl", 960, 30, 185, 17);
    ErrorMsgTextCtrl->setStyleSheet(QStringLiteral("QLineEdit{background: transparent; color: rgb(255, 255, 255);}"));
    ErrorMsgTextCtrl->setFrame(false);
    ErrorMsgTextCtrl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ErrorMsgTextCtrl->setReadOnly(true);
    ErrorMsgTextCtrl->setContextMenuPolicy(Qt::NoContextMenu);

    SceneLabel = Make<ZCCustomLabel>(MainToolBar, "SceneLabel", 857, 11, 185, 15);
    SceneLabel->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));

    // A button used as a lamp: red unchecked, green checked. Disabled, it ignores clicks, but code
    // can still switch it with setChecked. Its pictures are border images, which are scaled to the
    // button, unlike the background images of the others.
    m_pVNSStatus = Make<QPushButton>(MainToolBar, "m_pVNSStatus", 856, 28, 28, 19);
    m_pVNSStatus->setStyleSheet(QStringLiteral("QPushButton{border: 0px; border-image: ") + Image("tvn_red_KQ.png") +
                                QStringLiteral(";} QPushButton:pressed, QPushButton:checked{border-image: ") +
                                Image("tvn_green_KQ.png") + QStringLiteral("; padding-left: 2px; padding-top: 2px;}"));
    m_pVNSStatus->setEnabled(false);
    m_pVNSStatus->setCheckable(true);

    CPUUsage = Make<QProgressBar>(MainToolBar, "CPUUsage", 887, 34, 66, 10);
    CPUUsage->setStyleSheet(UIConst::kStylePlainProgressBar);
    CPUUsage->setValue(0);
    CPUUsage->setTextVisible(false);

    // Has the same rectangle as CPUUsage and is made after it, so the text stands over the bar,
    // whose own text is switched off.
    DSPText = Make<QLabel>(MainToolBar, "DSPText", 887, 34, 66, 10);
    DSPText->setFont(ArialFont(6));
    DSPText->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    DSPText->setAlignment(Qt::AlignCenter);

    // Begins at x 1033, 9 px before SceneLabel ends at 1042; made later, it lies on top there and
    // gets the clicks.
    SceneMenuBtn = Make<QPushButton>(MainToolBar, "SceneMenuBtn", 1033, 8, 32, 20);
    SceneMenuBtn->setStyleSheet(ButtonStyle("QPushButton", "scene_menu.png", "scene_menu_pushed.png"));
    AboutBtn = Make<QToolButton>(MainToolBar, "AboutBtn", 1240, 30, 33, 20);
    AboutBtn->setStyleSheet(ButtonStyle("QToolButton", "about.png", "about_pushed.png"));

    MTCLabel = Make<QLabel>(MainToolBar, "MTCLabel", 1066, 11, 81, 15);
    MTCLabel->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    MTCLabel->setLayoutDirection(Qt::RightToLeft);
    MTCLabel->setAlignment(Qt::AlignCenter);

    // Comes last because it writes to widgets made above.
    retranslateUi(topBar);
}

// Can be called again after a change of language. Each call also puts the constant text back on
// PresetLabel, replacing whatever was shown there; that text does not pass through translate()
// here, unlike the window title.
void Ui_MainWndTopBar_KQ::retranslateUi(QFrame*)
{
    MainToolBar->setWindowTitle(QCoreApplication::translate("MainWndTopBar_KQ", "Toolbar"));
    PresetLabel->setText(UIConst::kStrPreset);
}
