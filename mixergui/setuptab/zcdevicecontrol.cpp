// The device tile: its form, its looks by tile type and state, identify blinking and the texts.
#include "zcdevicecontrol.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHideEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "uiconstants.h"
#include "zccustomlabel.h"
#include "zcdevicestatus.h"
#include "zcinlinetextedit.h"
#include "zcmeterwithpeak.h"
#include "zcqcustompushbutton.h"
#include "zcstylesheet.h"
#include "zcutf8text.h"
#include "zcwholecharacterlimit.h"
#include "zsmixerparamvnmonitoring.h"

namespace {

// The family by its own property: in the shorthand "font: Arial bold" the family would be read as
// "bold" and the texts fall back to the system's default family.
const char* const kTileStyle = "QLabel { background: none; font-family: Arial; font-size:11px;}\n"
                               "ZCInLineTextEdit{ border: 0px; background : none; font-family: Arial; font-size:11px;}";

// The header picture hangs on the frame's dynamic "device" property, so the five values here must
// match the texts RefreshHeaderBackground sets. A value without a rule here would leave the header
// without a picture.
const char* const kHeaderStyle =
    "QFrame#m_pHeaderFrame[device=\"empty\"]{border-image: url(:/Resources/Images/device_menu_empty.png);}\n"
    "QFrame#m_pHeaderFrame[device=\"bank_a\"]{border-image: url(:/Resources/Images/device_menu_rack_a.png);}\n"
    "QFrame#m_pHeaderFrame[device=\"bank_b\"]{border-image: url(:/Resources/Images/device_menu_rack_b.png);}\n"
    "QFrame#m_pHeaderFrame[device=\"servers\"]{border-image: url(:/Resources/Images/device_menu_servers.png);}\n"
    "QFrame#m_pHeaderFrame[device=\"controls\"]{border-image: url(:/Resources/Images/device_menu_controls.png);}\n"
    "QFrame#m_pHeaderFrame{color: white;}\n"
    "QLabel{border: none; background: none; color: #acacac;}";

// The "style" values are those UpdateFirmwareButton and SetFirmwareForceEnable set. The plain rule
// names no picture, so the button stays bare until one of the two has run.
const char* const kFirmwareStyle =
    "QToolButton{border: none;}\n"
    "QToolButton[style=\"error\"]{border-image: url(:/Resources/Images/fw_error.png);}\n"
    "QToolButton[style=\"off\"]{border-image: url(:/Resources/Images/fw_off.png);}\n"
    "QToolButton[style=\"disable\"]{border-image: url(:/Resources/Images/fw_dis.png);}\n"
    "QToolButton[style=\"on\"]{border-image: url(:/Resources/Images/fw_on.png);}\n"
    "QToolButton[style=\"force_enable\"]{border-image: url(:/Resources/Images/fw_force_enable.png);}";

// The first rule already names the "off" picture, so the button looks right before its "style"
// property is set for the first time.
const char* const kIdentifyStyle =
    "QToolButton{border: none; border-image: url(:/Resources/Images/vn_dev_id_off.png);}\n"
    "QToolButton[style=\"off\"]{border-image: url(:/Resources/Images/vn_dev_id_off.png);}\n"
    "QToolButton[style=\"on\"]{border-image: url(:/Resources/Images/vn_dev_id_on.png);}";

// The ":disabled" rules are the more specific ones, so a disabled button shows the disabled
// picture whichever way "sharing" stands.
const char* const kSharingStyle =
    "QToolButton{border: none; border-image: url(:/Resources/Images/sharing_off.png);}\n"
    "QToolButton[sharing=\"false\"]{border-image: url(:/Resources/Images/sharing_off.png);}\n"
    "QToolButton[sharing=\"true\"]{border-image: url(:/Resources/Images/sharing_on.png);}\n"
    "QToolButton[sharing=\"false\"]:disabled{border-image: url(:/Resources/Images/sharing_dis.png);}\n"
    "QToolButton[sharing=\"true\"]:disabled{border-image: url(:/Resources/Images/sharing_dis.png);}";

const char* const kSettingsStyle =
    "QToolButton{border: none; border-image: url(:/Resources/Images/settings_off.png);}\n"
    "QToolButton:pressed{border-image: url(:/Resources/Images/settings_on.png);}\n"
    "QToolButton:disabled{border-image: url(:/Resources/Images/settings_dis.png);}";

// The two header buttons paint nothing of their own: they are click areas over the right end of
// the header picture.
const char* const kButtonFlatStyle = "border:none;\nborder-image:none;\nimage:none;";
// The look of a tile without a device, and of the temperature line while there is no reading.
const char* const kGrayStatusStyle = "color: #a2a7ad; border: 0px;";
// The temperature keeps its 10 px over the tile's 11 px label font.
const char* const kTemperatureSize = "font-size: 10px;";
const char* const kLabelNoBorder = "border-color: rgba(255, 255, 255, 0);";

// The status word is shrunk to fit its label down to this size; below it would not be readable.
constexpr int kSmallestStatusPixels = 8;
// The status word's label: the device area's width, or up to the processor meters beside it.
const QRect kStatusRect(4, 0, 115, 17);
// The processor meters: two groups of four bars (each 3 px, 6 px apart) at the device area's right
// edge, within it, over their area.
constexpr int kMeterAreaLeft = 97;
// 97 + 23 = 120, the width of the device area, so the meters end at its right edge.
constexpr int kMetersWidth = 23;
// The area spans both groups that EnsureMeters places: the first runs from y 5 to 35, the second
// from 50 to 80, which is 5 + 75.
const QRect kMeterAreaRect(kMeterAreaLeft, 5, kMetersWidth, 75);
// The header: the number's label from its left edge, the name edit up to the overlay button.
constexpr int kIndexLeft = 4;
// With the form's width the name edit starts at 4 + 16 + 1 = 21, where BuildForm puts it. FitIndex
// repeats this sum for wider numbers.
constexpr int kIndexWidth = 16;
// The name edit ends here, one pixel short of the header button at 97. A start at 21 leaves it 96
// - 21 = 75 px.
constexpr int kNameRight = 96;

// Milliseconds since the first call, from one timer shared by the tiles. Being monotonic, it is
// not disturbed when the system time is set, which would upset the comparison of clicks.
int64_t MonotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// The parent owns the button, so nobody else deletes it. The object name is set before the sheet
// because sheets may select by it.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QRect& geometry, const char* style)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setStyleSheet(QString::fromLatin1(style));
    return button;
}

// An empty style leaves the label without a sheet of its own, so that it takes its look from the
// tile's sheet alone.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& style)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

}  // namespace

// The timer and the connections from the tile to itself are made here and not in
// FinishConstruction, because RebuildForm runs that method again. Made there, each rebuild would
// double them, and one refreshHeader would restyle the header several times.
ZCDeviceControl::ZCDeviceControl(QWidget* parent, int tileType, int slotIndex, int bank)
    : QFrame(parent),
      m_TileType(tileType),
      m_SlotIndex(slotIndex),
      m_Bank(bank)
{
    m_pIdentifyTimer = new QTimer(this);
    // Single shot: the timeout handler starts the timer again while the device identifies, so the
    // blinking ends by itself once the state is off.
    m_pIdentifyTimer->setSingleShot(true);
    m_Clock = &MonotonicMs;
    // Counting from now gives the first click a defined reference; a click within one double-click
    // interval of construction is dropped as a repeat.
    m_LastIdentifyClick = m_Clock();
    connect(m_pIdentifyTimer, &QTimer::timeout, this, &ZCDeviceControl::OnIdentifyBtnTimeOut);
    // Sender and receiver are the same object, so these calls are direct: when an emit returns,
    // the header or the buttons are already refreshed.
    connect(this, &ZCDeviceControl::refreshHeader, this, &ZCDeviceControl::RefreshHeaderBackground);
    connect(this, &ZCDeviceControl::refreshButtons, this, &ZCDeviceControl::RefreshButtonStateAsPerDeviceType);
    FinishConstruction();
}

ZCDeviceControl::~ZCDeviceControl() = default;

void ZCDeviceControl::SetClock(ClockFunc clock)
{
    // An empty function brings back the built-in clock, so m_Clock can be called without a check
    // elsewhere.
    m_Clock = clock ? std::move(clock) : ClockFunc(&MonotonicMs);
    // Times of two clocks cannot be compared. Without a new reference, a clock that starts lower
    // would make the clicks look too early and drop them.
    m_LastIdentifyClick = m_Clock();
}

// Builds the widgets and puts them in the state of an empty tile. It serves both the constructor
// and RebuildForm, so whatever must be true of a fresh form belongs here.
void ZCDeviceControl::FinishConstruction()
{
    // Named before the form is built, so the form keeps this name rather than its own.
    setObjectName(QStringLiteral("SystemInventoryDeviceContorl"));
    BuildForm();
    m_pDeviceControlFrame->setParent(this);
    m_pDeviceControlFrame->hide();
    // Shown within its hidden parent, the sync text appears together with the device area and
    // needs no call of its own.
    m_pDeviceSyncStatusText->show();
    // The sync message in the status words' alert red.
    m_pDeviceSyncStatusText->setStyleSheet(tqMixerAppUtils::kStyleStatusRed);
    // Whole characters, within what the console keeps of a device's name.
    LimitToWholeCharacters(m_pDeviceName, kMaxNameLength, kMaxNameBytes);
    m_pDeviceName->SetShorteningEnabled(true);
    m_pDeviceName->setContextMenuPolicy(Qt::NoContextMenu);
    // The two header buttons lie on the same rectangle and one of them shows at a time: the
    // overlay button on a tile in use, the assign button on an empty one. SetAssigned and
    // ClearDevice swap them. Visibility and enabled state change together, so the hidden one takes
    // no input.
    m_pOverlayedBtns->hide();
    m_pOverlayedBtns->setEnabled(false);
    m_pAssignBtn->show();
    m_pAssignBtn->setEnabled(true);
    // The status label was made without a sheet; this call gives it the starting style and its
    // font size.
    FitStatusText();

    // These connections belong to the widgets just built. Deleting a widget drops its connections,
    // so after a rebuild each button is again connected once.
    connect(m_pOverlayedBtns, &QPushButton::clicked, this, &ZCDeviceControl::OnUpdateRemoveDeviceBtnClicked);
    connect(m_pAssignBtn, &QPushButton::clicked, this, &ZCDeviceControl::OnAddDeviceBtnClicked);
    connect(m_pDeviceName, &ZCInLineTextEdit::textEditCompleted, this, &ZCDeviceControl::OnDeviceNameEditingFinished);
    connect(m_pDeviceSyncStatusText, &ZCQCustomPushButton::doubleClicked, this,
            &ZCDeviceControl::OnDeviceImageDBClicked);
    // The sync text lies over the whole device area and takes its context-menu request: a
    // right-click on the picture opens the tile's menu as one on the header does.
    connect(m_pDeviceSyncStatusText, &ZCQCustomPushButton::ctrlKeyLeftClick, this, &ZCDeviceControl::RequestDeviceMenu);
    connect(m_pSettingBtn, &QToolButton::clicked, this, &ZCDeviceControl::OnSettingsBtnClicked);
    connect(m_pIdentifyBtn, &QToolButton::clicked, this, &ZCDeviceControl::OnIdentifyBtnClicked);
    connect(m_pFWUpdateBtn, &QToolButton::clicked, this, &ZCDeviceControl::OnFWBtnClicked);
    connect(m_pSharingBtn, &QToolButton::clicked, this, &ZCDeviceControl::OnSharingBtnClicked);
}

// The tile is three bands in a width of 120: the header from y 0 to 23, the device area from 24 to
// 108, and the button row from 109 to 129. A change to one height has to be carried through to the
// bands below.
void ZCDeviceControl::BuildForm()
{
    setWindowTitle(QStringLiteral("Frame"));
    resize(128, 135);
    setMinimumSize(120, 130);
    setMaximumWidth(128);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(4);
    setSizePolicy(policy);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QString::fromLatin1(kTileStyle));

    m_pBackGroundWidget = new QWidget(this);
    m_pBackGroundWidget->setObjectName(QStringLiteral("m_pBackGroundWidget"));
    // The backdrop covers the tile, at whatever size the page gives it (resizeEvent).
    m_pBackGroundWidget->setGeometry(rect());
    m_pBackGroundWidget->setStyleSheet(
        QStringLiteral("QWidget[device = \"assign\"]\n{\n\tbackground-image:none;\n}\nQWidget[device = "
                       "\"unassign\"]\n{\n\tbackground-image:none;\n}\n"));

    m_pHeaderFrame = new QFrame(this);
    m_pHeaderFrame->setObjectName(QStringLiteral("m_pHeaderFrame"));
    m_pHeaderFrame->setGeometry(0, 0, 120, 23);
    m_pHeaderFrame->setFrameShape(QFrame::StyledPanel);
    m_pHeaderFrame->setFrameShadow(QFrame::Raised);
    m_pHeaderFrame->setFocusPolicy(Qt::StrongFocus);
    m_pHeaderFrame->setStyleSheet(QString::fromLatin1(kHeaderStyle));
    // Set directly, without SetStyleProperty: the frame has not been polished yet, so its first
    // polish picks up the value.
    m_pHeaderFrame->setProperty("device", QStringLiteral("empty"));

    m_pDeviceName = new ZCInLineTextEdit(m_pHeaderFrame);
    m_pDeviceName->setObjectName(QStringLiteral("m_pDevice_Name"));
    m_pDeviceName->setGeometry(21, 0, 75, 23);
    m_pDeviceName->setMinimumSize(71, 20);
    m_pDeviceName->setFocusPolicy(Qt::StrongFocus);
    m_pDeviceName->setStyleSheet(QStringLiteral("background:transparent;\nBorder:0px;\ncolor:white;"));

    m_pOverlayedBtns = new QPushButton(m_pHeaderFrame);
    m_pOverlayedBtns->setObjectName(QStringLiteral("m_pOverlayedBtns"));
    m_pOverlayedBtns->setGeometry(97, 0, 23, 23);
    m_pOverlayedBtns->setStyleSheet(QString::fromLatin1(kButtonFlatStyle));

    m_pIndex = MakeLabel(m_pHeaderFrame, "Index", QRect(4, 0, 16, 23), QStringLiteral("color: rgb(255, 255, 255);"));
    m_pIndex->setText(QStringLiteral("TextLabel"));

    m_pDeviceControlFrame = new QFrame(this);
    m_pDeviceControlFrame->setObjectName(QStringLiteral("m_pDeviceControlFrame"));
    m_pDeviceControlFrame->setGeometry(0, 24, 120, 84);
    m_pDeviceControlFrame->setFrameShape(QFrame::StyledPanel);
    m_pDeviceControlFrame->setFrameShadow(QFrame::Raised);
    m_pDeviceControlFrame->setFocusPolicy(Qt::StrongFocus);
    m_pDeviceControlFrame->setStyleSheet(
        QStringLiteral("QFrame#m_pDeviceControlFrame\n{\n\tborder-image: url(:/Resources/Images/device_bg.png);\t\n}"));

    m_pDeviceImageFrame = new ZCCustomLabel(m_pDeviceControlFrame);
    m_pDeviceImageFrame->setObjectName(QStringLiteral("m_pDeviceImageFrame"));
    // Three pixels short of the form's 44, so the server's two-line temperature fits under it.
    m_pDeviceImageFrame->setGeometry(22, 17, 75, 41);
    m_pDeviceImageFrame->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255,0);\nborder-image: "
                                                      "url(:/Resources/Images/vn_device_image_full_tvn.png);\n"));

    m_pFocusFrame = new ZCCustomLabel(m_pDeviceControlFrame);
    m_pFocusFrame->setObjectName(QStringLiteral("m_pFocusFrame"));
    m_pFocusFrame->setGeometry(0, 0, 0, 0);
    m_pFocusFrame->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255,0);\nborder-image:none;\n"));

    // Covers the whole device area and therefore takes the mouse for everything under it, even
    // while its text is empty. The double click on the picture is connected to this widget for
    // that reason.
    m_pDeviceSyncStatusText = new ZCQCustomPushButton(m_pDeviceControlFrame);
    m_pDeviceSyncStatusText->setObjectName(QStringLiteral("m_pDeviceSyncStatusText"));
    m_pDeviceSyncStatusText->setGeometry(0, 0, 120, 84);
    m_pDeviceSyncStatusText->setFlat(true);

    // The status word runs the whole width of the device area above the picture, so words such as
    // "ON - VNP MODE" fit; it never wraps onto the picture.
    m_pStatusLabel = MakeLabel(m_pDeviceControlFrame, "m_pStatusLabel", kStatusRect, QString());
    // The style is kept apart from the label, because FitStatusText joins it with the font size
    // that fits and writes the sheet as a whole.
    m_StatusStyle = QString::fromLatin1(kLabelNoBorder);
    m_pStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pStatusLabel->setWordWrap(false);

    // The clock runs from x 15 to 105 and the role from 105 to 120, on one line. A server's
    // temperature reaches down over the same line, which is why ShowStatusLabels hides either
    // label when its text is empty.
    m_pClockLabel = MakeLabel(m_pDeviceControlFrame, "m_pClockLabel", QRect(15, 67, 90, 17),
                              QStringLiteral("border-color: rgba(255, 255, 255, 0);\nmargin: 5px;"));
    m_pClockLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_pRoleLabel = MakeLabel(m_pDeviceControlFrame, "m_pDeviceRoleLabel", QRect(105, 67, 15, 17),
                             QString::fromLatin1(kLabelNoBorder));
    QFont roleFont;
    roleFont.setFamily(QStringLiteral("Arial"));
    // On Qt 5's weight scale 50 is the normal weight.
    roleFont.setWeight(50);
    roleFont.setItalic(false);
    m_pRoleLabel->setFont(roleFont);

    // The processor meters wait for a reading (EnsureMeters): only a server has one.
    m_pMeters1To4 = nullptr;
    // Both pointers must be cleared on a rebuild too: the old meters went with the device frame
    // that owned them, and EnsureMeters would take a leftover pointer for meters that still exist.
    m_pMeters5To8 = nullptr;

    // From under the picture down to the frame's bottom: both lines of the Celsius and Fahrenheit
    // reading fit in the reading's own 10 px (the tile's 11 px would cut the second line).
    m_pTemp = MakeLabel(m_pDeviceControlFrame, "m_pTemp", QRect(15, 58, 80, 26), QString());
    // Shown with the first reading (a server's): elsewhere the clock has that line.
    m_pTemp->hide();
    m_pDeviceColor = new QWidget(m_pDeviceControlFrame);
    m_pDeviceColor->setObjectName(QStringLiteral("m_pDeviceColor"));
    m_pDeviceColor->setGeometry(0, 0, 1, 1);
    m_pDeviceColor->setStyleSheet(QStringLiteral("background-image:none;"));
    m_pMeterArea = MakeLabel(m_pDeviceControlFrame, "m_pMeterArea", kMeterAreaRect, QString());

    // The four buttons are 29 px wide with 1 px between them: settings at 1, sharing at 31,
    // identify at 61 and firmware at 91, which ends at 120.
    m_pFWUpdateBtn = MakeToolButton(this, "m_pFWUpdateBtn", QRect(91, 109, 29, 20), kFirmwareStyle);
    m_pIdentifyBtn = MakeToolButton(this, "m_pIdentifyBtn", QRect(61, 109, 29, 20), kIdentifyStyle);
    m_pSettingBtn = MakeToolButton(this, "m_pSettingBtn", QRect(1, 109, 29, 20), kSettingsStyle);
    m_pSharingBtn = MakeToolButton(this, "m_pSharingBtn", QRect(31, 109, 29, 20), kSharingStyle);
    m_pSharingBtn->setProperty("sharing", false);

    // A child of the tile, not of the header. As the header sits at (0, 0), the rectangle still
    // matches the overlay button's, and the raise below puts it on top of the header.
    m_pAssignBtn = new QPushButton(this);
    m_pAssignBtn->setObjectName(QStringLiteral("m_pAssignBtn"));
    m_pAssignBtn->setGeometry(97, 0, 23, 23);
    m_pAssignBtn->setStyleSheet(QString::fromLatin1(kButtonFlatStyle));

    // Stacking, bottom to top, as the form orders its children.
    m_pBackGroundWidget->lower();
    // Each raise puts its widget above those raised before, so the order of this list is the
    // stacking order and the assign button ends on top.
    for (QWidget* w : {static_cast<QWidget*>(m_pHeaderFrame), static_cast<QWidget*>(m_pDeviceControlFrame),
                       static_cast<QWidget*>(m_pFWUpdateBtn), static_cast<QWidget*>(m_pIdentifyBtn),
                       static_cast<QWidget*>(m_pSettingBtn), static_cast<QWidget*>(m_pSharingBtn),
                       static_cast<QWidget*>(m_pAssignBtn)})
        w->raise();
    // Within the device area the texts lie over the picture and the sync text over everything.
    m_pDeviceSyncStatusText->raise();

    // Each call links a pair, so the chain holds only if one call's second widget is the next
    // call's first.
    setTabOrder(m_pDeviceName, m_pOverlayedBtns);
    setTabOrder(m_pOverlayedBtns, m_pIdentifyBtn);
    setTabOrder(m_pIdentifyBtn, m_pDeviceControlFrame);
    setTabOrder(m_pDeviceControlFrame, m_pFWUpdateBtn);
    setTabOrder(m_pFWUpdateBtn, m_pHeaderFrame);
    setTabOrder(m_pHeaderFrame, m_pDeviceSyncStatusText);
}

// Deleting these eight takes their children along, among them the name edit, the labels and the
// meters. Pointers a caller got from GetNameEdit are invalid afterwards. The new form starts with
// the looks of an empty tile, while members such as m_bAssigned and the MAC address keep their
// values.
void ZCDeviceControl::RebuildForm()
{
    // The second form replaces the first: nothing of the old one stays behind the new widgets.
    for (QWidget* w : {static_cast<QWidget*>(m_pBackGroundWidget), static_cast<QWidget*>(m_pHeaderFrame),
                       static_cast<QWidget*>(m_pDeviceControlFrame), static_cast<QWidget*>(m_pFWUpdateBtn),
                       static_cast<QWidget*>(m_pIdentifyBtn), static_cast<QWidget*>(m_pSettingBtn),
                       static_cast<QWidget*>(m_pSharingBtn), static_cast<QWidget*>(m_pAssignBtn)})
        delete w;
    // The new form sizes the tile before it makes its backdrop, and a resize places the backdrop.
    m_pBackGroundWidget = nullptr;
    FinishConstruction();
}

// Sets a dynamic property that a style sheet selects by, and makes the change visible.
void ZCDeviceControl::SetStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    // The same value restyles nothing: a refresh of an unchanged tile polishes nothing again.
    if (!widget || widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    // Qt does not evaluate property selectors again when a property changes. Taking the style off
    // and putting it on again does; without it the old picture would stay.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

// ---- header and buttons -----------------------------------------------------------------------------

int ZCDeviceControl::GetDeviceKind()
{
    // Translates the tile type into the device kind of the assignment command: 0 for I/O, 1 for a
    // host, 3 for a server. The two numberings differ, so they must not be mixed. A surface tile
    // has no such kind and answers -1.
    switch (m_TileType)
    {
    case eTileIODevice:
        return 0;
    case eTileHost:
        return 1;
    case eTileServer:
        return 3;
    default:
        return -1;
    }
}

void ZCDeviceControl::SetTileType(int tileType)
{
    // An unchanged type refreshes nothing; a changed one alters both which buttons may show and
    // which header picture applies.
    if (tileType == m_TileType)
        return;
    m_TileType = tileType;
    RefreshButtonStateAsPerDeviceType();
    emit refreshHeader();
}

// The argument goes into m_bAssigned alone. The button swap is the same for true and false, and
// the assign button comes back through ClearDevice or a new form.
void ZCDeviceControl::SetAssigned(bool assigned)
{
    m_bAssigned = assigned;
    m_pOverlayedBtns->show();
    m_pOverlayedBtns->setEnabled(true);
    m_pAssignBtn->hide();
    m_pAssignBtn->setEnabled(false);
    // Emitted after m_bAssigned is stored, because both refreshes read it.
    emit refreshHeader();
    emit refreshButtons();
}

void ZCDeviceControl::SetOwnershipState(const int& state)
{
    // The header depends on whether the state is 0, so a repeated state needs no refresh.
    if (state == m_OwnershipState)
        return;
    m_OwnershipState = state;
    emit refreshHeader();
}

void ZCDeviceControl::RefreshHeaderBackground()
{
    // The tile must be assigned and its ownership state other than 0 to get a coloured header; in
    // all other cases this start value stays.
    QString look = QStringLiteral("empty");
    if (m_OwnershipState != 0 && m_bAssigned)
    {
        switch (m_TileType)
        {
        case eTileIODevice:
        case eTileHost:
            // Bank 0 gives "bank_a" and bank 1 "bank_b"; another bank number keeps "empty".
            look = m_Bank == 0 ? QStringLiteral("bank_a") : m_Bank == 1 ? QStringLiteral("bank_b") : look;
            break;
        case eTileServer:
            look = QStringLiteral("servers");
            break;
        case eTileSurface:
            look = QStringLiteral("controls");
            break;
        default:
            break;
        }
    }
    SetStyleProperty(m_pHeaderFrame, "device", look);
}

void ZCDeviceControl::RefreshButtonStateAsPerDeviceType()
{
    // Starts with everything hidden, so an unassigned tile shows no button and no meters. The
    // switch then turns on what the type has: a host, for instance, has no identify and no
    // firmware button.
    bool identify = false, firmware = false, sharing = false, settings = false, meters = false;
    if (m_bAssigned)
    {
        switch (m_TileType)
        {
        case eTileIODevice:
            // For an I/O device the m_b...Shown flags decide, so they must be up to date before a
            // refresh is asked for.
            identify = m_bIdentifyShown;
            firmware = m_bFirmwareShown;
            sharing = m_bSharingShown;
            settings = m_bSettingsShown;
            break;
        case eTileHost:
            sharing = m_bSharingShown;
            settings = true;
            break;
        case eTileServer:
            identify = m_bServerIdentifyShown;
            // The picture goes back to "off" but m_bBlinkPhase stays as it is. A blink that is
            // running goes on with the next timeouts, at most one beat late.
            SetStyleProperty(m_pIdentifyBtn, "style", QStringLiteral("off"));
            firmware = true;
            meters = true;
            break;
        case eTileSurface:
            settings = true;
            break;
        default:
            break;
        }
    }
    m_pIdentifyBtn->setVisible(identify);
    m_pFWUpdateBtn->setVisible(firmware);
    m_pSharingBtn->setVisible(sharing);
    m_pSettingBtn->setVisible(settings);
    // Called for every type, since it also gives the status word its full width back when the
    // meters go.
    ShowCpuMeters(meters);
}

void ZCDeviceControl::SetHeaderText(QString text)
{
    m_pIndex->setText(text);
    FitIndex();
}

void ZCDeviceControl::FitIndex()
{
    // A two-digit number ("10 -") is wider than the form's 16 px: its label widens to it and the
    // name edit, which elides its text, gives up as much.
    m_pIndex->ensurePolished();
    // One pixel is added to the measured text. A number 22 px wide gives a label of 23, a name
    // start of 4 + 23 + 1 = 28 and a name width of 96 - 28 = 68.
    const int width = std::max(kIndexWidth, m_pIndex->fontMetrics().horizontalAdvance(m_pIndex->text()) + 1);
    m_pIndex->setGeometry(kIndexLeft, 0, width, m_pIndex->height());
    const int nameLeft = kIndexLeft + width + 1;
    const int nameWidth = kNameRight - nameLeft;
    // With the place unchanged, the name need not be shortened again.
    if (m_pDeviceName->x() == nameLeft && m_pDeviceName->width() == nameWidth)
        return;
    // The form's minimum of 71 would hold the edit wider than, say, 68 and push it under the
    // header button, so the minimum is lowered first. It is not raised again; a later, shorter
    // number widens the edit through its geometry.
    m_pDeviceName->setMinimumWidth(std::min(m_pDeviceName->minimumWidth(), nameWidth));
    m_pDeviceName->setGeometry(nameLeft, 0, nameWidth, m_pDeviceName->height());
    // A name shown already is shortened again to the new width.
    if (!m_pDeviceName->GetFullText().isEmpty())
        m_pDeviceName->SetFullText(m_pDeviceName->GetFullText());
}

void ZCDeviceControl::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The backdrop alone follows the tile's size; the other widgets keep the places the form gave
    // them.
    if (m_pBackGroundWidget)
        m_pBackGroundWidget->setGeometry(rect());
}

void ZCDeviceControl::SetBackgroundAssigned(bool assigned)
{
    SetStyleProperty(m_pBackGroundWidget, "device", assigned ? QStringLiteral("assign") : QStringLiteral("unassign"));
}

void ZCDeviceControl::EnableOverlayBtn()
{
    m_pOverlayedBtns->setEnabled(true);
}

void ZCDeviceControl::DisableOverlayBtn()
{
    m_pOverlayedBtns->setEnabled(false);
}

// Sets the visibility directly, whatever the tile type and the shown flags say. The next
// RefreshButtonStateAsPerDeviceType decides anew, so this call has to come after it.
void ZCDeviceControl::SetVirtualDevice(bool isVirtual)
{
    m_pSharingBtn->setVisible(!isVirtual);
    m_pFWUpdateBtn->setVisible(!isVirtual);
    m_pIdentifyBtn->setVisible(!isVirtual);
}

void ZCDeviceControl::SetIdentifyEnabled(bool enabled)
{
    if (m_pIdentifyBtn)
        m_pIdentifyBtn->setEnabled(enabled);
}

void ZCDeviceControl::SetSharingEnabled(bool enabled)
{
    if (m_pSharingBtn)
        m_pSharingBtn->setEnabled(enabled);
}

void ZCDeviceControl::SetSettingsEnabled(bool enabled)
{
    m_pSettingBtn->setEnabled(enabled);
}

// Sets the state past the rules of UpdateFirmwareButton; the next call of that method replaces it.
void ZCDeviceControl::SetFirmwareForceEnable(const bool& enable)
{
    m_pFWUpdateBtn->setEnabled(enable);
    SetStyleProperty(m_pFWUpdateBtn, "style", enable ? QStringLiteral("force_enable") : QStringLiteral("off"));
}

void ZCDeviceControl::UpdateFirmwareButton(bool connected, bool blocked, bool error, bool updateAvailable,
                                           bool ownedElsewhere, bool ownerNotResponding, bool forceDisabled)
{
    // Stored as reported, even when the button ends up disabled below.
    m_bFirmwareUpdateAvailable = updateAvailable;
    QString style;
    bool candidate;
    // The branches are in order of weight. A device that is not connected, is blocked or belongs
    // elsewhere shows "disable" even if it also reports an error or has an update.
    if (!connected || blocked || ownedElsewhere || ownerNotResponding)
    {
        style = QStringLiteral("disable");
        candidate = false;
    }
    else if (error)
    {
        // An error keeps its picture with or without an update, but the button can be pressed only
        // if there is an update to install. The suppression flag plays no part here.
        style = QStringLiteral("error");
        candidate = updateAvailable;
    }
    else if (updateAvailable && !m_bFirmwareSuppressed)
    {
        style = QStringLiteral("on");
        candidate = true;
    }
    else
    {
        style = QStringLiteral("off");
        candidate = false;
    }
    // forceDisabled takes away the click, not the picture: with an update available the button
    // still shows "on".
    m_pFWUpdateBtn->setEnabled(candidate && !forceDisabled);
    SetStyleProperty(m_pFWUpdateBtn, "style", style);
}

// ---- identify ---------------------------------------------------------------------------------------

void ZCDeviceControl::OnIdentifyBtnClicked()
{
    const int64_t now = m_Clock();
    // A second click within the double-click interval would undo the first, since the signal is
    // the same for start and stop. A dropped click does not move the reference: with an interval
    // of 400 ms and a click accepted at 0, one at 300 is dropped and one at 500 counts.
    if (now - m_LastIdentifyClick < QApplication::doubleClickInterval())
        return;
    m_LastIdentifyClick = now;
    // The button lights at once, before the device's state is reported. m_bIdentifying is left
    // alone; SetIdentifyState sets it.
    if (!m_bIdentifying)
    {
        SetStyleProperty(m_pIdentifyBtn, "style", QStringLiteral("on"));
        m_bBlinkPhase = true;
    }
    // If no report arrives until the timer runs out, the handler finds m_bIdentifying false and
    // turns the light off again.
    m_pIdentifyTimer->start(kIdentifyBlinkMs);
    emit IdentifyButtonClicked();
}

void ZCDeviceControl::OnIdentifyBtnTimeOut()
{
    // While identifying, each timeout flips the phase and starts the next beat. Otherwise this is
    // the end of a click's light that was not confirmed, and the timer stays stopped.
    if (m_bIdentifying)
    {
        m_bBlinkPhase = !m_bBlinkPhase;
        m_pIdentifyTimer->start(kIdentifyBlinkMs);
    }
    else
    {
        m_bBlinkPhase = false;
    }
    SetStyleProperty(m_pIdentifyBtn, "style", m_bBlinkPhase ? QStringLiteral("on") : QStringLiteral("off"));
    // Painted at once, so the blink shows even while the GUI thread is kept busy.
    m_pIdentifyBtn->repaint();
}

void ZCDeviceControl::SetIdentifyState(bool on)
{
    m_bIdentifying = on;
    if (on)
    {
        // A timer started by the click goes on undisturbed; starting it again would stretch the
        // first beat.
        if (!m_pIdentifyTimer->isActive())
            m_pIdentifyTimer->start(kIdentifyBlinkMs);
    }
    else
    {
        m_pIdentifyTimer->stop();
        SetStyleProperty(m_pIdentifyBtn, "style", QStringLiteral("off"));
    }
}

void ZCDeviceControl::UpdateIdentifyState(QString mac, unsigned int kind, bool on)
{
    // The same report can go to many tiles, and each decides whether it is meant. The kind is
    // compared too, so a report for a server leaves an I/O tile alone.
    if (!IsOccupied() || static_cast<int>(kind) != GetDeviceKind())
        return;
    // For hosts and servers a report about another MAC address changes nothing, so several of them
    // may blink together.
    if (mac == m_MacAddress)
        SetIdentifyState(on);
    else if (kind == 0)
        SetIdentifyState(false);  // one I/O device blinks at a time
}

void ZCDeviceControl::ResetIdentify()
{
    // The signal carries no state and asks for the opposite of the present one, so it goes out
    // only while the device identifies. m_bIdentifying itself is left to SetIdentifyState.
    if (m_bIdentifying)
    {
        m_pIdentifyTimer->stop();
        emit IdentifyButtonClicked();
    }
    m_bBlinkPhase = false;
    SetStyleProperty(m_pIdentifyBtn, "style", QStringLiteral("off"));
    SetBackgroundAssigned(false);
}

void ZCDeviceControl::StopIdentifyTimer()
{
    // Stops the beat alone: neither the picture nor m_bIdentifying changes.
    if (m_pIdentifyTimer)
        m_pIdentifyTimer->stop();
}

void ZCDeviceControl::hideEvent(QHideEvent* event)
{
    // A tile that leaves the screen asks for its device to stop identifying, as nobody sees the
    // button any more.
    if (m_bIdentifying)
        emit IdentifyButtonClicked();
    QFrame::hideEvent(event);
}

// ---- sharing, menu, name ------------------------------------------------------------------------------

void ZCDeviceControl::UpdateSharingBtn(QString mac, bool exclusive)
{
    // A tile without a MAC address accepts the report for any device; one with an address takes
    // only its own.
    if (!m_MacAddress.isEmpty() && m_MacAddress != mac)
        return;
    // The report says "exclusive", the button shows "shared", hence the negation.
    m_bSharingOn = !exclusive;
    SetStyleProperty(m_pSharingBtn, "sharing", m_bSharingOn);
}

void ZCDeviceControl::RequestDeviceMenu()
{
    // The focus comes first, so the tile is the focused one by the time the menu is asked for. The
    // position sent is in screen coordinates.
    setFocus(Qt::OtherFocusReason);
    emit customContextMenuRequested(QCursor::pos());
}

void ZCDeviceControl::OnUpdateRemoveDeviceBtnClicked()
{
    RequestDeviceMenu();
}

void ZCDeviceControl::OnAddDeviceBtnClicked()
{
    RequestDeviceMenu();
}

void ZCDeviceControl::OnDeviceNameEditingFinished()
{
    emit DeviceNameChanged();
    // The focus leaves the name edit for the tile, so further keys no longer change the name.
    setFocus(Qt::OtherFocusReason);
}

void ZCDeviceControl::OnDeviceImageDBClicked()
{
    emit DeviceImageDBClicked();
}

void ZCDeviceControl::OnSettingsBtnClicked()
{
    emit settingsButtonClicked();
}

void ZCDeviceControl::OnFWBtnClicked()
{
    emit FirmwareUpdateButtonClicked();
}

void ZCDeviceControl::OnSharingBtnClicked()
{
    // Sends the present state, not the wanted one. The picture does not change here but when
    // UpdateSharingBtn reports the result.
    emit sharingButtonClicked(m_MacAddress, m_bSharingOn);
}

QString ZCDeviceControl::GetDeviceName()
{
    // The full text, not the shortened one the edit displays in a narrow tile.
    return m_pDeviceName ? m_pDeviceName->GetFullText() : QString();
}

void ZCDeviceControl::SetDeviceName(QString name)
{
    // A name of exactly kMaxNameLength stays whole; a longer one is cut to one less, between
    // characters.
    if (name.size() > kMaxNameLength)
        name = LeftWholeCharacters(name, kMaxNameLength - 1);
    // An equal name is not set again, so a periodic refresh leaves the edit alone.
    if (m_pDeviceName && m_pDeviceName->GetFullText() != name)
        m_pDeviceName->SetFullText(name);
}

void ZCDeviceControl::SetNameStyleSheet(QString style)
{
    m_pDeviceName->setStyleSheet(style);
}

void ZCDeviceControl::SetNameEditable(bool editable)
{
    m_pDeviceName->setEnabled(editable);
}

QWidget* ZCDeviceControl::GetNameEdit()
{
    return m_pDeviceName;
}

// ---- stored texts -------------------------------------------------------------------------------------

void ZCDeviceControl::SetMacAddressAndKey(QString mac, QString key)
{
    // This address decides which identify and sharing reports the tile takes, and having one is
    // enough for IsOccupied to answer true.
    m_MacAddress = mac;
    m_DeviceKey = key;
}

void ZCDeviceControl::SetModelAndVendor(QString model, QString vendor)
{
    m_Model = model;
    m_Vendor = vendor;
}

void ZCDeviceControl::SetInfoTexts(QString first, QString second)
{
    m_FirstInfo = first;
    m_SecondInfo = second;
}

QString ZCDeviceControl::GetVersionText()
{
    // An I/O device has two firmware parts and shows both, such as "boot(1.2), app(3.4)"; the
    // other types show the app version alone.
    if (m_TileType == eTileIODevice)
        return QStringLiteral("boot(") + m_BootVersion + QStringLiteral("), app(") + m_AppVersion + QStringLiteral(")");
    return m_AppVersion;
}

void ZCDeviceControl::SetVersions(const char* app, const char* boot)
{
    // A null pointer leaves the stored version as it is, so one of the two can be updated alone.
    // An empty text does clear it.
    if (app)
        m_AppVersion = QString::fromUtf8(app);
    if (boot)
        m_BootVersion = QString::fromUtf8(boot);
}

bool ZCDeviceControl::IsOccupied()
{
    // isVisibleTo asks whether the device area would show if the tile did. Plain isVisible would
    // call every tile on a hidden page empty.
    return m_pDeviceControlFrame->isVisibleTo(this) || !m_MacAddress.isEmpty();
}

// ---- device area --------------------------------------------------------------------------------------

void ZCDeviceControl::SetDeviceVisible(bool visible)
{
    m_pDeviceSyncStatusText->setVisible(visible);
    m_pDeviceName->setEnabled(visible);
    m_pIdentifyBtn->setEnabled(visible);
    m_pSharingBtn->setEnabled(visible);
    m_pFWUpdateBtn->setEnabled(visible);
    m_pDeviceControlFrame->setVisible(visible);
    SetBackgroundAssigned(visible);
    // A host's or a server's sync text keeps its enabled state. For the other two types it follows
    // the device, so a disabled one gives no double click.
    if (m_TileType == eTileSurface || m_TileType == eTileIODevice)
        m_pDeviceSyncStatusText->setEnabled(visible);
}

void ZCDeviceControl::SetImage(QString path)
{
    // A picture of the program's resources never changes: the one shown is kept. A file is read
    // again, it may have changed.
    if (path == m_ImagePath && path.startsWith(QLatin1String(":/")))
        return;
    m_ImagePath = path;
    m_pDeviceImageFrame->setPixmap(QPixmap(path));
}

void ZCDeviceControl::SetFonts(QFont nameFont, QFont textFont)
{
    if (m_pIndex)
    {
        m_pIndex->setFont(nameFont);
        // The number's width depends on the font, so the split between number and name is worked
        // out again.
        FitIndex();
    }
    if (m_pDeviceName)
        m_pDeviceName->setFont(nameFont);
    if (m_pClockLabel)
        m_pClockLabel->setFont(textFont);
    if (m_pStatusLabel)
    {
        m_pStatusLabel->setFont(textFont);
        // pixelSize() is -1 for a font given in points; the size used before then stays.
        m_StatusFontPixels = textFont.pixelSize() > 0 ? textFont.pixelSize() : m_StatusFontPixels;
        FitStatusText();
    }
    if (m_pRoleLabel)
        m_pRoleLabel->setFont(textFont);
}

void ZCDeviceControl::SetStatusStyle(const QString& style)
{
    m_StatusStyle = style;
    FitStatusText();
}

void ZCDeviceControl::FitStatusText()
{
    // The tile's sheet gives every label its font, so the size that fits goes into the status
    // label's own sheet, after its colour.
    QString sheet = m_StatusStyle.trimmed();
    if (!sheet.isEmpty() && !sheet.endsWith(QLatin1Char(';')))
        sheet += QLatin1Char(';');
    // The label is measured in the font of its style at the full size. A label that has the style
    // already (at any size) has that font but for its size: it is not styled twice to find out.
    const QString sized = sheet + QStringLiteral("font-size:");
    if (!m_pStatusLabel->styleSheet().startsWith(sized))
        m_pStatusLabel->setStyleSheet(sized + QStringLiteral("%1px;").arg(m_StatusFontPixels));
    m_pStatusLabel->ensurePolished();
    // The sizes are tried on a copy of the font, which spares the label a new sheet for each step.
    QFont font = m_pStatusLabel->font();
    const int width = m_pStatusLabel->contentsRect().width();
    int pixels = m_StatusFontPixels;
    font.setPixelSize(pixels);
    // A word 120 px wide at 11 px and 109 at 10 settles at 10 in a label of 115. At the smallest
    // size the loop stops even if the word is still too wide.
    while (pixels > kSmallestStatusPixels && QFontMetrics(font).horizontalAdvance(m_pStatusLabel->text()) > width)
        font.setPixelSize(--pixels);
    SetSheet(m_pStatusLabel, sized + QStringLiteral("%1px;").arg(pixels));
    m_pStatusLabel->ensurePolished();
}

void ZCDeviceControl::SetSheet(QWidget* widget, const QString& sheet)
{
    SetChangedStyleSheet(widget, sheet);
}

void ZCDeviceControl::SetStatus(QString status, QString clock, QString style, QString syncText)
{
    // A sync message takes the place of the status labels. They are hidden with their old texts
    // and styles, and the other arguments are ignored.
    if (!syncText.isEmpty())
    {
        ShowStatusLabels(false);
        m_pDeviceSyncStatusText->setText(syncText);
        return;
    }
    ShowStatusLabels(true);
    // The sync text stays in place for the mouse, so it is emptied and not hidden.
    m_pDeviceSyncStatusText->setText(QString());
    m_pStatusLabel->setText(status);
    FitStatusText();
    m_pClockLabel->setText(clock);
    SetStatusStyle(style);
    SetSheet(m_pClockLabel, style);
    SetSheet(m_pRoleLabel, style);
    // Repeated because the clock label's visibility depends on its text, which was set after the
    // first call.
    ShowStatusLabels(true);
}

void ZCDeviceControl::SetRole(QString text, QString style)
{
    // The label is 15 px wide, so just the first character is shown. CharacterEnd gives its end,
    // as one character can take two QChar units.
    m_pRoleLabel->setText(text.left(CharacterEnd(text, 0)));
    SetSheet(m_pRoleLabel, style);
    // Applies the rule for empty texts to the new one without bringing back labels that a sync
    // message has hidden.
    ShowStatusLabels(m_bStatusLabelsShown);
}

void ZCDeviceControl::SetClockText(QString text)
{
    m_pClockLabel->setText(text);
    ShowStatusLabels(m_bStatusLabelsShown);
}

void ZCDeviceControl::ShowStatusLabels(bool shown)
{
    // Remembered so that SetRole, SetClockText and ClearDevice can apply the visibility again
    // after changing a text.
    m_bStatusLabelsShown = shown;
    m_pStatusLabel->setVisible(shown);
    // The clock and the role share the bottom line with a server's temperature: an empty one is
    // not laid over it.
    m_pClockLabel->setVisible(shown && !m_pClockLabel->text().isEmpty());
    m_pRoleLabel->setVisible(shown && !m_pRoleLabel->text().isEmpty());
}

void ZCDeviceControl::AppendStatusSuffix(QString suffix)
{
    const QString text = m_pStatusLabel->text();
    // Calling this twice adds the suffix once. An empty suffix counts as present and changes
    // nothing.
    if (!text.endsWith(suffix))
    {
        m_pStatusLabel->setText(text + suffix);
        FitStatusText();
    }
}

void ZCDeviceControl::RemoveStatusSuffix(QString suffix)
{
    QString text = m_pStatusLabel->text();
    if (!suffix.isEmpty() && text.endsWith(suffix))
    {
        text.remove(suffix);
        m_pStatusLabel->setText(text);
        FitStatusText();
    }
}

void ZCDeviceControl::ShowSrHdSuffix()
{
    // Both mode suffixes go before the new one is added, because a suffix is recognised only at
    // the end of the text.
    RemoveStatusSuffix(UIConst::kStrVNPMode);
    RemoveStatusSuffix(UIConst::kStrIOMode);
    AppendStatusSuffix(UIConst::kStrSRHD);
}

void ZCDeviceControl::ShowModeSuffix()
{
    RemoveStatusSuffix(UIConst::kStrSRHD);
    // The two modes exclude each other: a text that names the VNP mode does not get the I/O mode
    // as well.
    if (!m_pStatusLabel->text().contains(UIConst::kStrVNPMode))
        AppendStatusSuffix(UIConst::kStrIOMode);
}

QString ZCDeviceControl::FormatTemperature(int celsius, int unitMode)
{
    // 45 degrees give 45 * 1.8 + 32 = 113, so the text is "Temp: 45C" in mode 0 and "Temp: 113F"
    // in mode 1. Another mode than 0 to 2 leaves "Temp: " alone.
    const double c = celsius;
    const double f = c * 1.8 + 32.0;
    // Six significant digits without trailing zeros: 41 degrees show as 105.8F, 45 as 113F and not
    // 113.0F.
    auto number = [](double value) { return QString::number(value, 'g', 6); };
    QString text = QStringLiteral("Temp: ");
    switch (unitMode)
    {
    case 0:
        text += number(c) + QStringLiteral("C");
        break;
    case 1:
        text += number(f) + QStringLiteral("F");
        break;
    case 2:
        // Both units do not fit beside the word, so they go on a second line.
        text += QStringLiteral("\n") + number(c) + QStringLiteral("C") + QStringLiteral(" \\ ") + number(f) +
                QStringLiteral("F");
        break;
    default:
        break;
    }
    return text;
}

void ZCDeviceControl::SetTemperature(const tqMixerNS::ZSMixerParamVNTemperature& temperature, int unitMode)
{
    // The label first gets the look for a missing reading; a valid one then replaces both text and
    // colour.
    m_pTemp->setStyleSheet(QString::fromLatin1(kGrayStatusStyle) + QLatin1String(kTemperatureSize));
    m_pTemp->setText(UIConst::kStrNotAvailable);
    // The reading is the low 32 bits taken as a signed number, so temperatures below zero come out
    // right. All 32 bits set gives -1, which stands for no reading, so -1 degrees cannot be shown.
    const int32_t celsius = static_cast<int32_t>(static_cast<uint32_t>(temperature.m_Reading & 0xFFFFFFFF));
    if (celsius != -1)
    {
        m_pTemp->setText(FormatTemperature(celsius, unitMode));
        m_pTemp->setStyleSheet(QStringLiteral("color: #00FF00; border: 0px;border-image:none;") +
                               QLatin1String(kTemperatureSize));
    }
    m_pTemp->show();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    m_pTemp->setFont(font);
}

void ZCDeviceControl::EnsureMeters()
{
    // The two groups are made together, so testing the first is enough for both.
    if (m_pMeters1To4)
        return;
    // Sixteen styled bars and markers a tile: most tiles are never a server, and a page of them
    // made with the page's first visit would style them all for nothing.
    auto makeMeters = [this](const char* name, int y) {
        auto* meters = new ZCMeterWithPeak(m_pDeviceControlFrame);
        meters->setObjectName(QString::fromLatin1(name));
        // The group's own form is larger than the place the tile gives it: it takes the place.
        meters->setMinimumSize(0, 0);
        meters->setGeometry(kMeterAreaLeft, y, kMetersWidth, 30);
        meters->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // ShowCpuMeters decides when they appear; until then a new group must not flash up.
        meters->setVisible(false);
        // On their area, under the sync text that lies over the whole device area.
        meters->stackUnder(m_pDeviceSyncStatusText);
        return meters;
    };
    m_pMeters1To4 = makeMeters("m_pMeters_1_to_4", 5);
    m_pMeters5To8 = makeMeters("m_pMeters_5_to_8", 50);
}

void ZCDeviceControl::SetCpuUsage(const tqMixerNS::ZSMixerParamCPUUsageByCore& usage)
{
    // The values below are written into the meters, so they must exist even if the tile shows none
    // yet.
    EnsureMeters();
    m_CpuCoreCount = usage.m_NumCores;
    // There are eight bars. Of more cores the first eight are shown, and a count of -1 runs the
    // loop not at all.
    const int shown = std::min<int>(usage.m_NumCores, 8);
    for (int i = 0; i < shown; ++i)
    {
        const auto value = static_cast<uint32_t>(usage.m_CoreUsage[i]);
        const auto peak = static_cast<uint32_t>(usage.m_CoreUsage2[i]);
        // Core 5 goes to the second group as bar 5 - 4 = 1.
        if (i < 4)
            m_pMeters1To4->SetCPUControls(i, value, peak);
        else
            m_pMeters5To8->SetCPUControls(i - 4, value, peak);
    }
    if (usage.m_NumCores <= 4)
        m_pMeters5To8->SetMeterLayout(4);
    // Meters that are meant to show follow the new core count at once, not at the next button
    // refresh.
    if (m_bCpuMetersShown)
        ShowCpuMeters(true);
}

void ZCDeviceControl::ShowCpuMeters(bool show)
{
    // Kept so that SetCpuUsage can lay the meters out as soon as a core count arrives.
    m_bCpuMetersShown = show;
    m_pMeterArea->setVisible(show);
    // Beside the meters the status word ends where they begin.
    QRect status = kStatusRect;
    // QRect's right edge is inclusive: from 4 to 96 the label is 93 px wide instead of 115, and
    // the status word is fitted to that.
    if (show)
        status.setRight(kMeterAreaLeft - 1);
    if (m_pStatusLabel->geometry() != status)
    {
        m_pStatusLabel->setGeometry(status);
        FitStatusText();
    }
    // 0 and -1 mean that no core count is known. The area then shows without bars.
    const bool groups = show && m_CpuCoreCount != 0 && m_CpuCoreCount != -1;
    // Meters that were never made need no hiding, so a tile that is no server does not create them
    // here.
    if (!groups && !m_pMeters1To4)
        return;
    EnsureMeters();
    m_pMeters1To4->setVisible(groups);
    m_pMeters5To8->setVisible(groups);
    if (!groups)
        return;
    // SetMeterLayout gets the number of bars in a group that have no core. Two cores give 4 - 2 =
    // 2 for the first group and 4, all of them, for the second.
    if (m_CpuCoreCount <= 4)
    {
        m_pMeters1To4->SetMeterLayout(4 - m_CpuCoreCount);
        m_pMeters5To8->SetMeterLayout(4);
    }
    else if (m_CpuCoreCount < 8)
    {
        // Six cores fill the first group and leave 8 - 6 = 2 bars of the second without a core.
        m_pMeters1To4->SetMeterLayout(0);
        m_pMeters5To8->SetMeterLayout(8 - m_CpuCoreCount);
    }
    else
    {
        m_pMeters1To4->SetMeterLayout(0);
        m_pMeters5To8->SetMeterLayout(0);
    }
}

// ---- clearing -----------------------------------------------------------------------------------------

void ZCDeviceControl::ClearDevice()
{
    // Comes first: its signal goes out while the MAC address is still stored, so a receiver can
    // still tell which device is to stop.
    ResetIdentify();
    m_pDeviceName->SetFullText(QString());
    m_pDeviceName->setEnabled(false);
    m_pDeviceControlFrame->hide();
    // A surface tile keeps its status and clock texts.
    if (m_TileType != eTileSurface)
    {
        m_pClockLabel->setText(QString());
        ShowStatusLabels(m_bStatusLabelsShown);
        m_pStatusLabel->setText(UIConst::kStrNotAvailable);
        SetSheet(m_pClockLabel, QString::fromLatin1(kGrayStatusStyle));
        SetStatusStyle(QString::fromLatin1(kGrayStatusStyle));
    }
    m_AppVersion.clear();
    m_BootVersion.clear();
    m_ClockRole = 0;
    m_bFirmwareSuppressed = false;
    // Must be false before the refreshes below, which read it to hide the buttons and choose the
    // empty header.
    m_bAssigned = false;
    m_DisplayName.clear();
    m_MacAddress.clear();
    m_DeviceKey.clear();
    SetOwnershipState(0);
    RefreshButtonStateAsPerDeviceType();
    // SetOwnershipState emits nothing if the state was 0 already, yet the header also depends on
    // m_bAssigned. A second refresh with the same result restyles nothing.
    emit refreshHeader();
    // The reverse of the swap in SetAssigned: the tile offers to add a device again.
    m_pOverlayedBtns->hide();
    m_pOverlayedBtns->setEnabled(false);
    m_pAssignBtn->show();
    m_pAssignBtn->setEnabled(true);
}
