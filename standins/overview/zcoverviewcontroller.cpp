// The overview module's controller (see zcoverviewcontroller.h).
#include "zcoverviewcontroller.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <memory>

#include "overviewprotocol.h"
#include "zcoverviewview.h"
#include "zsmenu.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

using namespace tqTarnoV12_3_0_112::PluginViewManager;

namespace {

// Carries traffic both ways between the console and the overview window. Incoming control
// informations are copied into m_Model or the status text, then one refresh is queued for the GUI
// thread, where the view reads the new state back. Going out, the view's clicks and polls become
// surface events for the listener; they change nothing in the model, so a mute shows only once it
// is reported back. The model locks itself, m_NoteLock guards the call log and status text, and
// the view exists only after a successful Show, so its users test m_pView first.
std::mutex g_ChooserLock;
ZCOverviewController::ZTMenuChooser g_Chooser;
// The live controllers, for the test hook that reads their calls by view.
std::mutex g_LiveLock;
std::vector<const ZCOverviewController*> g_Live;

bool OnGuiThread()
{
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// A text field that came from outside: never read past its own bytes.
std::string BoundedText(const char* text, std::size_t capacity)
{
    // strnlen stops at the first zero byte or at capacity, so a 4-byte field filled with ABCD and
    // no terminator still gives just those four characters.
    return std::string(text, strnlen(text, capacity));
}

// The menus are dark like the program's: plain items, the item under the pointer in the accent
// colour, a light check mark on the chosen ones. Sub-menus take it from the menu they open from.
const QString kMenuStyle =
    QStringLiteral("QMenu {background-color: #24272a; font: 400 15px 'Arial'; border: 1px solid #3c4045;}"
                   "QMenu::item {background-color: transparent; color: #e8e8e8; padding: 6px 24px 5px 24px;}"
                   "QMenu::item:selected {background-color: #f0a030; color: #1b1d1f;}"
                   "QMenu::item:disabled {color: #808080;}"
                   "QMenu::item:selected:disabled {color: #808080; background-color: transparent;}"
                   "QMenu::separator {height: 1px; background-color: #3c4045; margin: 3px 6px;}");

// Fills a QMenu with one level of the popup model; each action carries its item's user data. A
// sub-menu is filled the first time it is about to show: a routing menu holds thousands of entries
// in hundreds of sub-menus, and a QMenu made of all of them at once keeps the user waiting for
// widgets most of which are never opened. The popup model outlives the QMenu (the popup runs
// within ShowPopupMenu), so a sub-menu can read its level whenever it opens.
void FillMenu(QMenu& target, ZSMenu* menu)
{
    // When the count can't be read the level stays empty, so a sub-menu's isEmpty test below lets
    // it be read again the next time it is about to show.
    unsigned short count = 0;
    if (GetMenuItemCount(menu, count) != 0)
        return;
    for (unsigned short i = 0; i < count; ++i)
    {
        ZCMenuItemInfo item;
        if (GetMenuItemByIndex(menu, i, item, true) != 0)
            continue;
        // Tested before anything else: a separator's text, sub-menu and other flags are ignored.
        if (item.m_Flags & ZCMenuItemInfo::eFlagSeparator)
        {
            target.addSeparator();
            continue;
        }
        const QString text = QString::fromUtf8(item.m_Text.c_str());
        const bool enabled = (item.m_Flags & ZCMenuItemInfo::eFlagDisabled) == 0;
        if (item.m_pSubMenu)
        {
            // target becomes the parent of sub, so all levels opened so far are deleted together
            // with the top popup.
            QMenu* sub = target.addMenu(text);
            sub->setEnabled(enabled);
            // The chosen entry of a level (a width, a device) is marked even where it opens a
            // further level.
            if (item.m_Flags & ZCMenuItemInfo::eFlagChecked)
            {
                sub->menuAction()->setCheckable(true);
                sub->menuAction()->setChecked(true);
            }
            ZSMenu* level = item.m_pSubMenu;
            // Only the two pointers are captured, and sub as context ends the connection with the
            // menu. The isEmpty test keeps a second opening from adding the same entries again.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, level] {
                if (sub->isEmpty())
                    FillMenu(*sub, level);
            });
            continue;
        }
        // The action's state is set before the menu holds it, so no change reaches the menu.
        auto* action = new QAction(text, &target);
        action->setEnabled(enabled);
        if (item.m_Flags & ZCMenuItemInfo::eFlagChecked)
        {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // The user data is an integer held in a pointer, and the cast keeps its low 32 bits: a
        // pointer value of 0x2A is stored as 42, which ShowPopupMenu returns as the action id.
        action->setData(static_cast<int>(reinterpret_cast<intptr_t>(item.GetUserData())));
        target.addAction(action);
    }
}

}  // namespace

ZCOverviewController::ZCOverviewController(ZCOverviewListenerInterface* listener, uint16_t viewNumber)
    : m_pListener(listener),
      m_ViewNumber(viewNumber)
{
    std::lock_guard<std::mutex> lock(g_LiveLock);
    g_Live.push_back(this);
}

ZCOverviewController::~ZCOverviewController()
{
    {
        // Leaves the list before any member is destroyed. CallsOfView holds the same lock while it
        // reads the controllers, so this waits until it has finished with this one.
        std::lock_guard<std::mutex> lock(g_LiveLock);
        g_Live.erase(std::remove(g_Live.begin(), g_Live.end(), this), g_Live.end());
    }
    // The view is also a child of the native frame. If the frame was deleted first, the QPointer
    // is already null and the delete does nothing.
    delete m_pView.data();
}

std::vector<std::string> ZCOverviewController::CallsOfView(uint16_t viewNumber)
{
    std::lock_guard<std::mutex> lock(g_LiveLock);
    std::vector<std::string> calls;
    // Controllers with the same view number have their calls joined in the order they were made.
    // Calls takes m_NoteLock while g_LiveLock is held, so code holding m_NoteLock must not ask for
    // g_LiveLock.
    for (const ZCOverviewController* controller : g_Live)
        if (controller->m_ViewNumber == viewNumber)
        {
            const std::vector<std::string> own = controller->Calls();
            calls.insert(calls.end(), own.begin(), own.end());
        }
    return calls;
}

void ZCOverviewController::Note(const char* call)
{
    std::lock_guard<std::mutex> lock(m_NoteLock);
    m_Calls.push_back(std::string(call) + (OnGuiThread() ? "@gui" : "@other"));
}

std::vector<std::string> ZCOverviewController::Calls() const
{
    std::lock_guard<std::mutex> lock(m_NoteLock);
    return m_Calls;
}

// An empty chooser brings the real menu back, since ShowPopupMenu tests it before calling.
void ZCOverviewController::SetMenuChooser(ZTMenuChooser chooser)
{
    std::lock_guard<std::mutex> lock(g_ChooserLock);
    g_Chooser = std::move(chooser);
}

void ZCOverviewController::SetStatus(const std::string& text)
{
    {
        // The lock ends with this scope, before the refresh is asked for: the refresh reads
        // StatusText, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_NoteLock);
        m_Status = text;
    }
    ScheduleRefresh();
}

std::string ZCOverviewController::StatusText() const
{
    std::lock_guard<std::mutex> lock(m_NoteLock);
    return m_Status;
}

void ZCOverviewController::ScheduleRefresh()
{
    // exchange returns the earlier value, so only the caller that turns false into true posts a
    // refresh; the others rely on the one already queued.
    if (m_bRefreshPending.exchange(true))
        return;
    m_GuiCalls.Post([this] {
        // Cleared before the model is read. A change arriving during Refresh then queues another
        // one; cleared afterwards, that change could stay unseen until something else asked for a
        // refresh.
        m_bRefreshPending = false;
        if (m_pView)
            m_pView->Refresh();
    });
}

void ZCOverviewController::SetValue(int)
{
    Note("SetValue");
}

void ZCOverviewController::HandleControlInfo(const ZSSurfaceControlInfo* info, bool otherKind)
{
    Note(otherKind ? "HandleControlInfo(other)" : "HandleControlInfo");
    if (info)
        SetStatus(BoundedText(info->m_Text, sizeof info->m_Text));
}

void ZCOverviewController::HandleControlInfoKind2(const ZSSurfaceControlInfo* info)
{
    Note("HandleControlInfoKind2");
    if (!info || info->m_ControlID.m_Path[0] != OverviewProtocol::kStripWord)
        return;
    const uint16_t* path = info->m_ControlID.m_Path;
    // m_ShortValue is the place, and the path words after the first are track type and index. The
    // colour arrives as a double, and converting one that uint32_t can't hold is undefined, so NaN
    // and anything outside 0 to 16777215 become 0. For example, 16711680.0 gives 0xFF0000, red.
    m_Model.SetStrip(info->m_ShortValue, path[1], path[2], BoundedText(info->m_Text, sizeof info->m_Text),
                     info->m_Value >= 0.0 && info->m_Value <= 16777215.0 ? static_cast<uint32_t>(info->m_Value) : 0u);
    ScheduleRefresh();
}

void ZCOverviewController::HandleControlInfoKind3(const ZSSurfaceControlInfo* info)
{
    Note("HandleControlInfoKind3");
    if (!info || info->m_ControlID.m_Path[0] != OverviewProtocol::kStripWord)
        return;
    // A track the model doesn't know changes nothing, so no refresh is spent on it.
    if (m_Model.SetMute(info->m_ControlID.m_Path[1], info->m_ControlID.m_Path[2], info->m_Value != 0.0))
        ScheduleRefresh();
}

void ZCOverviewController::HandleControlInfoKind4(const ZSSurfaceControlInfo* info)
{
    Note("HandleControlInfoKind4");
    if (!info || info->m_ControlID.m_Path[0] != OverviewProtocol::kStripWord)
        return;
    if (m_Model.SetMeter(info->m_ControlID.m_Path[1], info->m_ControlID.m_Path[2], info->m_Value))
        ScheduleRefresh();
}

void ZCOverviewController::HandleControlInfoKind5(const ZSSurfaceControlInfo* info)
{
    Note("HandleControlInfoKind5");
    if (!info || info->m_ControlID.m_Path[0] != OverviewProtocol::kCountWord)
        return;
    // The range test keeps the conversion to int defined; negative values and NaN count as 0. The
    // model applies its own limit afterwards: 5000.0 passes here and ends as 256 strips.
    m_Model.SetCount(info->m_Value >= 0.0 && info->m_Value < 1e6 ? static_cast<int>(info->m_Value) : 0);
    ScheduleRefresh();
}

// Kinds whose meaning this module does not use: what they say shows in the status line.
void ZCOverviewController::HandleControlInfoKind6(const ZSSurfaceControlInfo* info)
{
    Note("HandleControlInfoKind6");
    if (info)
        SetStatus(BoundedText(info->m_Text, sizeof info->m_Text));
}

void ZCOverviewController::HandleControlInfoKind8(const ZSSurfaceControlInfo* info)
{
    Note("HandleControlInfoKind8");
    if (info)
        SetStatus(BoundedText(info->m_Text, sizeof info->m_Text));
}

void ZCOverviewController::HandleControlInfoKind9(const ZSSurfaceControlInfo* info)
{
    Note("HandleControlInfoKind9");
    if (info)
        SetStatus(BoundedText(info->m_Text, sizeof info->m_Text));
}

void ZCOverviewController::OpenPlugMenu()
{
    Note("OpenPlugMenu");
    SetStatus("Plug-in menu requested");
}

void ZCOverviewController::OnPluginHidden()
{
    Note("OnPluginHidden");
    // Only the polling ends; the widget stays as it is until the next Show restarts the timer.
    if (m_pView)
        m_pView->StopPolling();
}

void ZCOverviewController::SetConsoleLocked(bool locked)
{
    Note(locked ? "SetConsoleLocked(true)" : "SetConsoleLocked(false)");
    // Atomic because the GUI thread reads it on each click. The refresh then also disables the
    // buttons.
    m_bLocked = locked;
    ScheduleRefresh();
}

ZSOverviewMenuResult ZCOverviewController::ShowPopupMenu(ZSMenu* menu)
{
    Note("ShowPopupMenu");
    ZSOverviewMenuResult result;
    if (menu == nullptr)
        return result;
    ZTMenuChooser chooser;
    {
        std::lock_guard<std::mutex> lock(g_ChooserLock);
        // Copied so that the chooser runs without the lock; it may then call SetMenuChooser itself
        // without a deadlock.
        chooser = g_Chooser;
    }
    if (chooser)
    {
        result.m_ActionId = chooser(menu);
        return result;
    }
    QMenu popup(m_pView.data());
    popup.setStyleSheet(kMenuStyle);
    if (m_pMenuOptions && m_pMenuOptions->m_FontSize > 0)
    {
        QFont font = popup.font();
        font.setPixelSize(m_pMenuOptions->m_FontSize);
        popup.setFont(font);
    }
    FillMenu(popup, menu);
    // Blocks until an entry is chosen or the menu closes. A dismissed menu gives null, and
    // m_ActionId keeps the value it was constructed with.
    QAction* chosen = popup.exec(QCursor::pos());
    if (chosen && chosen->data().isValid())
        result.m_ActionId = chosen->data().toInt();
    return result;
}

void ZCOverviewController::Redraw()
{
    Note("Redraw");
    if (m_pView)
        m_pView->Refresh();
}

void ZCOverviewController::SetMenuCreationOptions(const ZCMenuCreationOptions* options)
{
    Note("SetMenuCreationOptions");
    // Only the pointer is kept, and each real popup reads through it, so the options must stay
    // alive until they are replaced. Null leaves the font size alone.
    m_pMenuOptions = options;
}

int ZCOverviewController::Show(uint64_t nativeWindowId)
{
    // find knows only widgets of this process, so a foreign or stale window id ends here with -1
    // and no view is touched.
    QWidget* frame = QWidget::find(static_cast<WId>(nativeWindowId));
    if (frame == nullptr)
        return -1;
    // Later calls reuse the view. Moving it to another frame with setParent hides it, which is why
    // show is called below in every case.
    if (!m_pView)
        m_pView = new ZCOverviewView(*this, frame);
    else if (m_pView->parentWidget() != frame)
        m_pView->setParent(frame);
    m_pView->setGeometry(frame->rect());
    // What the model holds shows at once; the console's answer to the request below follows.
    m_pView->Refresh();
    m_pView->show();
    m_pView->StartPolling();
    // Asks at once, because most polls ask for meters only and the first request for strips would
    // otherwise come several intervals later.
    AskStrips();
    return 0;
}

int ZCOverviewController::Hide()
{
    // Without polling a hidden view sends no requests, yet reports still reach the model, so the
    // next Show starts from the latest state.
    if (m_pView)
    {
        m_pView->StopPolling();
        m_pView->hide();
    }
    return 0;
}

int ZCOverviewController::DrawNow()
{
    // repaint draws immediately instead of waiting for the event loop. Unlike Redraw, it doesn't
    // read the model again.
    if (m_pView)
        m_pView->repaint();
    return 0;
}

void ZCOverviewController::SendOperation(uint16_t operation, int32_t trackType, int32_t trackIndex, double value)
{
    if (m_pListener == nullptr)
        return;
    // The event is a local, so the pointer given to the listener is valid only during the call.
    ZSSurfaceEvent event;
    event.m_ControlID.m_ViewID.m_View = OverviewProtocol::kView;
    event.m_ControlID.m_ViewID.m_SubView = m_ViewNumber;
    event.m_ControlID.m_Path[0] = operation;
    event.m_ControlID.m_Path[1] = static_cast<uint16_t>(trackType);
    event.m_ControlID.m_Path[2] = static_cast<uint16_t>(trackIndex);
    event.m_Value = value;
    m_pListener->SendSurfaceEvent(&event);
}

bool ZCOverviewController::StripAt(int place, ZSOverviewStrip& strip) const
{
    // The size test and the read use one copy, so a SetCount on another thread can't shrink the
    // list between them. A type of -1 marks a place that was counted but not yet described; it is
    // refused, leaving strip untouched.
    const std::vector<ZSOverviewStrip> strips = m_Model.Strips();
    if (place < 0 || static_cast<std::size_t>(place) >= strips.size() || strips[place].m_TrackType < 0)
        return false;
    strip = strips[place];
    return true;
}

// Like AskMeters, this is sent even while the console is locked, so the picture stays current;
// only the requests behind buttons check the lock.
void ZCOverviewController::AskStrips()
{
    SendOperation(OverviewProtocol::eAskStrips, 0, 0, 0.0);
}

void ZCOverviewController::AskMeters()
{
    SendOperation(OverviewProtocol::eAskMeters, 0, 0, 0.0);
}

void ZCOverviewController::ToggleMute(int place)
{
    ZSOverviewStrip strip;
    if (m_bLocked.load() || !StripAt(place, strip))
        return;
    // Sends the opposite of the reported state: 0.0 for a muted strip, 1.0 for an open one. Until
    // a new report arrives, a second click sends the same value again.
    SendOperation(OverviewProtocol::eSetMute, strip.m_TrackType, strip.m_TrackIndex, strip.m_bMuted ? 0.0 : 1.0);
}

void ZCOverviewController::RouteAllRacks()
{
    if (m_bLocked.load())
        return;
    SendOperation(OverviewProtocol::eRouteAllRacks, 0, 0, 1.0);
}

void ZCOverviewController::AskIOMenu(int place, bool outputs)
{
    ZSOverviewStrip strip;
    if (m_bLocked.load() || !StripAt(place, strip))
        return;
    SendOperation(OverviewProtocol::eAskIOMenu, strip.m_TrackType, strip.m_TrackIndex, outputs ? 1.0 : 0.0);
}
