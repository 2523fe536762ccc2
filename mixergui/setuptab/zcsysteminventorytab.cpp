// The inventory page's form, its tile groups and wiring, and the road from the engine's inventory
// to the tiles.
#include "zcsysteminventorytab.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include <cstring>
#include <optional>
#include <utility>

#include "commonutils_system.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcdeviceactions.h"
#include "zcdevicecontrol.h"
#include "zcdevicestatus.h"
#include "zcdeviceutils.h"
#include "zcformtaborder.h"
#include "zcinventorymenuimplementer.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamsurfacestatus.h"
#include "zsmixerparamsurfacetypes.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

namespace F = tqMixerNS::VNDeviceField;
using tqMixerAppUtils::ZSOwnershipInfo;

namespace {

// The page sheet reaches the child widgets too. Qt type selectors also match subclasses, so the
// ZCDeviceControl rule covers the ZCDeviceControl_Simple tiles that EnsureTiles makes.
const char* const kFormStyle =
    "QComboBox{background: transparent; color: white; selection-background-color: rgb(0, 95, 247);}\n"
    "QComboBox QAbstractItemView{color: white; background: black;}\n"
    "QListView{color: white; background: black;}\n"
    "ZCDeviceControl{background: transparent; border: none;}";

// Shared by the three combo boxes of the form. The :on rule applies while the popup is open and
// swaps the arrow picture for the pushed one.
const char* const kComboArrows =
    "QComboBox::drop-down{border: none; width: 21px;}\n"
    "QComboBox::down-arrow{image: url(:/Resources/Images/cb_down_arrow_off.png); width: 21px; height: 21px;}\n"
    "QComboBox::down-arrow:on{image: url(:/Resources/Images/cb_down_arrow_pushed.png);}\n";

// MakeForm sets this on each combo's popup view rather than on the combo. The selected:disabled
// rule is the most specific of the item rules, so a disabled entry under the pointer keeps its
// grey text and gets no highlight.
const char* const kInventoryPopupStyle =
    "QAbstractItemView{border: 2px solid white; outline: none; background-color: rgb(56, 56, 56); "
    "color: rgb(190, 190, 190); font: 500 15px 'Arial';}\n"
    "QAbstractItemView::item{padding: 6px 20px 5px 0px;}\n"
    "QAbstractItemView::item:selected{background-color: rgb(152,202,255); color: rgb(56, 56, 56);}\n"
    "QAbstractItemView::item:disabled{color: rgb(128,128,128); background-color: rgb(56, 56, 56);}\n"
    "QAbstractItemView::item:selected:disabled{color: rgb(128,128,128); background-color: transparent;}";

const char* const kCentredLabelStyle =
    "color: white; background: transparent; border: none; border-image: none; qproperty-alignment: AlignCenter;";

// Device record bytes the bank refresh follows.
constexpr std::size_t kBootVersion = offsetof(tqMixerNS::ZSVNDevice, m_BootVersion);
constexpr std::size_t kFirmwareVersion = offsetof(tqMixerNS::ZSVNDevice, m_FirmwareVersion);
// Where a created surface keeps its control index inside its 392-byte entry.
constexpr std::size_t kSurfaceControlIndex = 388;

// The four row tops shared by every tile group. Servers and surfaces fill one column each; a bank
// wraps into a second column after its fourth tile.
const int kTileY[4] = {139, 275, 412, 548};

QString FromUtf8Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// The size is set in pixels, not points, because the widgets have fixed pixel geometry: a point
// size would grow with the screen's DPI and overflow the 19 px boxes.
QFont ArialPixels(int pixels, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

// The engine signals are connected here, while neither the form nor the tiles exist. A handler
// that can run that early must cope with it: the surface handlers and OnMainWindowGoingDown test
// TilesMade(), and the sample rate mode and preference state wait in m_Pending members until
// MakeForm replays them.
ZCSystemInventoryTab::ZCSystemInventoryTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource,
                                           const QString& text, int width, int height, QWidget* parent,
                                           Qt::WindowFlags flags)
    : ZCSystemInventoryUI_Base(mainWnd, signalSource, text, parent, flags, 2),
      m_PageText(text),
      m_pMainWnd2(mainWnd),
      m_FixedWidth(width),
      m_FixedHeight(height),
      m_Form(this, [this] { MakeForm(); })
{
    // The page itself stands as the form would leave it; the form's widgets wait for its first show.
    setObjectName(QStringLiteral("UISystemInventoryTab"));
    setWindowTitle(QStringLiteral("Frame"));
    resize(1120, 693);
    setMinimumSize(1120, 693);
    setMaximumSize(1200, 693);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    SetOwnStyleSheet(QString::fromLatin1(kFormStyle));
    // The parent set on the next line ties its lifetime to the page: Qt deletes it with the page's
    // other children.
    m_pMenuImplementer = new ZCInventoryMenuImplementer(mainWnd);
    m_pMenuImplementer->setParent(this);
    // setFixedSize replaces both the minimum and the maximum set above, so the final size is the
    // one the caller passed.
    setFixedSize(width, height);
    setLineWidth(0);
    setContextMenuPolicy(Qt::CustomContextMenu);

    // Wiring.
    if (signalSource)
    {
        connect(signalSource, &ZCMainWndEvents::inventoryChanged, this, &ZCSystemInventoryTab::OnInventoryChanged);
        connect(signalSource, &ZCMainWndEvents::soeMasterChanged, this, &ZCSystemInventoryTab::OnSoEMasterChanged);
        // Signal to signal: the page repeats this under its own name, and so does the
        // exclusiveness signal below. ConnectTile hooks the tiles to the page's signals, so tiles
        // made much later need no access to the signal source.
        connect(signalSource, &ZCMainWndEvents::deviceIdentifyStateChanged, this,
                &ZCSystemInventoryTab::deviceIdentifyStateChanged);
        connect(signalSource, &ZCMainWndEvents::exclusivenessNotification, this,
                &ZCSystemInventoryTab::exclusivenessNotification);
        connect(signalSource, &ZCMainWndEvents::goingDown, this, &ZCSystemInventoryTab::OnMainWindowGoingDown);
        // The signal has two overloads, so qOverload must pick one. The form with four arguments
        // updates the one tile that shows the named surface; the form without arguments reads all
        // surfaces again.
        connect(signalSource, qOverload<QString, QString, long, QString>(&ZCMainWndEvents::surfaceDriverStatusChanged),
                this, &ZCSystemInventoryTab::OnSurfaceDriverStatusChanged);
        connect(signalSource, qOverload<>(&ZCMainWndEvents::surfaceDriverStatusChanged), this,
                &ZCSystemInventoryTab::RefreshSurfaceGUI);
    }
    // Both pointers are needed: mainWnd receives the call, and signalSource is the context object,
    // whose event loop runs the queued lambda and whose destruction ends the connection.
    if (signalSource && mainWnd)
    {
        // Deferred on purpose: the window's answer refills the LAN list from the console's choice,
        // which must not happen inside the list's own change handler.
        connect(
            this, &ZCSystemInventoryTab::interfaceSelectionChanged, signalSource,
            [mainWnd](QString name) { mainWnd->HandleInterfaceChangeRequest(name); }, Qt::QueuedConnection);
    }
    ConnectNetworkSignals(signalSource);

    // Single shot, so one start gives one timeout and a slow poll cannot pile up further ones;
    // polling goes on only if the timer is started again. It starts before the form exists, which
    // is why MakeForm ends with a look at m_bLinkPolled.
    m_pLinkTimer = new QTimer(this);
    m_pLinkTimer->setSingleShot(true);
    connect(m_pLinkTimer, &QTimer::timeout, this, &ZCSystemInventoryTab::OnLinkSpeedTimeOut);
    m_pLinkTimer->start(kLinkPollMs);
}

// Runs once the form is needed, through the callback given to m_Form. The order matters: BuildForm
// makes the widgets and names them, then they are filled and styled, then the slots are connected
// by name, and only then is the state that arrived early put on them.
void ZCSystemInventoryTab::MakeForm()
{
    BuildForm();
    m_Form->m_pVNHostName->setText(m_PageText);
    m_pDeviceContextMenu = new QMenu(this);
    m_pDeviceContextMenu->setStyleSheet(kDeviceMenuStyle);
    m_Form->m_pCbSampleRatePref->addItem(UIConst::kStrSlave, 0);
    m_Form->m_pCbSampleRatePref->addItem(UIConst::kStrMaster, 1);
    for (int i = 0; i < 2; ++i)
        m_Form->m_pCbSampleRatePref->setItemData(i, ArialPixels(15, false), Qt::FontRole);
    m_Form->m_pLinkStatusLabel->setStyleSheet(QString::fromLatin1(kCentredLabelStyle));
    m_Form->m_pLinkSpeedLabel->setStyleSheet(QString::fromLatin1(kCentredLabelStyle));

    // Fonts.
    m_Form->m_pVNHostName->setFont(ArialPixels(8, true));
    // The clock preference beside the rate reads as the rate does: the page's 12 pt would not fit
    // the box's 19 px.
    for (QWidget* w : {static_cast<QWidget*>(m_Form->m_pCbLan), static_cast<QWidget*>(m_Form->m_pLinkStatusLabel),
                       static_cast<QWidget*>(m_Form->m_pLinkSpeedLabel), static_cast<QWidget*>(m_Form->m_pCbSampleRate),
                       static_cast<QWidget*>(m_Form->m_pCbSampleRatePref)})
        w->setFont(ArialPixels(13, true));

    // The LAN port and the sample rate change only by a pick from their lists.
    m_Form->m_pCbLan->installEventFilter(this);
    // The filter takes the wheel and the stepping keys away from these two boxes; see eventFilter.
    // The preference box gets no filter.
    m_Form->m_pCbSampleRate->installEventFilter(this);
    for (QComboBox* combo : {m_Form->m_pCbLan, m_Form->m_pCbSampleRate, m_Form->m_pCbSampleRatePref})
    {
        // A combo's default delegate does not honour the padding and other ::item rules of a style
        // sheet; QStyledItemDelegate does. The combo is its parent and so frees it.
        combo->setItemDelegate(new QStyledItemDelegate(combo));
        combo->view()->setStyleSheet(QString::fromLatin1(kInventoryPopupStyle));
    }
    // Connects slots named on_<object name>_<signal> to the child with that object name, such as
    // on_m_pQuitBtn_clicked. It must follow BuildForm, and renaming an object there without its
    // slot cuts the connection without a compile error.
    QMetaObject::connectSlotsByName(this);
    ConnectNetworkControls();

    // A value is present only if the state was set before the form existed. Both are replayed now
    // that the boxes are there, then cleared so that an old value cannot be applied again.
    if (m_PendingSRPrefEnabled)
        OnEnableSRPrefCB(*m_PendingSRPrefEnabled);
    if (m_PendingSRMode)
        SetSRModeOnUI(*m_PendingSRMode);
    m_PendingSRPrefEnabled.reset();
    m_PendingSRMode.reset();
    // If the link was polled before the labels existed, its result is shown now; otherwise they
    // keep the "not available" text from BuildForm until a poll comes.
    if (m_bLinkPolled)
        ShowLinkState();
}

const char* const ZCSystemInventoryTab::kLinkUpStyle = kCentredLabelStyle;

ZCSystemInventoryTab::~ZCSystemInventoryTab()
{
    // The tiles are hidden as the page goes, and an identifying tile reports that hide to the page:
    // by then the page is no longer whole, so it stops listening first.
    if (!TilesMade())
        return;
    // disconnect(this) drops all connections from a tile to the page in one call. The tiles
    // themselves are children and are deleted later, by the QWidget base destructor, when this
    // class's members are already gone.
    for (auto* group : {&m_BankA, &m_BankB})
        for (ZCDeviceControl* tile : *group)
            tile->disconnect(this);
    for (ZCDeviceControl* tile : m_Servers)
        tile->disconnect(this);
    for (ZCDeviceControl* tile : m_Controls)
        tile->disconnect(this);
}

void ZCSystemInventoryTab::BuildForm()
{
    // The LAN box is made first and so lies lowest among the form's widgets. EnsureTiles relies on
    // that: it stacks each tile under this one box and thereby puts it under the whole form.
    // Making another widget before it would leave that widget beneath the tiles.
    m_Form->m_pCbLan = new QComboBox(this);
    m_Form->m_pCbLan->setObjectName(QStringLiteral("cbLan"));
    m_Form->m_pCbLan->setGeometry(393, 64, 375, 19);
    m_Form->m_pCbLan->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_Form->m_pCbLan->setMinimumContentsLength(15);
    m_Form->m_pCbLan->setStyleSheet(QString::fromLatin1(kComboArrows));

    // Both labels differ only in name and x position. They start with the "not available" text,
    // which stands until a link state is shown.
    auto makeLinkLabel = [this](const char* name, int x) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(x, 33, 53, 19);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setLineWidth(0);
        label->setText(UIConst::kStrNotAvailable);
        return label;
    };
    m_Form->m_pLinkStatusLabel = makeLinkLabel("m_pLinkStatusLabel", 599);
    m_Form->m_pLinkSpeedLabel = makeLinkLabel("m_pLinkSpeedLabel", 715);

    m_Form->m_pVNHostName = new QLabel(this);
    m_Form->m_pVNHostName->setObjectName(QStringLiteral("m_pVNHost_Name"));
    m_Form->m_pVNHostName->setGeometry(30, 63, 174, 19);
    m_Form->m_pVNHostName->setStyleSheet(
        QStringLiteral("color: white; font: 13px \"Arial\"; font-weight: bold; margin: 0px 2px 0px 7px;"));
    // Says whose name that is: alone, the host name is a word at the page's corner.
    m_Form->m_pVNHostCaption = new QLabel(QStringLiteral("THIS COMPUTER"), this);
    m_Form->m_pVNHostCaption->setObjectName(QStringLiteral("m_pVNHostCaption"));
    m_Form->m_pVNHostCaption->setGeometry(30, 82, 174, 15);
    m_Form->m_pVNHostCaption->setStyleSheet(
        QStringLiteral("color: rgb(162,167,173); font: 11px \"Arial\"; font-weight: bold; margin: 0px 2px 0px 7px;"));
    m_Form->m_pVNHostCaption->setBuddy(m_Form->m_pVNHostName);

    const QString disabledArrow =
        QStringLiteral("QComboBox::down-arrow:disabled{image: url(:/Resources/Images/cb_down_arrow_dis.png);}\n");
    m_Form->m_pCbSampleRate = new QComboBox(this);
    m_Form->m_pCbSampleRate->setObjectName(QStringLiteral("cbSampleRate"));
    m_Form->m_pCbSampleRate->setGeometry(809, 65, 124, 19);
    // Disabled while the console follows another clock master (SLAVE): its outline stays in sight, so
    // the rate still reads as a control that MASTER gives back.
    m_Form->m_pCbSampleRate->setStyleSheet(
        QString::fromLatin1(kComboArrows) + disabledArrow +
        QStringLiteral("QComboBox:disabled{color: rgb(110, 110, 110); border: 1px solid rgb(110, 110, 110);}"));
    m_Form->m_pCbSampleRatePref = new QComboBox(this);
    m_Form->m_pCbSampleRatePref->setObjectName(QStringLiteral("cbSampleRatePref"));
    m_Form->m_pCbSampleRatePref->setGeometry(940, 65, 124, 19);
    m_Form->m_pCbSampleRatePref->setStyleSheet(QString::fromLatin1(kComboArrows) + disabledArrow);

    m_Form->m_pRescanBtn = new QPushButton(this);
    m_Form->m_pRescanBtn->setObjectName(QStringLiteral("m_pRescanBtn"));
    m_Form->m_pRescanBtn->setGeometry(252, 57, 90, 31);
    // Its face is a plain button: the caption is the button's own text.
    m_Form->m_pRescanBtn->setText(QStringLiteral("RESCAN"));
    m_Form->m_pRescanBtn->setStyleSheet(
        QStringLiteral("QPushButton{border-image: url(:/Resources/Images/start_off.png); color: rgb(230, 230, 230); "
                       "font: bold 13px \"Arial\";}\n"
                       "QPushButton:pressed{border-image: url(:/Resources/Images/start_pushed.png);}"));
    m_Form->m_pQuitBtn = new QPushButton(this);
    m_Form->m_pQuitBtn->setObjectName(QStringLiteral("m_pQuitBtn"));
    m_Form->m_pQuitBtn->setGeometry(119, 28, 89, 30);
    m_Form->m_pQuitBtn->setStyleSheet(
        QStringLiteral("QPushButton{border-image: url(:/Resources/Images/quit_off.png);}\n"
                       "QPushButton:pressed{border-image: url(:/Resources/Images/quit_pushed.png);}"));
}

// The tiles are most of the page's widgets, and a start that never opens the page should not pay
// for them: they are made when the page first shows, before it paints, or when someone asks for one.
void ZCSystemInventoryTab::EnsureTiles()
{
    // The first tile's pointer doubles as the "already made" flag. It is set in the first turn of
    // the loop below, so a nested call from the set-up code, for example through BankTile, returns
    // at once instead of making a second set.
    if (m_BankA[0])
        return;
    // Below the form's widgets: the form comes first.
    EnsureForm();
    // Makes one tile as a child of the page, which owns it. The border rule is appended to the
    // tile's own sheet because a widget's own sheet outranks its parent's, and it comes last so
    // that it wins over equal rules before it. Only servers and surfaces ask for click focus.
    auto makeTile = [this](const QString& name, int x, int y, bool clickFocus) {
        auto* tile = new ZCDeviceControl_Simple(this, ZCDeviceControl::eTileEmpty, 0, -1);
        tile->setObjectName(name);
        tile->setGeometry(x, y, 120, 130);
        tile->setStyleSheet(tile->styleSheet() +
                            QStringLiteral("\nZCDeviceControl{background: transparent; border: none;}"));
        if (clickFocus)
            tile->setFocusPolicy(Qt::ClickFocus);
        // Below the form's other widgets, in the order they were made, as if made first.
        tile->stackUnder(m_Form->m_pCbLan);
        return tile;
    };
    // Tiles run down four rows, then into the next column 128 px to the right. Index 4, for
    // example, gives column 1 and row 0: bank A puts it at x 127 + 128 = 255, bank B at 441 + 128
    // = 569, both at y 139.
    for (int i = 0; i < kBankTiles; ++i)
    {
        const int column = i / 4;
        const int y = kTileY[i % 4];
        m_BankA[i] = makeTile(QStringLiteral("m_pIODeviceA%1").arg(i + 1), 127 + 128 * column, y, false);
        m_BankB[i] = makeTile(QStringLiteral("m_pIODeviceB%1").arg(i + 1), 441 + 128 * column, y, false);
    }
    for (int i = 0; i < kServerTiles; ++i)
    {
        m_Servers[i] = makeTile(QStringLiteral("m_pVNServer%1").arg(i + 1), 755, kTileY[i], true);
        m_Controls[i] = makeTile(QStringLiteral("m_pControlDevice%1").arg(i + 1), 941, kTileY[i], true);
    }

    // Numbering: bank tiles by bank, servers and surfaces keep bank -1.
    for (int i = 0; i < kBankTiles; ++i)
    {
        // The slot index restarts at 0 in each bank, but the header counts on: slot 2 shows "3 -"
        // in bank 0 and 3 + kBankTiles in bank 1. The slot map numbers its keys in the same way,
        // counted from 0.
        for (int bank = 0; bank < 2; ++bank)
        {
            ZCDeviceControl* tile = bank == 0 ? m_BankA[i] : m_BankB[i];
            tile->SetSlotIndex(i);
            tile->SetBank(bank);
            tile->SetHeaderText(QStringLiteral("%1 -").arg(i + 1 + bank * kBankTiles));
        }
    }
    for (int i = 0; i < kServerTiles; ++i)
    {
        m_Servers[i]->SetSlotIndex(i);
        m_Servers[i]->SetHeaderText(QStringLiteral("%1 -").arg(i + 1));
        m_Servers[i]->SetTileType(ZCDeviceControl::eTileServer);
        SetServerTile(i, m_Servers[i]);
    }
    for (int i = 0; i < kControlTiles; ++i)
    {
        m_Controls[i]->SetSlotIndex(i);
        m_Controls[i]->SetHeaderText(QStringLiteral("%1 -").arg(i + 1));
        m_Controls[i]->SetTileType(ZCDeviceControl::eTileSurface);
    }
    // Banks and servers start out cleared. Surface tiles are left out here, because
    // RefreshSurfaceGUI clears each one that has no surface to show.
    for (ZCDeviceControl* tile : m_BankA)
        tile->ClearDevice();
    for (ZCDeviceControl* tile : m_BankB)
        tile->ClearDevice();
    for (ZCDeviceControl* tile : m_Servers)
        tile->ClearDevice();
    auto setFonts = [](ZCDeviceControl* tile) { tile->SetFonts(ArialPixels(11, false), ArialPixels(11, true)); };
    for (ZCDeviceControl* tile : m_BankA)
        setFonts(tile);
    for (ZCDeviceControl* tile : m_BankB)
        setFonts(tile);
    for (ZCDeviceControl* tile : m_Servers)
        setFonts(tile);
    for (ZCDeviceControl* tile : m_Controls)
        setFonts(tile);

    // The flags are settings, sharing and page signals. Bank tiles get all three, servers only the
    // page's identify and exclusiveness signals, surfaces only the settings ones. Connecting after
    // the set-up keeps anything the tiles emit during it away from the page's slots.
    for (ZCDeviceControl* tile : m_BankA)
        ConnectTile(tile, true, true, true);
    for (ZCDeviceControl* tile : m_BankB)
        ConnectTile(tile, true, true, true);
    for (ZCDeviceControl* tile : m_Servers)
        ConnectTile(tile, false, false, true);
    for (ZCDeviceControl* tile : m_Controls)
        ConnectTile(tile, true, false, false);

    // The focus chain the page had when the tiles came first: each tile after the one made before
    // it, then the form's own order.
    QWidget* previous = this;
    // Each step puts a tile behind the previous one, so the banks alternate: A1, B1, A2, B2 and so
    // on, followed by server and surface pairs.
    for (int i = 0; i < kBankTiles; ++i)
        for (ZCDeviceControl* tile : {m_BankA[i], m_BankB[i]})
            setTabOrder(previous, tile), previous = tile;
    for (int i = 0; i < kServerTiles; ++i)
        for (ZCDeviceControl* tile : {m_Servers[i], m_Controls[i]})
            setTabOrder(previous, tile), previous = tile;
    // setTabOrder moves its second widget to just behind the first, so these calls rearrange the
    // chain built above. They must run from front to back: LAN box, bank A tiles 1, 2 and 5, the
    // servers, then the surfaces. Swapping two calls gives a different order.
    setTabOrder(m_Form->m_pCbLan, m_BankA[0]);
    setTabOrder(m_BankA[0], m_BankA[1]);
    setTabOrder(m_BankA[1], m_BankA[4]);
    setTabOrder(m_BankA[4], m_Servers[0]);
    for (int i = 1; i < kServerTiles; ++i)
        setTabOrder(m_Servers[i - 1], m_Servers[i]);
    setTabOrder(m_Servers[3], m_Controls[0]);
    for (int i = 1; i < kControlTiles; ++i)
        setTabOrder(m_Controls[i - 1], m_Controls[i]);
    // Made inside a page that already shows (its first show), they show with it.
    if (isVisible())
    {
        // Qt shows the children that exist when the parent is shown; a child added to a visible
        // parent stays hidden until its own show(). EnsureTiles runs from showEvent, when the page
        // already counts as visible, so without this the first show would have no tiles.
        for (int i = 0; i < kBankTiles; ++i)
            m_BankA[i]->show(), m_BankB[i]->show();
        for (int i = 0; i < kServerTiles; ++i)
            m_Servers[i]->show(), m_Controls[i]->show();
    }
}

// Wires one tile in both directions: its clicks, renames and menu requests go to the page, and
// with pageSignals the page's identify and exclusiveness signals go back to the tile. Call it once
// per tile, since a second call would double each connection and run the slots twice.
void ZCSystemInventoryTab::ConnectTile(ZCDeviceControl* tile, bool settings, bool sharing, bool pageSignals)
{
    connect(tile, &ZCDeviceControl::DeviceNameChanged, this, &ZCSystemInventoryTab::OnDeviceFriendlyNameChanged);
    connect(tile, &ZCDeviceControl::IdentifyButtonClicked, this, &ZCSystemInventoryTab::OnIdentifyButtonClicked);
    connect(tile, &ZCDeviceControl::FirmwareUpdateButtonClicked, this, &ZCSystemInventoryTab::OnFWUpdateButtonClicked);
    if (settings)
    {
        connect(tile, &ZCDeviceControl::settingsButtonClicked, this, &ZCSystemInventoryTab::OnSettingsBtnClicked);
        connect(tile, &ZCDeviceControl::DeviceImageDBClicked, this, &ZCSystemInventoryTab::OnDeviceImageDBClicked);
    }
    if (sharing)
        connect(tile, &ZCDeviceControl::sharingButtonClicked, this, &ZCSystemInventoryTab::SetDeviceExclusiveness);
    tile->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tile, &ZCDeviceControl::customContextMenuRequested, this, &ZCSystemInventoryTab::ShowDeviceMenu);
    if (pageSignals)
    {
        connect(this, &ZCSystemInventoryTab::deviceIdentifyStateChanged, tile, &ZCDeviceControl::UpdateIdentifyState);
        connect(this, &ZCSystemInventoryTab::exclusivenessNotification, tile, &ZCDeviceControl::UpdateSharingBtn);
    }
}

// Asking for any tile makes the form and all the tiles, even from a const caller. Code that must
// not force them into being tests TilesMade() first. An index out of range or a bank other than 0
// and 1 gives nullptr, which callers have to check.
ZCDeviceControl* ZCSystemInventoryTab::BankTile(int bank, int index) const
{
    const_cast<ZCSystemInventoryTab*>(this)->EnsureTiles();  // the page looks the same either way
    if (index < 0 || index >= kBankTiles)
        return nullptr;
    return bank == 0 ? m_BankA[index] : bank == 1 ? m_BankB[index] : nullptr;
}

ZCDeviceControl* ZCSystemInventoryTab::ServerTile(int index) const
{
    const_cast<ZCSystemInventoryTab*>(this)->EnsureTiles();
    return index >= 0 && index < kServerTiles ? m_Servers[index] : nullptr;
}

ZCDeviceControl* ZCSystemInventoryTab::ControlTile(int index) const
{
    const_cast<ZCSystemInventoryTab*>(this)->EnsureTiles();
    return index >= 0 && index < kControlTiles ? m_Controls[index] : nullptr;
}

// ---- refresh ------------------------------------------------------------------------------------------

void ZCSystemInventoryTab::showEvent(QShowEvent* event)
{
    // The form is made by now (its holder watches the show); the tiles come with the first show.
    EnsureTiles();
    // The page itself takes the focus, so no box or button on it starts out with the keyboard.
    setFocus(Qt::OtherFocusReason);
    ZCSystemInventoryUI_Base::showEvent(event);
    // Every show reads everything again. That is needed because RefreshPage does nothing while the
    // page is hidden, so changes in the meantime may not have reached the widgets.
    RefreshPage();
}

// What one RefreshPage run has already read. It lives on that function's stack and is reached
// through m_pRefreshReads, which is null at other times; the read functions then ask the engine
// directly. An empty member means "not read yet".
struct ZCSystemInventoryTab::ZSRefreshReads
{
    // Handed over by RefreshVNDevicesGUI once the tiles are filled, and null if that read failed.
    // RefreshInventory() only lends it out.
    tqMixerNS::ZSMixerParamRecordPtr<tqMixerNS::ZSMixerParamVeldranetInventory> m_pInventory;
    std::optional<std::pair<int, int>> m_UserRate;  // the read's result and the rate
    // A present but empty text means the rate was asked for and not given, so a failed read is not
    // repeated for the next host tile.
    std::optional<QString> m_HostClock;
};

// Refreshes the visible page in one pass: tiles, surfaces, LAN ports, sample rates, then the clock
// mode. It returns 0 even when a read fails; the part concerned then deals with the failure
// itself.
int ZCSystemInventoryTab::RefreshPage()
{
    if (!IsPageVisible())
        return 0;
    // The tiles, the rate box and its colours show the same inventory and rates: read once.
    ZSRefreshReads reads;
    // From here on the read functions share this record. It has to be set before UpdateDevicesGUI,
    // or each of them would go to the engine again.
    m_pRefreshReads = &reads;
    // Clears the pointer on every way out, so it cannot be left pointing into a finished stack
    // frame. The guard is declared after reads and is therefore destroyed before it.
    struct ZSForget
    {
        ZSRefreshReads*& m_pReads;
        ~ZSForget() { m_pReads = nullptr; }
    } forget{m_pRefreshReads};
    if (m_pMainWndInterface && !m_pMainWndInterface->IsVNConfigWizardEnabled())
        m_Form->m_pRescanBtn->hide();
    UpdateDevicesGUI();
    auto drivers =
        std::make_unique<tqMixerNS::ZSMixerParamSurfaceTypes>(tqMixerNS::eMixerParamType_AvailableSurfaceTypesInfo);
    // The stored list is replaced only after a successful read; on failure GetSurfaceDriverNames
    // goes on answering from the last good one.
    if (m_pMainWndInterface && m_pMainWndInterface->GetMixerParam(drivers.get()) == 0)
        m_pSurfaceDrivers = std::move(drivers);
    RefreshSurfaceGUI();
    RefreshLanPorts();
    RefreshSampleRates();
    tqMixerNS::ZSMixerParam mode(tqMixerNS::eMixerParamType_SysInvSRMode);
    if (m_pMainWndInterface && m_pMainWndInterface->GetMixerParam(&mode) == 0)
        SetSRModeOnUI(mode.m_Value);
    show();
    return 0;
}

int ZCSystemInventoryTab::RefreshSystemGUI()
{
    return RefreshVNDevicesGUI();
}

// Reads the assigned inventory once and fills both banks and the servers from it. It returns -7
// without a main window and the engine's code if the read fails; in that case the tiles and the
// slot map stay as they were.
int ZCSystemInventoryTab::RefreshVNDevicesGUI()
{
    EnsureTiles();
    if (!m_pMainWndInterface)
        return -7;
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    const int result = m_pMainWndInterface->GetMixerParam(inventory.get());
    std::string localMac;
    if (result != 0)
    {
        ZLOG(6, "eMixerParamType_AssignedInventory failed");
        tqMixerAppUtils::GetLocalInterfaceMac(m_pMainWndInterface, localMac);
        return result;
    }
    // Emptied before the banks are filled, because AddDeviceToSlotMap refuses a key that is
    // already there: old entries would otherwise block the new ones.
    m_SlotMap.clear();
    tqMixerAppUtils::GetLocalInterfaceMac(m_pMainWndInterface, localMac);
    RefreshDevicesGUIByBank(*inventory, localMac, kBankTiles, 0);
    RefreshDevicesGUIByBank(*inventory, localMac, kBankTiles, 1);
    RefreshVNSDevicesGUI(*inventory);
    // Comes last, since the move leaves the local pointer empty. Later readers in the same page
    // refresh get this very copy, including the I/O box name that RefreshIODevice writes over an
    // unnamed device.
    if (m_pRefreshReads)
        m_pRefreshReads->m_pInventory = std::move(inventory);
    return 0;
}

// A borrowed pointer: null outside a page refresh or before the inventory has been read, and no
// longer valid once RefreshPage returns. Callers must not keep it.
const tqMixerNS::ZSMixerParamVeldranetInventory* ZCSystemInventoryTab::RefreshInventory() const
{
    return m_pRefreshReads ? m_pRefreshReads->m_pInventory.get() : nullptr;
}

// The result code is kept along with the rate, so a failed read is answered from memory too, with
// the same code. Needs a main window: the pointer is used without a test, and callers such as
// RefreshVNDevicesGUI have checked it.
int ZCSystemInventoryTab::ReadUserSampleRate(int& rate)
{
    if (m_pRefreshReads && m_pRefreshReads->m_UserRate)
    {
        rate = m_pRefreshReads->m_UserRate->second;
        return m_pRefreshReads->m_UserRate->first;
    }
    const int result = m_pMainWndInterface->GetUserSampleRate(rate);
    if (m_pRefreshReads)
        m_pRefreshReads->m_UserRate = std::make_pair(result, rate);
    return result;
}

QString ZCSystemInventoryTab::HostClockText()
{
    if (m_pRefreshReads && m_pRefreshReads->m_HostClock)
        return *m_pRefreshReads->m_HostClock;
    // A rate the engine did not give shows no clock text, not the record's -1.
    tqMixerNS::ZSMixerParam rate(tqMixerNS::eMixerParamType_SysInvSampleRate);
    // The rate counts only if the read succeeds and gives a number above zero; in other cases the
    // text is empty, and that empty text is remembered as well.
    const QString clock = m_pMainWndInterface->GetMixerParam(&rate) == 0 && rate.m_Value > 0
                              ? tqMixerAppUtils::FormatSampleRate(rate.m_Value)
                              : QString();
    if (m_pRefreshReads)
        m_pRefreshReads->m_HostClock = clock;
    return clock;
}

// The key is the slot index in bank 0 and slot index + kBankTiles in bank 1. The class is 0 for an
// I/O device and 1 for a host. The first entry for a key stays; a second one is refused with -1.
// The address text is cut to 18 characters.
int ZCSystemInventoryTab::AddDeviceToSlotMap(int key, int deviceClass, const QString& mac)
{
    if (m_SlotMap.contains(key))
        return -1;
    m_SlotMap.insert(key, {deviceClass, mac.left(18)});
    return 0;
}

// Decides for each slot of a bank what its tile shows: an I/O device if one sits there, else a
// host, else nothing. Within a list the first match wins. The inventory is not const because
// filling an I/O tile may rewrite the device's name in it.
void ZCSystemInventoryTab::RefreshDevicesGUIByBank(tqMixerNS::ZSMixerParamVeldranetInventory& inventory,
                                                   const std::string& localMac, int count, int bank)
{
    int rate = 0;
    const int rateResult = ReadUserSampleRate(rate);
    // A missing rate is logged but does not stop the refresh, so the tiles still get their names
    // and states.
    if (rateResult != 0)
        ZLOG(6, "Unable to retrieve sample rate for the device"
                    << " error code: " << rateResult);
    const int configured = m_pMainWndInterface->GetIOBankConfig(bank);
    tqMixerNS::ZSVNInventory& ios = inventory.m_IODevices;
    const tqMixerNS::ZSVNInventory& hosts = inventory.m_Hosts;
    for (int i = 0; i < count; ++i)
    {
        ZCDeviceControl* tile = BankTile(bank, i);
        if (!tile)
            continue;
        // Slots beyond the bank's configured count are cleared without a look at the inventory.
        // With a count of 4, slots 0 to 3 are looked up and slot 4 onwards stays empty, even if a
        // device reports that place.
        if (i >= configured)
        {
            tile->ClearDevice();
            continue;
        }
        // A device belongs here only if the main window accepts it for this bank and its own bank
        // and slot numbers both match.
        auto inSlot = [&](const tqMixerNS::ZSVNDevice& device) {
            return m_pMainWndInterface->IsValidSlotForGivenVNDevice(bank, device) && device.m_BankIndex == bank &&
                   device.m_SlotIndex == i;
        };
        tqMixerNS::ZSVNDevice* io = nullptr;
        for (uint32_t n = 0; n < ios.GetValidCount() && !io; ++n)
            if (inSlot(ios.m_Devices[n]))
                io = &ios.m_Devices[n];
        if (io)
        {
            RefreshIODevice(tile, *io, localMac, bank, i, rate, ios.GetValidCount() > 0);
            continue;
        }
        const tqMixerNS::ZSVNDevice* host = nullptr;
        for (uint32_t n = 0; n < hosts.GetValidCount() && !host; ++n)
            if (inSlot(hosts.m_Devices[n]))
                host = &hosts.m_Devices[n];
        if (host)
            RefreshHostDevice(tile, *host, bank, i);
        else
            tile->ClearDevice();
    }
}

// Fills one bank tile from an I/O device record. Identity and device data go in first, then the
// status texts, and the buttons last, because the sharing button's state depends on the tile's own
// address and enabled state.
void ZCSystemInventoryTab::RefreshIODevice(ZCDeviceControl* tile, tqMixerNS::ZSVNDevice& device,
                                           const std::string& localMac, int bank, int index, int userSampleRate,
                                           bool haveIODevices)
{
    const std::string mac = F::GetMAC(device);
    // The device's ownership is read once; everything below decides from it.
    ZSOwnershipInfo ownership;
    tqMixerAppUtils::ReadDeviceOwnership(m_pMainWndInterface, mac, ownership);
    tile->SetAssigned(true);
    AddDeviceToSlotMap(bank == 0 ? index : index + kBankTiles, 0, QString::fromLatin1(mac.c_str()));
    // An unnamed device shows as an I/O box (in the copy this refresh works on).
    if (F::GetName(device) == "-1")
    {
        // The whole field is zeroed first so that nothing of the old text remains behind the new
        // name. This has to happen before FillVNDeviceData, which is given the same record.
        std::memset(device.m_Name, 0, sizeof(device.m_Name));
        std::strncpy(device.m_Name, UIConst::kStrIOBox.toUtf8().constData(), 64);
    }
    // The test for an empty address matters: if the local address could not be read, a device that
    // has none either would otherwise be marked as the local one.
    tile->SetMarkerFlag(!localMac.empty() && mac == localMac);
    tile->SetVirtualDevice(tqMixerAppUtils::IsThisVirtualIOBox(m_pMainWndInterface, mac));
    tqMixerAppUtils::FillVNDeviceData(m_pMainWndInterface, device, tile, &ownership);
    tile->SetTileType(ZCDeviceControl::eTileIODevice);
    tile->SetVersions(F::GetText(device, kFirmwareVersion, sizeof(device.m_FirmwareVersion)).c_str(),
                      F::GetText(device, kBootVersion, sizeof(device.m_BootVersion)).c_str());
    tile->SetFirmwareSuppressed(F::GetByte(device, F::kRestartNeeded) != 0);
    const bool otherHost = tqMixerAppUtils::IsDeviceOwnedByOtherHost(ownership);
    const bool notResponding = IsOwnerNotResponding(ownership);
    // While m_bForceFirmwareKey is set, a refresh leaves the firmware button as it stands.
    if (!m_bForceFirmwareKey)
        tile->UpdateFirmwareButton(F::IsConnected(device), F::GetByte(device, F::kStatusHeld) != 0,
                                   F::GetByte(device, F::kFault) != 0, F::GetByte(device, F::kUpdateAvailable) != 0,
                                   otherHost, notResponding, false);
    // As the utilities answer it: a true answer enables the settings button.
    tile->SetSettingsEnabled(tqMixerAppUtils::IsDeviceControlLocked(device, ownership));
    tile->SetModelAndVendor(
        FromUtf8Text(F::GetText(device, offsetof(tqMixerNS::ZSVNDevice, m_Model), sizeof(device.m_Model))),
        FromUtf8Text(F::GetText(device, offsetof(tqMixerNS::ZSVNDevice, m_Vendor), sizeof(device.m_Vendor))));
    const bool sharing = haveIODevices ? tqMixerAppUtils::IsDeviceSharingIO(m_pMainWndInterface, ownership) : true;
    // Two leading entries keep the utilities' texts at the places the tile reads them from.
    QStringList status = {QString(), QString()};
    // Only a connected device in I/O mode shows whether its inputs are assigned (SR HD).
    const bool hdShown = F::IsConnected(device) && F::GetInt(device, F::kNetworkMode) == 1;
    const bool hdAssigned =
        hdShown && m_pMainWndInterface && m_pMainWndInterface->IsIOTrackAssignedByBankAndIndex(bank, index);
    // The texts land behind the two empty entries, so the first one is status.value(2), used as a
    // style, and the second is status.value(3), the status text. value() gives an empty string
    // past the end, so a shorter list does no harm.
    tqMixerAppUtils::FillDeviceStatusLabels(device, userSampleRate, status, hdAssigned, ownership, sharing);
    const QString clock = tqMixerAppUtils::GetClockSourceShortName(F::GetInt(device, F::kClockSource)) +
                          QLatin1Char(' ') + tqMixerAppUtils::FormatSampleRate(F::GetSampleRate(device));
    tile->SetStatus(status.value(3), clock, status.value(2), status.value(6));
    tile->SetRole(status.value(5), status.value(2));
    const bool connected = F::IsConnected(device);
    const bool offline = F::IsOffline(device);
    const bool fault = F::HasFault(device);
    tile->SetIdentifyEnabled(connected && !offline);
    // Stricter than the identify button above, which needs only a connected device that is not
    // offline: a fault, another owning host or an owner that does not respond also blocks sharing.
    tile->SetSharingEnabled(!offline && !fault && connected && !otherHost && !notResponding);
    const int primary = ownership.m_PrimaryState;
    const int secondary = ownership.m_SecondaryState;
    // The state 2 or 5 on either the primary or the secondary side counts as shared. For example,
    // primary 0 with secondary 5 is shared, and the button is then updated with false.
    const bool shared = primary == 2 || primary == 5 || secondary == 2 || secondary == 5;
    tile->UpdateSharingBtn(tile->GetMacAddress(), tile->isEnabled() && !shared);
    tile->SetNameEditable(IsOwnedHereAndFree(ownership, F::GetByte(device, F::kOffline)));
}

// The host counterpart of RefreshIODevice, entered in the slot map as class 1. It differs in its
// clock, which comes from HostClockText() instead of the device record, and in having no role
// texts.
void ZCSystemInventoryTab::RefreshHostDevice(ZCDeviceControl* tile, const tqMixerNS::ZSVNDevice& device, int bank,
                                             int index)
{
    const std::string mac = F::GetMAC(device);
    ZSOwnershipInfo ownership;
    // A failed ownership read is only logged; the tile is still filled, from the ownership record
    // as the call left it.
    if (tqMixerAppUtils::ReadDeviceOwnership(m_pMainWndInterface, mac, ownership) != 0)
        ZLOG(6, "failed to retrieve the owner's info");
    tile->SetAssigned(true);
    AddDeviceToSlotMap(bank == 0 ? index : index + kBankTiles, 1, QString::fromLatin1(mac.c_str()));
    tqMixerAppUtils::FillVNDeviceData(m_pMainWndInterface, device, tile, &ownership);
    uint32_t first = 0, second = 0;
    const bool localDaw = m_pMainWndInterface->IsLocalDawFeatureSupported(first, second);
    const bool sharing = tqMixerAppUtils::IsDeviceSharingIO(m_pMainWndInterface, ownership);
    QStringList status = {QString(), QString()};
    status += tqMixerAppUtils::GetDeviceStatusTextAndStyle(m_pMainWndInterface, device, localDaw, ownership, sharing);
    tile->SetStatus(status.value(3), HostClockText(), status.value(2), QString());
    tile->SetRole(QString(), QString());
    const bool ownedHere = tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership);
    // The settings button needs three things together: a connected host, ownership by this host
    // and the role value 1.
    tile->SetSettingsEnabled(F::IsConnected(device) && ownedHere && F::GetRole(device) == 1);
    const bool otherHost = tqMixerAppUtils::IsDeviceOwnedByOtherHost(ownership);
    const bool notResponding = IsOwnerNotResponding(ownership);
    tile->SetSharingEnabled(!F::IsOffline(device) && !F::HasFault(device) && !otherHost && !notResponding);
    const int primary = ownership.m_PrimaryState;
    const int secondary = ownership.m_SecondaryState;
    const bool shared = primary == 2 || primary == 5 || secondary == 2 || secondary == 5;
    tile->UpdateSharingBtn(tile->GetMacAddress(), tile->isEnabled() && !shared);
}

void ZCSystemInventoryTab::RefreshSurfaceGUI()
{
    // Before the first show there is nothing to fill: that show reads the surfaces.
    if (!TilesMade())
        return;
    // Every surface tile is marked for clearing at first, and one that gets filled loses its mark.
    // If the list cannot be read no mark is removed, so all four are cleared.
    bool toClear[kControlTiles] = {true, true, true, true};
    tqMixerNS::ZSMixerParamSurfaceTypes created(tqMixerNS::eMixerParamType_CreatedSurfaceTypesInfo);
    if (m_pMainWndInterface && m_pMainWndInterface->GetMixerParam(&created) == 0 && created.m_pEntries)
    {
        for (uint32_t i = 0; i < created.m_Count; ++i)
        {
            const tqMixerNS::ZSSurfaceTypeEntry& entry = created.m_pEntries[i];
            int32_t index = -1;
            // The index is copied out byte by byte, since it lies inside a raw byte area and a
            // cast pointer would break the aliasing rules. It starts as -1 and is checked against
            // the tile count before it is used as an array index.
            std::memcpy(&index, entry.m_Name + kSurfaceControlIndex, sizeof(index));
            if (index < 0 || index >= kControlTiles)
                continue;
            ZCDeviceControl* tile = m_Controls[index];
            const QString name = FromUtf8Text(entry.GetName());
            tile->SetAssigned(true);
            tile->SetDisplayName(name);
            tile->SetDeviceName(name);
            tile->SetDeviceVisible(true);
            tqMixerNS::ZSMixerParamSurfaceStatus status;
            status.m_Name.assign(entry.GetName().c_str());
            // A failed status read ends the loop. This surface and those after it keep their clear
            // marks, so their tiles are emptied below, although this one already has its name.
            if (m_pMainWndInterface->GetMixerParam(&status) != 0)
                break;
            tile->SetStatus(QString::fromUtf8(status.m_Status.c_str()), QString(),
                            tqMixerAppUtils::MakeColorStyleSheet(status.m_State), QString());
            const QString image = QString::fromUtf8(status.m_Message.c_str());
            // An empty picture path selects the generic picture here, whereas
            // OnSurfaceDriverStatusChanged leaves the present picture in place.
            tile->SetImage(image.isEmpty() ? UIConst::kImgGenericControlDevice : image);
            toClear[index] = false;
        }
    }
    for (int i = 0; i < kControlTiles; ++i)
        if (toClear[i])
            m_Controls[i]->ClearDevice();
}

void ZCSystemInventoryTab::OnSurfaceDriverStatusChanged(QString name, QString status, long color, QString image)
{
    // Before the first show no tile names a surface; that show reads every status.
    if (!TilesMade())
        return;
    // The surface is found by the device name that RefreshSurfaceGUI put on the tile. Only the
    // first match is updated, and a name that no tile shows is ignored.
    for (ZCDeviceControl* tile : m_Controls)
    {
        if (tile->GetTileType() != ZCDeviceControl::eTileSurface || tile->GetDeviceName() != name)
            continue;
        // The state becomes 0 only when the status is exactly the "not available" text and 1 for
        // any other status, so the text itself takes part in the logic.
        tile->SetOwnershipState(status == UIConst::kStrNotAvailable ? 0 : 1);
        tile->SetStatus(status, QString(), tqMixerAppUtils::MakeColorStyleSheet(static_cast<int>(color)), QString());
        if (!image.isEmpty())
            tile->SetImage(image);
        return;
    }
}

void ZCSystemInventoryTab::RefreshLanPorts()
{
    m_LanPort.FillLanPortCombo(m_Form->m_pCbLan);
}

// ---- look-ups -----------------------------------------------------------------------------------------

IDeviceControl* ZCSystemInventoryTab::FindDeviceTile(const QString& key)
{
    // Tiles take their keys from a refresh, which makes them: before that none has one.
    if (key.isEmpty() || !TilesMade())
        return nullptr;
    // The device key is tried in both banks before any address is compared, so a key match in bank
    // B wins over an address match in bank A. Servers are found by address only, and surface tiles
    // are not searched. The caller gets nullptr if nothing fits.
    for (ZCDeviceControl* tile : m_BankA)
        if (tile->GetDeviceKey() == key)
            return tile;
    for (ZCDeviceControl* tile : m_BankB)
        if (tile->GetDeviceKey() == key)
            return tile;
    for (ZCDeviceControl* tile : m_BankA)
        if (tile->GetMacAddress() == key)
            return tile;
    for (ZCDeviceControl* tile : m_BankB)
        if (tile->GetMacAddress() == key)
            return tile;
    for (ZCDeviceControl* tile : m_Servers)
        if (tile->GetMacAddress() == key)
            return tile;
    return nullptr;
}

void ZCSystemInventoryTab::SetDeviceTileText(const QString& key, const QString& name)
{
    if (IDeviceControl* tile = FindDeviceTile(key))
        tile->SetDeviceName(name);
}

void ZCSystemInventoryTab::SetServerTileText(int index, const QString& name)
{
    // Unlike the look-up by key above, ServerTile makes the tiles if they do not exist yet, so
    // this call can build the whole form. An index out of range is ignored.
    if (ZCDeviceControl* tile = ServerTile(index))
        tile->SetDeviceName(name);
}

QStringList ZCSystemInventoryTab::GetSurfaceDriverNames() const
{
    // The list stays empty until a page refresh has read the drivers successfully at least once.
    QStringList names;
    if (m_pSurfaceDrivers && m_pSurfaceDrivers->m_pEntries)
        for (uint32_t i = 0; i < m_pSurfaceDrivers->m_Count; ++i)
            names.append(FromUtf8Text(m_pSurfaceDrivers->m_pEntries[i].GetName()));
    return names;
}

QString ZCSystemInventoryTab::GetSelectedNetworkInterfaceText() const
{
    return LanCombo()->currentText();
}

int ZCSystemInventoryTab::GetDeviceByMacAddress(const QString& mac, const tqMixerNS::ZSVNInventory& list,
                                                tqMixerNS::ZSVNDevice& out)
{
    const QByteArray text = mac.toLatin1();
    for (uint32_t i = 0; i < list.GetValidCount(); ++i)
        if (list.m_Devices[i].HasMAC(text.constData()))
        {
            // The caller gets a byte copy of the record and may change it without touching the
            // list. If no address matches, out is left as it was and -16001 is returned.
            std::memcpy(&out, &list.m_Devices[i], sizeof(out));
            return 0;
        }
    ZLOG(6, "Couldn't find the IO in inventory.");
    return -16001;
}

// Counts the I/O devices that would remain without the given one. With three devices, one of them
// holding the address, the answer is 2; if none holds it, the answer is 3.
int ZCSystemInventoryTab::CountDevicesWithOtherMAC(const QString& mac,
                                                   const tqMixerNS::ZSMixerParamVeldranetInventory& inventory)
{
    const QByteArray text = mac.toLatin1();
    int count = 0;
    for (uint32_t i = 0; i < inventory.m_IODevices.GetValidCount(); ++i)
        if (!inventory.m_IODevices.m_Devices[i].HasMAC(text.constData()))
            ++count;
    return count;
}

unsigned ZCSystemInventoryTab::CalculateNumOfIOs(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory)
{
    // Sums in 64 bits, so many large counts cannot overflow, and counts a negative number as 0.
    // The larger total is then held between 6 and 128: devices with 16 in/8 out and 32 in/16 out
    // give 48 and 24, so 48; no devices give 6, and a total of 200 gives 128.
    int64_t inputs = 0, outputs = 0;
    for (uint32_t i = 0; i < inventory.m_IODevices.GetValidCount(); ++i)
    {
        const tqMixerNS::ZSVNDevice& device = inventory.m_IODevices.m_Devices[i];
        inputs += std::max<int32_t>(0, F::GetInt(device, F::kInputCount));
        outputs += std::max<int32_t>(0, F::GetInt(device, F::kOutputCount));
    }
    return static_cast<unsigned>(std::min<int64_t>(128, std::max<int64_t>(6, std::max(inputs, outputs))));
}

void ZCSystemInventoryTab::ShowSampleRatePreference(bool shown)
{
    m_Form->m_pCbSampleRatePref->setVisible(shown);
}

void ZCSystemInventoryTab::SetCurrentTileFlag(bool flag)
{
    // Without a selected device the call does nothing.
    if (m_pSelectedSysInvDevice)
        m_pSelectedSysInvDevice->SetFirmwareSuppressed(flag);
}

void ZCSystemInventoryTab::HandleOpenIOModules()
{
    DeviceActions().OpenIOModules();
}

// ---- keys, buttons, shutdown ------------------------------------------------------------------------

int ZCSystemInventoryTab::EnableAllFWButtonsByType(int enable)
{
    if (!TilesMade())
        return 0;
    // The helper takes arrays of IDeviceControl pointers. An array of ZCDeviceControl pointers
    // does not convert to that, although each single pointer does, so the tiles are copied over
    // one by one.
    IDeviceControl* a[kBankTiles];
    IDeviceControl* b[kBankTiles];
    IDeviceControl* s[kServerTiles];
    for (int i = 0; i < kBankTiles; ++i)
    {
        a[i] = m_BankA[i];
        b[i] = m_BankB[i];
    }
    for (int i = 0; i < kServerTiles; ++i)
        s[i] = m_Servers[i];
    // The single | matters: it runs all three groups, where || would stop at the first result that
    // is not zero. The results are merged bit by bit. Surface tiles take no part.
    return EnableAssignedDevicesFWBtnByType(a, kBankTiles, enable) |
           EnableAssignedDevicesFWBtnByType(b, kBankTiles, enable) |
           EnableAssignedDevicesFWBtnByType(s, kServerTiles, enable);
}

// Tells whether a widget is the name field of a server or bank tile. Surface tiles are not asked,
// and before the tiles exist the answer is false.
bool ZCSystemInventoryTab::IsTileNameEditor(QWidget* widget)
{
    if (!widget || !TilesMade())
        return false;
    for (ZCDeviceControl* tile : m_Servers)
        if (tile->GetNameEdit() == widget)
            return true;
    for (ZCDeviceControl* tile : m_BankA)
        if (tile->GetNameEdit() == widget)
            return true;
    for (ZCDeviceControl* tile : m_BankB)
        if (tile->GetNameEdit() == widget)
            return true;
    return false;
}

bool ZCSystemInventoryTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Form->m_pCbLan || watched == m_Form->m_pCbSampleRate)
    {
        // Returning true keeps the wheel from changing the value, and ignore() lets Qt offer the
        // event to the parent widget instead.
        if (event->type() == QEvent::Wheel)
        {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress)
        {
            // key() leaves out the modifiers, so combinations such as Alt+Down are held back as
            // well. Keys not listed go on to the base class.
            switch (static_cast<QKeyEvent*>(event)->key())
            {
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                event->ignore();
                return true;
            default:
                break;
            }
        }
    }
    return ZCSystemInventoryUI_Base::eventFilter(watched, event);
}

void ZCSystemInventoryTab::OnMainWindowGoingDown()
{
    // The link timer runs from the constructor on, so it must be stopped even if the page was
    // never shown and there are no tiles to deal with.
    m_pLinkTimer->stop();
    if (!TilesMade())
        return;
    for (ZCDeviceControl* tile : m_BankA)
        tile->StopIdentifyTimer();
    for (ZCDeviceControl* tile : m_BankB)
        tile->StopIdentifyTimer();
    for (ZCDeviceControl* tile : m_Servers)
        tile->StopIdentifyTimer();
    for (ZCDeviceControl* tile : m_Controls)
        tile->StopIdentifyTimer();
}

// Connected by its name alone through connectSlotsByName in MakeForm, as is the rescan slot below;
// a search for connect() will not find either of them.
void ZCSystemInventoryTab::on_m_pQuitBtn_clicked()
{
    if (m_pMainWndInterface)
        m_pMainWndInterface->QuitApplication();
}

void ZCSystemInventoryTab::on_m_pRescanBtn_clicked()
{
    // The first argument is true if a real LAN port is chosen, that is, if the box's text does not
    // contain the "none" text.
    if (m_pMainWndInterface)
        m_pMainWndInterface->ShowReconfigureDialog(!LanCombo()->currentText().contains(UIConst::kStrNone), false, 0);
}
