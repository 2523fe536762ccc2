// The floating plug-in windows and the user keys' plug-in operations (zcmainwndpluginwindows.h).
#include "zcmainwndpluginwindows.h"

#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cstring>

#include "qthostedviews.h"
#include "utils/zlog.h"
#include "zcfloatingwindow.h"
#include "zcguicustomevent.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcmainwnduserkeys.h"
#include "zcworkarea.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zipluginwindowshost.h"
#include "zsfloatingwindowscontrol.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zsuserkeydata.h"

using namespace tqMixerNS;

namespace {
constexpr int kNoPosition = ZSFloatingWindowsControl::kNoPosition;
// Upper bound on the bytes of a channel name read from a control's text; a name without a
// terminator in that span is cut there.
constexpr int kNameLength = 127;
// The value of a state report: the engine reads the window's fields, not the value.
constexpr double kStateValue = 4294967295.0;
// Where the plug-in name starts in a floating-window information: inside the base's text.
constexpr std::size_t kPluginNameOffset = 63;
const char* const kLostWindow = "can't find winID of closed window. Shouldn't happen ever";

// The fields of a floating-window information by what they carry.
struct ZSFloatingInfo
{
    // Keeps a reference and copies nothing, so a view must not outlive the information it was made
    // from. The handlers make one on the stack for a single event.
    explicit ZSFloatingInfo(const ZSFloatingWindowsSurfaceControlInfo& info) : m_Info(info) {}
    int Width() const { return m_Info.m_FieldA; }
    int Height() const { return m_Info.m_FieldB; }
    // The first two entries of m_FieldC are the absolute position, the next two an offset that
    // counts only when the position is missing.
    int X() const { return m_Info.m_FieldC[0]; }
    int Y() const { return m_Info.m_FieldC[1]; }
    int OffsetX() const { return m_Info.m_FieldC[2]; }
    int OffsetY() const { return m_Info.m_FieldC[3]; }
    WId Window() const { return static_cast<WId>(m_Info.m_Reference); }
    bool Bypassed() const { return m_Info.m_Pressed != 0; }
    bool AlwaysOnTop() const { return m_Info.m_AlwaysOnTop != 0; }
    // The slot travels in m_WindowKind and is narrowed to 16 bits, the width in which it is handed
    // to a new window and compared with GetSlot.
    int16_t Slot() const { return static_cast<int16_t>(m_Info.m_WindowKind); }
    int32_t TrackType() const { return m_Info.m_WindowA; }
    int32_t TrackIndex() const { return m_Info.m_WindowB; }
    QString Text() const
    {
        // A text that fills the whole field has no terminator, so the length is bounded by the
        // field's size.
        return QString::fromUtf8(m_Info.m_Text, static_cast<int>(strnlen(m_Info.m_Text, sizeof m_Info.m_Text)));
    }
    // The plug-in name: a NUL-terminated text from byte 63 of the record, within the base's text.
    QString PluginName() const
    {
        // The name is addressed by its byte offset in the whole record, so the offset is first
        // checked against where m_Text lies. If m_Text began at byte 40 and held 64 bytes, byte 63
        // would be inside it and leave room for 40 + 64 - 63 = 41 bytes. An offset outside the
        // text gives an empty name instead of a read from other fields.
        const char* base = reinterpret_cast<const char*>(&m_Info);
        const std::size_t textStart = static_cast<std::size_t>(m_Info.m_Text - base);
        if (kPluginNameOffset < textStart || kPluginNameOffset >= textStart + sizeof m_Info.m_Text)
            return QString();
        const char* name = base + kPluginNameOffset;
        const std::size_t room = textStart + sizeof m_Info.m_Text - kPluginNameOffset;
        return QString::fromUtf8(name, static_cast<int>(strnlen(name, room)));
    }
    // Without the slot this matches every window of the track, which the channel title needs; with
    // it, the window of one plug-in slot.
    bool Names(const ZCFloatingWindow& win, bool withSlot) const
    {
        return win.GetOwnerType() == TrackType() && win.GetOwnerIndex() == TrackIndex() &&
               (!withSlot || win.GetSlot() == Slot());
    }

    const ZSFloatingWindowsSurfaceControlInfo& m_Info;
};

// Paints a plug-in area: black, with the views the plug-in drew for it on top.
class ZCPluginAreaPainter : public QObject
{
public:
    // The area becomes the parent, so the painter goes when the area does and nobody else has to
    // keep the pointer.
    explicit ZCPluginAreaPainter(QWidget* area) : QObject(area) { area->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Everything but painting goes on to the area as usual.
        if (event->type() != QEvent::Paint)
            return false;
        auto* area = static_cast<QWidget*>(watched);
        QPainter painter(area);
        painter.fillRect(area->rect(), Qt::black);
        // Drawn after the black fill, which would otherwise cover the hosted views. They are
        // looked up by the native handle of the area.
        tqNative::QtBridge::PaintHostedViews(painter, static_cast<quint64>(area->effectiveWinId()));
        // True ends the event here; the area's own paint handler would otherwise run afterwards
        // and could draw over the views.
        return true;
    }
};

// The plug-in address of a user key's slot parameter: 1 EQ, 2 dynamics, 3 filter, 4 to 11 the
// plug-in slots 1 to 8.
struct ZSPluginAddress
{
    int32_t m_Section;
    int32_t m_Slot;
    // The control number that switches the bypass in this section: 1 for EQ, dynamics and filter,
    // 3 for plug-in slots.
    int32_t m_BypassControl;
    // False for a parameter outside 1 to 11. The other fields are filled even then, so a caller
    // has to look at this one.
    bool m_Known;
};

ZSPluginAddress AddressOfSlotParam(int32_t param)
{
    switch (param)
    {
    case 1:
        return {eSection_EQ, 0, 1, true};
    case 2:
        return {eSection_Dynamics, 0, 1, true};
    case 3:
        return {eSection_Filter, 0, 1, true};
    default:
        // Keys count plug-in slots from 4, the engine from 0: parameter 6 gives slot 2, and 11
        // gives the last one, 7.
        if (param >= 4 && param <= 11)
            return {eSection_Plugins, param - 4, 3, true};
        return {eSection_Plugins, param, 3, false};
    }
}

// A control about a window: its owner and slot, its plug-in area's handle, place and size.
ZSFloatingWindowsControl ControlOfWindow(ZCFloatingWindow* win, int controlID, double dValue)
{
    ZSFloatingWindowsControl c;
    c.m_ControlRef.m_TrackType = win->GetOwnerType();
    c.m_ControlRef.m_TrackIndex = win->GetOwnerIndex();
    c.m_ControlRef.m_Section = ZSFloatingWindowsControl::kSection;
    c.m_ControlRef.m_Element = win->GetSlot();
    c.m_ControlRef.m_SubElement = -1;
    c.m_ControlRef.m_Param = controlID;
    c.m_Value = dValue;
    QFrame* area = win->GetPluginArea();
    // winId makes a native window for the area if it has none yet, so the engine gets a handle of
    // the area itself.
    c.m_NativeWindow = static_cast<uint64_t>(area->winId());
    // The reported place is the plug-in area's top left corner in screen coordinates, not that of
    // the window's frame.
    const QPoint corner = area->mapToGlobal(QPoint(0, 0));
    c.m_X = corner.x();
    c.m_Y = corner.y();
    c.m_Width = area->width();
    c.m_Height = area->height();
    c.m_AlwaysOnTop = win->GetAlwaysOnTopButton()->isChecked() ? 1 : 0;
    return c;
}
}  // namespace

ZCMainWndPluginWindows::ZCMainWndPluginWindows(ZCMainWndInterface& mainWnd, ZCMainWndEvents& events,
                                               ZIPluginWindowsHost& host, ZCMainWndUserKeys& userKeys)
    : m_MainWnd(mainWnd),
      m_Events(events),
      m_Host(host),
      m_UserKeys(userKeys)
{}

ZCMainWndPluginWindows::~ZCMainWndPluginWindows()
{
    DeleteWindows();
}

void ZCMainWndPluginWindows::DeleteWindows()
{
    // Only windows still in the map are deleted here. One the engine has closed was taken out
    // before its deferred deletion, so it is not deleted twice.
    for (auto& entry : m_Windows)
        delete entry.second;
    m_Windows.clear();
}

ZCFloatingWindow* ZCMainWndPluginWindows::FindFloatingWindow(WId winID) const
{
    // The engine knows a window by its plug-in area, the window's own signals by the window.
    ZCFloatingWindow* found = nullptr;
    // The map is keyed by the window's own id, so an area's handle can only be found by walking
    // the entries. An id that matches nothing gives null.
    for (const auto& entry : m_Windows)
        if (entry.first == winID || (entry.second && entry.second->GetPluginArea()->effectiveWinId() == winID))
            found = entry.second;
    return found;
}

// Dispatches an engine event by its kind. Resize, focus, close and slot changes find their window
// by native handle; titles, show and bypass find it by track, and all of these but the channel
// title by slot too. An event for a window that is already gone changes nothing.
void ZCMainWndPluginWindows::HandleFloatingWindowEvent(int kind, const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const ZSFloatingInfo fields(info);
    const auto firstNamed = [&](bool withSlot) -> ZCFloatingWindow* {
        for (const auto& entry : m_Windows)
            if (fields.Names(*entry.second, withSlot))
                return entry.second;
        return nullptr;
    };
    switch (kind)
    {
    case ZCGUICustomEvent::eKindOpenFloatingWindow:
        HandleOpenFloatingWindowEvent(info);
        return;
    case ZCGUICustomEvent::eKindCloseFloatingWindow:
        HandleCloseFloatingWindowEvent(info);
        return;
    case ZCGUICustomEvent::eKindResizeFloatingWindow:
        if (ZCFloatingWindow* win = FindFloatingWindow(fields.Window()))
            win->SetPluginSize(fields.Width(), fields.Height());
        else
            ZLOG(6, "Invalid WinID - resizing an already destroyed window?");
        return;
    case ZCGUICustomEvent::eKindFocusFloatingWindow:
        HandleSetFocusFloatingWindowEvent(info);
        return;
    case ZCGUICustomEvent::eKindFloatingWindowChannelTitle:
        // A track can have several plug-in windows open, and each shows the channel's name, so the
        // loop does not stop at the first match.
        for (const auto& entry : m_Windows)
            if (fields.Names(*entry.second, false))
                entry.second->SetChannelName(fields.Text());
        return;
    case ZCGUICustomEvent::eKindFloatingWindowPluginTitle:
        if (ZCFloatingWindow* win = firstNamed(true))
            win->SetPluginName(fields.Text());
        return;
    case ZCGUICustomEvent::eKindShowFloatingWindow:
        if (ZCFloatingWindow* win = firstNamed(true))
        {
            win->MoveTo(fields.X(), fields.Y());
            win->SetAlwaysOnTopChecked(fields.AlwaysOnTop());
            // Position and always-on-top are applied even while the host keeps windows minimized;
            // only the showing is left out.
            if (!m_Host.IsKeptMinimized())
                win->show();
        }
        return;
    case ZCGUICustomEvent::eKindFloatingWindowBypass:
        if (ZCFloatingWindow* win = firstNamed(true))
            if (win->GetBypassButton()->isChecked() != fields.Bypassed())
                win->SetBypassChecked(fields.Bypassed());
        return;
    case ZCGUICustomEvent::eKindFloatingWindowSlotID:
        HandleUpdateSlotIDFloatingWindowEvent(info);
        return;
    default:
        ZLOG(6, "Unknown GUI custom event " << kind);
        return;
    }
}

// Makes a plug-in's window, fills in its titles and buttons, places and shows it, and then reports
// it to the engine with the handle the plug-in is to draw in. At most one window exists per track
// and slot: a second open for the same pair is dropped without a report.
void ZCMainWndPluginWindows::HandleOpenFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const ZSFloatingInfo fields(info);
    for (const auto& entry : m_Windows)
        if (fields.Names(*entry.second, true))
            return;  // the plug-in's window is open already

    const int owner[2] = {fields.TrackType(), fields.TrackIndex()};
    const int16_t slot = fields.Slot();
    const int width = fields.Width();
    const int height = fields.Height();
    auto* win = new ZCFloatingWindow(owner, slot, width, height, m_Host.PluginWindowParent(), Qt::Dialog);
    connect(win, &ZCFloatingWindow::NotifyFloatingWindowClosed, this, &ZCMainWndPluginWindows::OnFloatingWindowClosed);
    connect(win, &ZCFloatingWindow::FloatingWindowBypassClicked, this,
            &ZCMainWndPluginWindows::OnFloatingWindowBypassClicked);
    // Always on top changes the window's state as a move does.
    connect(win, &ZCFloatingWindow::FloatingWindowAlwaysOnTopClicked, this,
            &ZCMainWndPluginWindows::OnFloatingWindowMoved);
    connect(win, &ZCFloatingWindow::FloatingWindowCloseAllButtonClicked, this,
            &ZCMainWndPluginWindows::OnFloatingWindowCloseAllButtonClicked);
    connect(win, &ZCFloatingWindow::FloatingWindowMoved, this, &ZCMainWndPluginWindows::OnFloatingWindowMoved);
    connect(win, &ZCFloatingWindow::KeyDownSignal, this,
            [this](uint32_t key, quint32 nativeKey) { m_Host.HandleKeyDown(key, nativeKey); });
    connect(win, &ZCFloatingWindow::KeyUpSignal, this,
            [this](uint32_t key, quint32 nativeKey) { m_Host.HandleKeyUp(key, nativeKey); });
    // A request to close the main window reaches each plug-in window through this connection,
    // which Qt drops when the window is deleted.
    connect(&m_Events, &ZCMainWndEvents::mainWndCloseRequested, win, &ZCFloatingWindow::MainWindowClose);
    // The slots connected above look their window up by this id. The entry is made before the
    // window is filled in, moved and shown, so that a signal coming out of those steps finds it.
    m_Windows[win->winId()] = win;

    ZSMixerControl name = ZSMixerControl::At(fields.TrackType(), fields.TrackIndex(), eSection_ChannelName, -1, -1, -1);
    QString channelName;
    // If the name cannot be read the window still opens, with an empty channel name.
    if (m_MainWnd.GetMixerControl(&name) == 0)
        channelName = QString::fromUtf8(name.m_Text, static_cast<int>(strnlen(name.m_Text, kNameLength)));
    win->SetChannelName(channelName);
    win->SetPluginName(fields.PluginName());
    win->SetBypassChecked(fields.Bypassed());

    int x = fields.X();
    int y = fields.Y();
    // One missing coordinate is enough to discard both. With the channel page's corner at (100,
    // 80) and an offset of (20, 30), the window goes to (120, 110).
    if (x == kNoPosition || y == kNoPosition)
    {
        const QPoint page = m_Host.ChannelPageCorner();
        x = page.x() + fields.OffsetX();
        y = page.y() + fields.OffsetY();
    }
    // The title bar must stay on the screen, where the user can take hold of it.
    const QStyle* style = m_Host.PluginWindowParent()->style();
    const int limit = win->GetBypassButton()->height() + 2 + style->pixelMetric(QStyle::PM_DockWidgetTitleMargin) +
                      style->pixelMetric(QStyle::PM_TitleBarHeight);
    // Only the top is limited. With a button 20 high, a title margin of 2 and a title bar of 24,
    // the limit is 20 + 2 + 2 + 24 = 48: a y of 10 becomes 48, and 300 stays.
    y = std::max(y, limit);
    win->MoveTo(x, y);
    win->SetAlwaysOnTopChecked(fields.AlwaysOnTop());
    new ZCPluginAreaPainter(win->GetPluginArea());
    win->show();
    // All of the window, frame and all, opens on the work area of its screen.
    ZCWorkArea::KeepInsideOnceFramed(win, ZCWorkArea::Of(win));
    win->raise();
    m_Host.AddToWindowList(win);

    // The opened report is sent after the window is shown. It hands back the event's size, offsets
    // and flags with the position worked out above and the area's native handle.
    ZSFloatingWindowsControl opened;
    opened.m_ControlRef.m_TrackType = fields.TrackType();
    opened.m_ControlRef.m_TrackIndex = fields.TrackIndex();
    opened.m_ControlRef.m_Element = slot;
    opened.m_ControlRef.m_Param = eControlID_FloatWnd_Opened;
    opened.m_Width = width;
    opened.m_Height = height;
    opened.m_X = x;
    opened.m_Y = y;
    opened.m_OffsetX = fields.OffsetX();
    opened.m_OffsetY = fields.OffsetY();
    opened.m_NativeWindow = static_cast<uint64_t>(win->GetPluginArea()->winId());
    opened.m_FlagA = info.m_FlagA;
    // m_Pressed is the field that carries the bypass state in this information.
    opened.m_FlagB = info.m_Pressed;
    opened.m_AlwaysOnTop = info.m_AlwaysOnTop;
    m_MainWnd.SetMixerControl(&opened);
    win->GetPluginArea()->update();  // the plug-in has drawn its view by now
}

// The last step of closing, whoever began it: the window leaves the window list and the map, is
// hidden, the engine gets its confirmation, and only then is the window given up for deletion. A
// zero or unknown handle ends it without a confirmation.
void ZCMainWndPluginWindows::HandleCloseFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const ZSFloatingInfo fields(info);
    if (fields.Window() == 0)
        return;
    ZCFloatingWindow* win = FindFloatingWindow(fields.Window());
    if (!win)
        return;
    m_Host.RemoveFromWindowList(win);
    // Compares the pointer and not the key, because the event's handle may be the area's while the
    // map is keyed by the window's id.
    for (auto it = m_Windows.begin(); it != m_Windows.end();)
        it = it->second == win ? m_Windows.erase(it) : std::next(it);
    win->hide();
    ZSFloatingWindowsControl closed;
    closed.m_ControlRef.m_TrackType = fields.TrackType();
    closed.m_ControlRef.m_TrackIndex = fields.TrackIndex();
    // The slot comes from the window, which follows the engine's slot changes; the track comes
    // from the event.
    closed.m_ControlRef.m_Element = win->GetSlot();
    closed.m_ControlRef.m_Param = eControlID_FloatWnd_CloseConfirmed;
    closed.m_Value = 0.0;
    m_MainWnd.SetMixerControl(&closed);
    // Deleted once the events already queued for it are done.
    win->deleteLater();
}

void ZCMainWndPluginWindows::HandleSetFocusFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const WId id = ZSFloatingInfo(info).Window();
    if (id == 0)
    {
        ZLOG(6, "Shouldn't reach here");
        return;
    }
    if (ZCFloatingWindow* win = FindFloatingWindow(id))
        win->ActivateAndRaise();
    else
        ZLOG(6, "Invalid WinID - setting focus on an already destroyed window?");
}

// Follows a plug-in that has moved to another slot. Later events that name the window by track and
// slot find it only under the new slot.
void ZCMainWndPluginWindows::HandleUpdateSlotIDFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const ZSFloatingInfo fields(info);
    if (fields.Window() == 0)
    {
        ZLOG(6, "Shouldn't reach here");
        return;
    }
    ZCFloatingWindow* win = FindFloatingWindow(fields.Window());
    if (!win)
    {
        ZLOG(6, "Invalid WinID - setting slotID on an already destroyed window?");
        return;
    }
    if (win->GetSlot() != fields.Slot())
        win->SetSlot(fields.Slot());
}

// The user's close is only a request. It is reported with the window's state, and the window stays
// in the map so that HandleCloseFloatingWindowEvent can still find it when the engine answers.
void ZCMainWndPluginWindows::OnFloatingWindowClosed(WId winID)
{
    const auto it = m_Windows.find(winID);
    if (it == m_Windows.end())
    {
        ZLOG(6, kLostWindow);
        return;
    }
    ZSFloatingWindowsControl closed = ControlOfWindow(it->second, eControlID_FloatWnd_ClosedByUser, 0.0);
    m_MainWnd.SetMixerControl(&closed);
    // The window stays until the engine's close comes back.
    m_Host.RemoveFromWindowList(it->second);
}

// Sends the button's new state to the engine and returns the engine's result, or -1 if the window
// is not in the map.
int ZCMainWndPluginWindows::OnFloatingWindowBypassClicked(WId winID)
{
    const auto it = m_Windows.find(winID);
    if (it == m_Windows.end())
    {
        ZLOG(6, kLostWindow);
        return -1;
    }
    ZCFloatingWindow* win = it->second;
    ZSMixerControl bypass = ZSMixerControl::At(win->GetOwnerType(), win->GetOwnerIndex(), 4, win->GetSlot(), -1, 3);
    // The button's checked state is taken as the wanted bypass. If a switch to 1.0 is refused, the
    // button is set back to unchecked; if one to 0.0 is refused, back to checked.
    bypass.m_Value = win->GetBypassButton()->isChecked() ? 1.0 : 0.0;
    const int result = m_MainWnd.SetMixerControl(&bypass);
    // A bypass the console refused (its plug-in lock holds the slot) leaves the slot as it was: the
    // button shows it so.
    if (result != 0)
        win->SetBypassChecked(bypass.m_Value != 1.0);
    return result;
}

void ZCMainWndPluginWindows::OnFloatingWindowMoved(WId winID)
{
    const auto it = m_Windows.find(winID);
    if (it == m_Windows.end())
    {
        ZLOG(6, kLostWindow);
        return;
    }
    // Serves moves and always-on-top clicks alike, as the control carries the position, the size
    // and the always-on-top state together.
    ZSFloatingWindowsControl state = ControlOfWindow(it->second, eControlID_FloatWnd_State, kStateValue);
    m_MainWnd.SetMixerControl(&state);
}

// Asks the engine to close the plug-in windows of each track type it lists. Nothing is closed
// here: the windows go one by one as the engine's close events arrive. If the list cannot be read,
// nothing is sent.
void ZCMainWndPluginWindows::OnFloatingWindowCloseAllButtonClicked()
{
    ZSMixerParamTrackTypes types(eTrackTypeList_PluginWindows);
    if (m_MainWnd.GetMixerStruct(&types) != 0)
        return;
    for (uint32_t i = 0; i < types.GetNumTrackTypes(); ++i)
    {
        ZSFloatingWindowsControl closeAll;
        closeAll.m_ControlRef.m_TrackType = types.m_TrackTypes[i];
        // No single track is meant; the value set below makes the request count for the whole
        // track type.
        closeAll.m_ControlRef.m_TrackIndex = -1;
        closeAll.m_ControlRef.m_Param = eControlID_FloatWnd_ClosedByUser;
        closeAll.m_Value = ZSFloatingWindowsControl::kCloseAllOfTrackType;
        m_MainWnd.SetMixerStruct(&closeAll);
    }
}

// ---- The plug-in key commands -----------------------------------------------------------------------

void ZCMainWndPluginWindows::ViewPluginByChannelSlot(const ZSUserKeyData& keyActionData)
{
    // The key's channel becomes the current channel.
    ZSMixerControlExt current(1);
    current.m_ControlRef.m_TrackType = eTrackType_App;
    current.m_ControlRef.m_TrackIndex = 0;
    current.m_Value = 1.0;
    current.SetPayloadTrackID(ZSTrackID(keyActionData.m_TrackType, keyActionData.m_TrackIndex));
    m_MainWnd.SetMixerControl(&current);

    // The view is set after the current channel and before the plug-in is named, so the request to
    // show the plug-in comes when channel and view are already in place.
    ZSMixerControl view = ZSMixerControl::At(eTrackType_App, 0, eSection_AppView, -1, -1, -1);
    view.m_Value = 0.0;
    m_MainWnd.SetMixerControl(&view);

    ZSPluginAddress address = AddressOfSlotParam(keyActionData.m_Param);
    if (!address.m_Known)
    {
        ZLOG(6, "Unhandled menu item");
        // For an unknown parameter the section and slot are blanked, so the raw number is not sent
        // as a slot. The channel and the tab still change.
        address.m_Section = -1;
        address.m_Slot = -1;
    }
    else if (address.m_Section != 4)
    {
        // Only section 4 is addressed by slot. For parameter 2, dynamics, the slot 0 from the
        // table is replaced by -1, while parameter 5 keeps slot 1.
        address.m_Slot = -1;
    }
    ZSPluginViewControl show;
    show.m_ControlRef.m_TrackType = keyActionData.m_TrackType;
    show.m_ControlRef.m_TrackIndex = keyActionData.m_TrackIndex;
    show.m_ControlRef.m_Section = address.m_Section;
    show.m_ControlRef.m_Element = address.m_Slot;
    show.m_Value = 1.0;
    m_MainWnd.SetMixerControl(&show);

    emit m_Events.changeCurrentTab(eSurfaceView_Channel);
    m_Host.ActivateChannelPageWindow();
}

// Reads the present bypass, inverts it and writes it back in the same control. A failed read is
// returned as it is and nothing is written, since there would be no state to invert.
int ZCMainWndPluginWindows::TogglePluginBypass(const ZSUserKeyData& keyActionData)
{
    const ZSPluginAddress address = AddressOfSlotParam(keyActionData.m_Param);
    if (!address.m_Known)
        ZLOG(6, "Unhandled menu item");
    ZSMixerControl bypass = ZSMixerControl::At(keyActionData.m_TrackType, keyActionData.m_TrackIndex, address.m_Section,
                                               address.m_Slot, -1, address.m_BypassControl);
    const int read = m_MainWnd.GetMixerControl(&bypass);
    if (read != 0)
        return read;
    // Only exactly 1.0 counts as bypassed; every other value is switched to 1.0.
    bypass.m_Value = bypass.m_Value == 1.0 ? 0.0 : 1.0;
    return WriteKeyToggle(bypass);
}

// The common write of the key toggles. It expects a control that has just been used for a read,
// with its new value already set.
int ZCMainWndPluginWindows::WriteKeyToggle(ZSMixerControl& control)
{
    // The read may have left a text in the control, which must not go back with the value.
    std::memset(control.m_Text, 0, sizeof control.m_Text);
    constexpr int32_t kScopeGroup = 12;
    // When the user keys treat this track as group scoped, the change is sent with the group
    // scope; otherwise the control's scope stays as it was.
    if (m_UserKeys.IsGroupScoped(control.GetTrackID()))
        control.m_Scope = kScopeGroup;
    return m_MainWnd.SetMixerControl(&control);
}

int ZCMainWndPluginWindows::ToggleCalvermintLayer()
{
    constexpr int32_t kLayerControl = 17;
    // Without a current channel there is no rack whose layer the key could mean.
    ZSTrackID track;
    // The key names no track of its own, so the toggle goes to whichever channel is current. The
    // error is returned to the caller if there is none.
    const int current = m_MainWnd.GetCurrentChannelTrackID(track);
    if (current != 0)
    {
        ZLOG(6, "UserKeys: no current channel for the rack layer (" << current << ")");
        return current;
    }
    ZSMixerControl layer = ZSMixerControl::At(track.m_TrackType, track.m_Index, eSection_Input, -1, -1, kLayerControl);
    // A layer the console cannot read counts as hidden: the key shows it.
    layer.m_Value = 0.0;
    // Whatever a failed read left in the value is dropped, so the toggle starts from 0.0 and
    // writes 1.0.
    if (m_MainWnd.GetMixerControl(&layer) != 0)
        layer.m_Value = 0.0;
    // Turns 0.0 into 1.0 and 1.0 into 0.0.
    layer.m_Value = 1.0 - layer.m_Value;
    return WriteKeyToggle(layer);
}
