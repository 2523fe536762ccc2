// The U/I SETTINGS page's form, its control map and what its widgets send (zcuisettingstab.h). The
// user keys are in zcuisettingstab_userkeys.cpp.
#include "zcuisettingstab.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include "commonutils_system.h"
#include "zccontinouscontrol.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcqcustompushbutton.h"
#include "zcscopedsignalblock.h"
#include "zcuserkeyhandler.h"

namespace {

// The first rule matches by object name, so the constructor must keep the name UISettingsTab or
// the page loses its background. The radio button rules reach every radio button on the page,
// except where a button's own sheet overrides them.
const char* const kUiPageStyle =
    "#UISettingsTab{border-image: url(:/Resources/Images/setuptab_kq/ui_settings/bg_ui_settings.png); "
    "background-color: rgb(30, 30, 30); color: #acacac;}"
    "QGroupBox{background-color: transparent; border: none; margin-top: 1ex; color: rgb(200, 200, 200);}"
    "QFrame#UISettingsFrame{background-color: rgb(68, 68, 68);}"
    "QLabel{color: #acacac; background-color: transparent;}"
    "QRadioButton{color: rgb(200, 200, 200); background-color: transparent;}"
    "QRadioButton::indicator:unchecked{image: url(:/Resources/Images/setuptab_kq/button_unselected.png);}"
    "QRadioButton::indicator:checked{image: url(:/Resources/Images/setuptab_kq/button_selected.png);}"
    "ZCContinousControl{color: white; background-color: rgb(20, 20, 20); border: 1px solid rgb(90, 90, 90);}"
    "QComboBox{background-color: transparent; color: white; min-height: 20px;}";

// The PRE and POST buttons show which side is chosen in their own picture.
const char* const kPreStyle =
    "QRadioButton{border: none; background: transparent; color: transparent;}"
    "QRadioButton::indicator:checked{image: url(:/Resources/Images/setuptab_kq/ui_settings/pre_on.png);}";
// This sheet is set on the button itself and so wins over the page's sheet for the checked
// picture. It has no unchecked rule, so the page's unselected picture still shows there.
const char* const kPostStyle =
    "QRadioButton{border: none; background: transparent; color: transparent;}"
    "QRadioButton::indicator:checked{image: url(:/Resources/Images/setuptab_kq/ui_settings/post_on.png);}";

// Set on each list's view by MakeForm, because the popup's items are drawn by the view and not by
// the combo box.
const char* const kUiPopupStyle =
    "QAbstractItemView{border: 2px solid white; outline: 0px;background-color: #333;color: #ccc;font: 500 15px "
    "'Arial';}QAbstractItemView::item{padding: 6px 20px 5px 0px;}"
    "QAbstractItemView::item::selected {padding: 6px 20px 5px 0px;background-color: #1c1c1c;color: #ccc;}";

// BuildForm adds this text as an item, ListText produces it and ListValue recognises it. All three
// must use the same constant, or a received endless hold would find no item.
const char* const kInf = "Inf";

// The size is in pixels because the lists and the speed field have fixed pixel heights.
QFont ListFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(13);
    return font;
}

// Joins the button to no group. Qt makes radio buttons under one parent exclude each other, so the
// choice of parent decides which buttons form a set. The parent also owns the button.
QRadioButton* MakeRadio(QWidget* parent, const char* name, int x, int y)
{
    auto* button = new QRadioButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, 60, 36);
    button->setFont(QFont(QStringLiteral("Arial"), 9));
    return button;
}

// The title may be empty: the output meter rows use such a box just as the common parent of one
// PRE/POST pair.
QGroupBox* MakeSettingsGroup(QWidget* parent, const char* name, const QString& title, const QRect& geometry)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(geometry);
    group->setFont(QFont(QStringLiteral("Arial"), 12));
    return group;
}

// The captions the page's picture would carry; the generated picture has none.
QLabel* Caption(QWidget* parent, const QString& text, const QRect& geometry, Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(QFont(QStringLiteral("Arial"), 9));
    label->setAlignment(align | Qt::AlignVCenter);
    // Some captions lie over their button: a delay unit's caption starts 28 pixels into a button
    // 60 pixels wide. Without this the label would swallow clicks on the overlapping part.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Position and width are fixed and the row alone varies. A list ends at 143 + 57 = 200, just left
// of the unit captions at 206. It takes focus by a click and not by the Tab key.
QComboBox* MakeList(QWidget* parent, const char* name, int y)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(143, y, 57, 21);
    list->setFocusPolicy(Qt::ClickFocus);
    return list;
}

// A value as the lists show it: "Inf" for the endless hold, else its shortest decimal text.
QString ListText(double value)
{
    // The result must equal an item's text for SetComboFromValue to find it. With 'g' a whole
    // number has no decimals: 3.0 gives "3" and -18.0 gives "-18", as QString::number(int) writes
    // the items.
    return value == ZCUISettingsTab::kInfinite ? QString::fromLatin1(kInf) : QString::number(value, 'g', 6);
}

// The reverse of ListText for an item's text: "Inf" gives kInfinite and "4" gives 4.0. Text that
// is no number would give 0, so pass it the lists' own items.
double ListValue(const QString& text)
{
    return text == QLatin1String(kInf) ? ZCUISettingsTab::kInfinite : text.toDouble();
}

}  // namespace

// Sets up the frame and its connections but none of the form's widgets. m_Form receives MakeForm
// as the function that makes them later, so code that may run before then must call EnsureForm or
// test m_Form.IsMade() before it touches a widget.
ZCUISettingsTab::ZCUISettingsTab(ZCMainWndInterface* mainWndInterface, ZCMainWndEvents* mainWnd, QWidget* parent,
                                 Qt::WindowFlags flags)
    : ZCSettingsTab_Base(mainWndInterface, parent, flags, kUIPageId, kUISubView),
      m_Form(this, [this] { MakeForm(); })
{
    setObjectName(QStringLiteral("UISettingsTab"));
    setWindowTitle(QStringLiteral("Frame"));
    resize(1120, 693);
    setMinimumSize(1118, 693);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setStyleSheet(QString::fromLatin1(kUiPageStyle));
    // Without a main window the page still works as a form, but gets none of these three
    // notifications.
    if (mainWnd != nullptr)
    {
        connect(mainWnd, &ZCMainWndEvents::channelNameChanged, this, &ZCUISettingsTab::OnChannelNameChanged);
        connect(mainWnd, &ZCMainWndEvents::userKeyDataNotified, this, &ZCUISettingsTab::OnUserKeyDataNotified);
        connect(mainWnd, &ZCMainWndEvents::displayUserDefinedKeysMenu, this, &ZCUISettingsTab::DisplayUserKeyMenuInPos);
    }
    // As long as the form is not made, this just records the family and sets the property.
    // MakeForm calls it again to hide or show the widgets.
    ApplyApplicationFamily(tqMixerAppUtils::IsStudioFamilyApp());
}

// BuildForm must come first, since every later step uses the widgets it creates. The later steps
// then catch up on what was asked for before the form existed: the application family, the control
// maps and the user key texts.
void ZCUISettingsTab::MakeForm()
{
    BuildForm();
    for (QComboBox* list : {m_Form->m_pClipThresholdCombo, m_Form->m_pClipHoldCombo, m_Form->m_pPeakHoldCombo})
    {
        list->setFont(ListFont());
        // A combo box's default delegate may ignore the item rules of a style sheet; the styled
        // delegate applies the padding and selection colours of kUiPopupStyle. The list is its
        // parent and deletes it.
        list->setItemDelegate(new QStyledItemDelegate(list));
        list->view()->setStyleSheet(QString::fromLatin1(kUiPopupStyle));
    }
    m_Form->m_pSpeedOfSound->setFont(ListFont());
    // These are the same bounds that OnSpeedOfSoundEdited checks, so dragging and typing accept
    // the same range.
    m_Form->m_pSpeedOfSound->SetRange(kSpeedOfSoundMin, kSpeedOfSoundMax, 1.0, 1);
    // A typed speed is this page's to check and round (300.04 is taken as 300.0), not the drag's.
    m_Form->m_pSpeedOfSound->SetTypedTextCheckedByOwner(true);
    // The field has two ways in: a drag reports its value through SelectionChanged, while typed
    // text is taken when editing finishes, on Return or on loss of focus.
    connect(m_Form->m_pSpeedOfSound, &ZCContinousControl::SelectionChanged, this,
            &ZCUISettingsTab::OnSpeedOfSoundDragged);
    connect(m_Form->m_pSpeedOfSound, &QLineEdit::editingFinished, this, &ZCUISettingsTab::OnSpeedOfSoundEdited);
    // Repeats the constructor's call with the stored flag, now that there are widgets whose
    // visibility can be set.
    ApplyApplicationFamily(m_bStudio);
    // BuildControlMaps may have been called before the form was made; it then left this flag so
    // that the maps are filled here.
    if (m_bMapsWanted)
        MakeControlMaps();
    RefreshUserKeyTexts();
}

// The form is made before the base class handles the value, so that a value arriving before the
// page was first shown still finds its widget.
int ZCUISettingsTab::UpdateViewBySurfaceCInfo(const ZSSurfaceControlInfo* info)
{
    EnsureForm();
    return ZCSettingsTab_Base::UpdateViewBySurfaceCInfo(info);
}

// Creates the widgets at fixed positions, stores them in m_Form and connects them last. Each has
// the page or one of its boxes as Qt parent and is deleted with it, so m_Form's pointers own
// nothing.
void ZCUISettingsTab::BuildForm()
{
    // Input meter: before or after the trim.
    QGroupBox* input = MakeSettingsGroup(this, "groupBox", QStringLiteral("INPUT METER"), QRect(34, 80, 301, 101));
    Caption(input, QStringLiteral("TRIM"), QRect(20, 64, 140, 36));
    Caption(input, QStringLiteral("PRE"), QRect(168, 34, 60, 26), Qt::AlignHCenter);
    Caption(input, QStringLiteral("POST"), QRect(241, 34, 60, 26), Qt::AlignHCenter);
    m_Form->m_pInMeterPreTrimRadioButton = MakeRadio(input, "m_pInMeterPreTrimRadioButton", 168, 64);
    m_Form->m_pInMeterPostTrimRadioButton = MakeRadio(input, "m_pInMeterPostTrimRadioButton", 241, 64);
    // This pair is exclusive through a button group, while the other pairs rely on their common
    // parent. SetCheckedFromValue therefore has to handle both kinds.
    auto* trimGroup = new QButtonGroup(input);
    trimGroup->setObjectName(QStringLiteral("buttonGroup"));
    trimGroup->addButton(m_Form->m_pInMeterPreTrimRadioButton);
    trimGroup->addButton(m_Form->m_pInMeterPostTrimRadioButton);
    // A starting state until a value is received. It sends nothing, because the senders listen to
    // clicked, which setChecked does not emit.
    m_Form->m_pInMeterPreTrimRadioButton->setChecked(true);

    // Output meters: each row before or after its fader. The heading is a title like the input
    // meter's, in the same type and at the same left edge, over no box of its own.
    MakeSettingsGroup(this, "groupBox_outputMeter", QStringLiteral("OUTPUT METER"), QRect(34, 268, 150, 28));
    Caption(this, QStringLiteral("PRE"), QRect(199, 280, 60, 26), Qt::AlignHCenter);
    Caption(this, QStringLiteral("POST"), QRect(272, 280, 60, 26), Qt::AlignHCenter);
    // Each row holds the addresses of the two m_Form pointers that the loop fills. A new row also
    // needs its entries in the PRE and POST style lists below and in MakeControlMaps.
    const struct
    {
        const char* group;
        const char* caption;
        int y;
        int height;
        QRadioButton** pre;
        const char* preName;
        QRadioButton** post;
        const char* postName;
    } rows[] = {
        {"groupBox_4", "CHANNELS", 307, 39, &m_Form->m_pOutMeterChannelPreFadRadioButton,
         "m_pOutMeterChannelPreFadRadioButton", &m_Form->m_pOutMeterChannelPostFadRadioButton,
         "m_pOutMeterChannelPostFadRadioButton"},
        {"groupBox_6", "GROUPS", 349, 39, &m_Form->m_pOutMeterGroupsPreFadRadioButton,
         "m_pOutMeterGroupsPreFadRadioButton", &m_Form->m_pOutMeterGroupsPostFadRadioButton,
         "m_pOutMeterGroupsPostFadRadioButton"},
        {"groupBox_5", "AUX", 390, 39, &m_Form->m_pOutMeterAuxPreFadRadioButton, "m_pOutMeterAuxPreFadRadioButton",
         &m_Form->m_pOutMeterAuxPostFadRadioButton, "m_pOutMeterAuxPostFadRadioButton"},
        {"groupBox_7", "MASTERS", 432, 50, &m_Form->m_pOutMeterMasterPreFadRadioButton,
         "m_pOutMeterMasterPreFadRadioButton", &m_Form->m_pOutMeterMasterPostFadRadioButton,
         "m_pOutMeterMasterPostFadRadioButton"},
    };
    for (const auto& row : rows)
    {
        Caption(this, QString::fromLatin1(row.caption), QRect(56, row.y, 120, 36));
        // Each row needs its own box: with one common parent, choosing PRE for AUX would uncheck
        // the choice for GROUPS. The box's left edge lines the buttons up with the headings: 180 +
        // 19 = 199 for PRE and 180 + 92 = 272 for POST.
        QGroupBox* group = MakeSettingsGroup(this, row.group, QString(), QRect(180, row.y, 133, row.height));
        *row.pre = MakeRadio(group, row.preName, 19, 0);
        *row.post = MakeRadio(group, row.postName, 92, 0);
    }
    // The masters start on POST. The other three rows start with neither side checked and show a
    // choice once a value or a click sets one.
    m_Form->m_pOutMeterMasterPostFadRadioButton->setChecked(true);

    // Delay units and the speed of sound that converts distances.
    m_Form->m_pDelayUnitGroup =
        MakeSettingsGroup(this, "groupBox_delayUnit", QStringLiteral("DELAY UNITS"), QRect(56, 520, 311, 87));
    // The four units share one parent box, which makes them a single set of which one can be
    // chosen.
    const struct
    {
        QRadioButton** button;
        const char* name;
        const char* caption;
        int x;
        int y;
    } units[] = {
        {&m_Form->m_pDelayUnitMilliSecondsRadioBtn, "m_pDelayUnitMilliSecondsRadioBtn", "MILLISECONDS", 1, 18},
        {&m_Form->m_pDelayUnitFeetRadioBtn, "m_pDelayUnitFeetRadioBtn", "FEET", 1, 52},
        {&m_Form->m_pDelayUnitMetersRadioBtn, "m_pDelayUnitMetersRadioBtn", "METERS", 146, 18},
        {&m_Form->m_pDelayUnitSamplesRadioBtn, "m_pDelayUnitSamplesRadioBtn", "SAMPLES", 146, 52},
    };
    for (const auto& unit : units)
    {
        *unit.button = MakeRadio(m_Form->m_pDelayUnitGroup, unit.name, unit.x, unit.y);
        // Beside the indicator, centred on it, and clear of the row below and of the box's edge.
        Caption(m_Form->m_pDelayUnitGroup, QString::fromLatin1(unit.caption), QRect(unit.x + 28, unit.y + 2, 112, 32));
    }
    m_Form->m_pDelayUnitMetersRadioBtn->setChecked(true);
    // Unlike the other captions this one is kept in m_Form, because ApplyApplicationFamily hides
    // it together with its field.
    m_Form->m_pSpeedOfSoundLabel = Caption(this, QStringLiteral("SPEED OF SOUND"), QRect(56, 620, 140, 24));
    m_Form->m_pSpeedOfSound = new ZCContinousControl(this);
    m_Form->m_pSpeedOfSound->setObjectName(QStringLiteral("m_pSpeedOfSound"));
    m_Form->m_pSpeedOfSound->setGeometry(200, 620, 58, 24);

    // Peak and clip.
    QGroupBox* peak = MakeSettingsGroup(this, "groupBox_9", QStringLiteral("PEAK AND CLIP"), QRect(390, 70, 290, 142));
    Caption(peak, QStringLiteral("CLIP THRESHOLD"), QRect(10, 36, 130, 21));
    Caption(peak, QStringLiteral("CLIP HOLD"), QRect(10, 70, 130, 21));
    Caption(peak, QStringLiteral("PEAK HOLD"), QRect(10, 106, 130, 21));
    Caption(peak, QStringLiteral("dB"), QRect(206, 36, 60, 21));
    Caption(peak, QStringLiteral("SEC"), QRect(206, 70, 60, 21));
    Caption(peak, QStringLiteral("SEC"), QRect(206, 106, 60, 21));
    m_Form->m_pClipThresholdCombo = MakeList(peak, "m_pClipThresholdCombo", 36);
    m_Form->m_pClipHoldCombo = MakeList(peak, "m_pClipHoldCombo", 70);
    m_Form->m_pPeakHoldCombo = MakeList(peak, "m_pPeakHoldCombo", 106);

    // The mixer window: which meters it shows, and four switches of its behaviour.
    QGroupBox* window = MakeSettingsGroup(this, "groupBox_3", QStringLiteral("MIXER WINDOW"), QRect(365, 263, 301, 91));
    // These two exclude each other as the only radio buttons in this box. Neither is checked until
    // a value or a click sets it.
    m_Form->m_pDisplayInputMetersRadioButton = MakeRadio(window, "m_pDisplayInputMetersRadioButton", 30, 20);
    m_Form->m_pDisplayOutputMetersRadioButton = MakeRadio(window, "m_pDisplayOutputMetersRadioButton", 30, 56);
    Caption(window, QStringLiteral("DISPLAY INPUT METERS"), QRect(95, 20, 200, 35));
    Caption(window, QStringLiteral("DISPLAY OUTPUT METERS"), QRect(95, 56, 200, 35));
    // The switches sit directly on the page, not in a box, so they share one parent; the loop has
    // to switch off the exclusion that follows from that.
    const struct
    {
        QRadioButton** button;
        const char* name;
        const char* caption;
        int y;
    } switches[] = {
        {&m_Form->m_pSelectChannelOnFaderTouchRadioButton, "m_pSelectChannelOnFaderTouchRadioButton",
         "CHANNEL SELECT FOLLOW FADER", 354},
        {&m_Form->m_pLatchModifiers, "m_pLatchModifiers", "LATCH ALT/CTRL", 389},
        {&m_Form->m_pLayersStickyModeRadioButton, "m_pLayersStickyModeRadioButton", "LATCH MIXER MODES", 424},
        {&m_Form->m_pFlipMasterFaderRadioButton, "m_pFlipMasterFaderRadioButton", "AUX CUE ON FLIP", 459},
    };
    for (const auto& item : switches)
    {
        *item.button = MakeRadio(this, item.name, 395, item.y);
        // Independent on/off switches: each sends its own state and the console's 0 unchecks it,
        // so they must not exclude each other as radio buttons on one parent otherwise would.
        (*item.button)->setAutoExclusive(false);
        // The switches are 35 pixels apart; their captions as tall, so the rows do not overlap.
        Caption(this, QString::fromLatin1(item.caption), QRect(460, item.y, 240, 35));
    }

    for (QRadioButton* pre : {m_Form->m_pInMeterPreTrimRadioButton, m_Form->m_pOutMeterChannelPreFadRadioButton,
                              m_Form->m_pOutMeterGroupsPreFadRadioButton, m_Form->m_pOutMeterAuxPreFadRadioButton,
                              m_Form->m_pOutMeterMasterPreFadRadioButton})
        pre->setStyleSheet(QString::fromLatin1(kPreStyle));
    for (QRadioButton* post : {m_Form->m_pInMeterPostTrimRadioButton, m_Form->m_pOutMeterChannelPostFadRadioButton,
                               m_Form->m_pOutMeterGroupsPostFadRadioButton, m_Form->m_pOutMeterAuxPostFadRadioButton,
                               m_Form->m_pOutMeterMasterPostFadRadioButton})
        post->setStyleSheet(QString::fromLatin1(kPostStyle));

    // The lists' items, each showing its value.
    for (int db = 0; db >= -18; --db)
        m_Form->m_pClipThresholdCombo->addItem(QString::number(db));
    // Both hold lists offer 0 to 5 seconds and then the endless hold. The text is the only place
    // an item's value is kept: sending reads it and receiving searches for it, so rewording an
    // item changes what is sent.
    for (QComboBox* hold : {m_Form->m_pClipHoldCombo, m_Form->m_pPeakHoldCombo})
    {
        for (int seconds = 0; seconds <= 5; ++seconds)
            hold->addItem(QString::number(seconds));
        hold->addItem(QString::fromLatin1(kInf));
    }

    QGroupBox* keys =
        MakeSettingsGroup(this, "groupBox_2", QStringLiteral("USER ASSIGNABLE KEYS"), QRect(720, 120, 371, 441));
    BuildUserKeys(keys);

    // findChildren also searches inside the boxes, so this loop must come after the last radio
    // button is made; one created later would send nothing. A button not named as a switch sends 1
    // when clicked, so a new on/off switch must be added to this test.
    for (QRadioButton* button : findChildren<QRadioButton*>())
    {
        const bool isSwitch = button == m_Form->m_pSelectChannelOnFaderTouchRadioButton ||
                              button == m_Form->m_pLatchModifiers || button == m_Form->m_pLayersStickyModeRadioButton ||
                              button == m_Form->m_pFlipMasterFaderRadioButton;
        // clicked comes from the user's action and not from setChecked, so a value received from
        // the console is shown without being sent back. The signal toggled would echo it.
        connect(button, &QAbstractButton::clicked, this,
                isSwitch ? &ZCUISettingsTab::OnSwitchClicked : &ZCUISettingsTab::OnExclusiveClicked);
    }
    // activated is emitted for the user's choice and not for setCurrentIndex, so SetComboFromValue
    // does not trigger a send. The signal has an overload with a text argument in Qt 5, hence the
    // explicit int.
    connect(m_Form->m_pClipHoldCombo, QOverload<int>::of(&QComboBox::activated), this,
            &ZCUISettingsTab::OnHoldActivated);
    connect(m_Form->m_pPeakHoldCombo, QOverload<int>::of(&QComboBox::activated), this,
            &ZCUISettingsTab::OnHoldActivated);
    // The slot's name has the form that Qt's connectSlotsByName looks for. Adding such a call
    // would connect it a second time, and each choice would be sent twice.
    connect(m_Form->m_pClipThresholdCombo, QOverload<int>::of(&QComboBox::activated), this,
            &ZCUISettingsTab::on_m_pClipThresholdCombo_activated);
}

// Can be called before or after the form is made. Without a form it records the wish for MakeForm
// and connects the key handler, which needs no widgets.
int ZCUISettingsTab::BuildControlMaps()
{
    m_bMapsWanted = true;
    if (m_Form.IsMade())
        MakeControlMaps();
    else
        ConnectKeyHandler();
    return 0;
}

// Requires a made form, since it reads the widget pointers. Each entry ties a control number to
// its widget and to the setter that shows a received value.
void ZCUISettingsTab::MakeControlMaps()
{
    // The number must stay with its widget, whatever the order of the rows. Numbers 12 to 14 and
    // 36 are missing here because the lists and the speed field need other setters and are
    // inserted below.
    const std::pair<int, QRadioButton*> buttons[] = {
        {0, m_Form->m_pInMeterPreTrimRadioButton},
        {1, m_Form->m_pInMeterPostTrimRadioButton},
        {2, m_Form->m_pDisplayInputMetersRadioButton},
        {3, m_Form->m_pDisplayOutputMetersRadioButton},
        {4, m_Form->m_pOutMeterChannelPreFadRadioButton},
        {5, m_Form->m_pOutMeterChannelPostFadRadioButton},
        {6, m_Form->m_pOutMeterGroupsPreFadRadioButton},
        {7, m_Form->m_pOutMeterGroupsPostFadRadioButton},
        {8, m_Form->m_pOutMeterAuxPreFadRadioButton},
        {9, m_Form->m_pOutMeterAuxPostFadRadioButton},
        {10, m_Form->m_pOutMeterMasterPreFadRadioButton},
        {11, m_Form->m_pOutMeterMasterPostFadRadioButton},
        {31, m_Form->m_pSelectChannelOnFaderTouchRadioButton},
        {32, m_Form->m_pDelayUnitSamplesRadioBtn},
        {33, m_Form->m_pDelayUnitMilliSecondsRadioBtn},
        {34, m_Form->m_pDelayUnitFeetRadioBtn},
        {35, m_Form->m_pDelayUnitMetersRadioBtn},
        {37, m_Form->m_pLatchModifiers},
        {38, m_Form->m_pLayersStickyModeRadioButton},
        {39, m_Form->m_pFlipMasterFaderRadioButton},
    };
    for (const auto& row : buttons)
        InsertInMaps(row.first, row.second, &ZCUISettingsTab::SetCheckedFromValue);
    InsertInMaps(12, m_Form->m_pClipThresholdCombo, &ZCUISettingsTab::SetComboFromValue);
    InsertInMaps(13, m_Form->m_pClipHoldCombo, &ZCUISettingsTab::SetComboFromValue);
    InsertInMaps(14, m_Form->m_pPeakHoldCombo, &ZCUISettingsTab::SetComboFromValue);
    // The keys take consecutive numbers from kFirstKeyControl on, so key i has kFirstKeyControl +
    // i. They have no setter: their texts are filled by RefreshUserKeyTexts instead of from a
    // value.
    for (int i = 0; i < kNumKeys; ++i)
        InsertInMaps(kFirstKeyControl + i, m_Form->m_FunctionBoxes[i], nullptr);
    InsertInMaps(36, m_Form->m_pSpeedOfSound, &ZCUISettingsTab::SetTextFromValue);
    ConnectKeyHandler();
}

// Does nothing while there is no main window interface or no handler. Qt::UniqueConnection makes
// repeated calls harmless; without it every show would add a connection and one selected key item
// would be handled several times.
void ZCUISettingsTab::ConnectKeyHandler()
{
    // The main window may get its handler after the pages are built: every show tries again.
    if (ZCUserKeyHandler* handler = m_pMainWndInterface != nullptr ? m_pMainWndInterface->GetUserKeyHandler() : nullptr)
        connect(handler, &ZCUserKeyHandler::userKeyItemSelected, this, &ZCUISettingsTab::onUserKeyItemSelected,
                Qt::UniqueConnection);
}

// Makes the form if this is the first use, then picks up a key handler that may have appeared
// since and renews the key texts. It always returns 0.
int ZCUISettingsTab::RefreshPage()
{
    EnsureForm();
    ConnectKeyHandler();
    RefreshUserKeyTexts();
    return 0;
}

// Runs once from the constructor and again from MakeForm. The flag is stored before the early
// return so that MakeForm can apply it later.
void ZCUISettingsTab::ApplyApplicationFamily(bool studio)
{
    m_bStudio = studio;
    setProperty("is_dralvent", studio);
    if (!m_Form.IsMade())
        return;
    m_Form->m_pSelectChannelOnFaderTouchRadioButton->setVisible(!studio);
    // Hiding the box hides its unit buttons and captions, which are its children. The speed field
    // and its label are children of the page and must be hidden one by one.
    m_Form->m_pDelayUnitGroup->setVisible(!studio);
    m_Form->m_pSpeedOfSound->setVisible(!studio);
    m_Form->m_pSpeedOfSoundLabel->setVisible(!studio);
}

// ---- Receiving --------------------------------------------------------------------------------

void ZCUISettingsTab::SetCheckedFromValue(QWidget* widget, double value)
{
    // Accepts exactly 0 and 1; another value, or a widget that is no button, leaves the display as
    // it is.
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr || (value != 1.0 && value != 0.0))
        return;
    const bool check = value == 1.0;
    if (button->isChecked() == check)
        return;
    if (check)
    {
        // Checking needs no special care: Qt itself unchecks the other buttons of the set.
        button->setChecked(true);
        return;
    }
    // An exclusive button cannot be unchecked as such: its exclusivity is lifted meanwhile.
    QButtonGroup* group = button->group();
    // Both settings are saved first and put back after the change; otherwise the next click would
    // leave two buttons of the set checked. For example, 0 for a checked PRE of the input meter
    // leaves neither side checked until POST receives its 1.
    const bool autoExclusive = button->autoExclusive();
    const bool groupExclusive = group != nullptr && group->exclusive();
    button->setAutoExclusive(false);
    if (group != nullptr)
        group->setExclusive(false);
    button->setChecked(false);
    if (group != nullptr)
        group->setExclusive(groupExclusive);
    button->setAutoExclusive(autoExclusive);
}

// The value is turned into text and looked up: 3.0 selects "3" and kInfinite selects "Inf". A
// value without an item, such as 2.5, gives index -1, and the list then shows no selection.
void ZCUISettingsTab::SetComboFromValue(QWidget* widget, double value)
{
    auto* list = qobject_cast<QComboBox*>(widget);
    if (list == nullptr)
        return;
    list->setCurrentIndex(list->findText(ListText(value), Qt::MatchFixedString));
}

// One decimal is the form in which the speed field also shows dragged and typed values. The
// setText call does not emit editingFinished, so nothing is sent back.
void ZCUISettingsTab::SetTextFromValue(QWidget* widget, double value)
{
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->setText(QString::number(value, 'f', 1));
}

// ---- Sending ----------------------------------------------------------------------------------

void ZCUISettingsTab::OnExclusiveClicked()
{
    // Just the button chosen is reported, with 1; the one Qt unchecked in its place sends nothing.
    // The control is identified by sender(), so this works only as a slot called through a signal.
    SendSurfaceEventByWidget(qobject_cast<QWidget*>(sender()), 1.0);
}

// The button has already changed when clicked arrives, so isChecked() is the new state: a click on
// a switch that was off sends 1.
void ZCUISettingsTab::OnSwitchClicked()
{
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (button != nullptr)
        SendSurfaceEventByWidget(button, button->isChecked() ? 1.0 : 0.0);
}

// Serves both hold lists and tells them apart by sender(). The item "Inf" is sent as kInfinite,
// "4" as 4.0.
void ZCUISettingsTab::OnHoldActivated(int index)
{
    auto* list = qobject_cast<QComboBox*>(sender());
    if (list != nullptr)
        SendSurfaceEventByWidget(list, ListValue(list->itemText(index)));
}

void ZCUISettingsTab::on_m_pClipThresholdCombo_activated(int index)
{
    SendSurfaceEventByWidget(m_Form->m_pClipThresholdCombo, m_Form->m_pClipThresholdCombo->itemText(index).toDouble());
}

void ZCUISettingsTab::OnSpeedOfSoundDragged(double value)
{
    // Stored as the speed that OnSpeedOfSoundEdited compares with. When the drag is followed by a
    // loss of focus, unchanged text then counts as no new entry and is not sent again, provided
    // the value has no more than one decimal.
    m_SpeedOfSound = value;
    {
        // Showing the value is no edit of the user's.
        ZCScopedSignalBlock block(m_Form->m_pSpeedOfSound);
        m_Form->m_pSpeedOfSound->setText(QString::number(value, 'f', 1));
    }
    SendSurfaceEventByWidget(m_Form->m_pSpeedOfSound, value);
}

void ZCUISettingsTab::OnSpeedOfSoundEdited()
{
    bool isNumber = false;
    const QString text = m_Form->m_pSpeedOfSound->text();
    const double typed = text.toDouble(&isNumber);
    // The range is checked before rounding. Text that reads as "nan" also fails here, since its
    // comparisons are false.
    if (!text.isEmpty() && isNumber && typed >= kSpeedOfSoundMin && typed <= kSpeedOfSoundMax &&
        typed != m_SpeedOfSound)
    {
        // Rounding by way of the text makes the stored and sent value the same as the one
        // displayed: 300.04 becomes "300.0" and is sent as 300.0.
        m_SpeedOfSound = QString::number(typed, 'f', 1).toDouble();
        SendSurfaceEventByWidget(m_Form->m_pSpeedOfSound, m_SpeedOfSound);
    }
    // Reached whether or not the entry was taken. It replaces refused text with the stored speed
    // and brings an accepted one to one decimal, so "300" is then shown as "300.0".
    ZCScopedSignalBlock block(m_Form->m_pSpeedOfSound);
    m_Form->m_pSpeedOfSound->setText(QString::number(m_SpeedOfSound, 'f', 1));
}
