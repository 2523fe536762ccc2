// The main window's scene operations (see zcmainwndscenes.h).
#include "zcmainwndscenes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStringList>

#include <cstring>
#include <memory>

#include "commonutils_msgbox.h"
#include "isceneactionadder.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zccustommsgbox.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcutf8text.h"
#include "zemixerparamtype.h"
#include "zimainwndoperations.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"

using namespace tqMixerNS;

namespace {

// Results this object gives on its own account, negative so that they cannot be taken for 0, the
// success value tested throughout. -1 means nothing went to the console, -2 that the user left a
// question unanswered, and -19 that the scene limit would be passed; AddScenesSubMenu also gives
// -19 for a range that does not fit its list.
constexpr int kNothingSent = -1;
constexpr int kCancelled = -2;
constexpr int kTooManyScenes = -19;
// The limit handed to Utf8Within for names and notes. It counts UTF-8 bytes, not characters, so it
// has room for 511 letters of two bytes each.
constexpr std::size_t kMaxTextBytes = 1023;

}  // namespace

ZCMainWndScenes::ZCMainWndScenes(ZCMainWndInterface& wnd, ZIMainWndOperations& window) : m_Wnd(wnd), m_Window(window) {}

// ---- reads ----

void ZCMainWndScenes::GetScenesList(std::vector<SceneListEntry>& scenes)
{
    // The output is emptied before the read, so a failed read or a console without scenes gives an
    // empty list, never entries left from an earlier call.
    scenes.clear();
    // 168,049 bytes: never on a GUI callback's stack.
    auto list = std::make_unique<ZSMixerParamScenesList>(eMixerParamType_ScenesList);
    if (m_Wnd.GetMixerParam(list.get()) != 0 || list->m_Count == 0)
        return;
    if (list->m_Count > ZSMixerParamScenesList::kMaxScenes)
        ZLOG(6, "the engine reported " << list->m_Count << " scenes; the list holds " << kMaxScenes);
    for (uint32_t i = 0; i < list->GetNumScenes(); ++i)
    {
        const ZSSceneEntry& entry = list->m_Scenes[i];
        SceneListEntry item;
        // A scene's place in the engine's list is its index, so entry i of the result has the
        // scene index i. SendSceneList depends on this when it looks names up by position.
        item.m_nSceneIndex = static_cast<int32_t>(i);
        item.m_nSecond = -1;
        item.m_nField = entry.m_SceneValue;
        item.m_strName = QString::fromUtf8(entry.m_Name.c_str());
        item.m_bFlag = false;
        item.m_nLast = -1;
        scenes.push_back(item);
    }
}

int ZCMainWndScenes::GetSceneCount()
{
    ZSMixerParam count(eMixerParamType_SceneCount);
    // A failed read looks like a console without scenes: RequestStoreScene then asks for a new
    // scene, and the limit checks in NewScene and PasteScenes count from 0 and leave the decision
    // to the console.
    return m_Wnd.GetMixerParam(&count) == 0 ? count.m_Value : 0;
}

void ZCMainWndScenes::GetSceneName(int sceneIndex, QString& name)
{
    // m_Value carries the scene index into the read and the name comes back in the same record.
    // The caller's string is assigned only on success, so it must hold a sensible value
    // beforehand.
    ZSMixerParamSceneName record;
    record.m_Value = sceneIndex;
    if (m_Wnd.GetMixerParam(&record) == 0)
        name = QString::fromUtf8(record.m_Name.c_str());
}

QString ZCMainWndScenes::GetSceneNote(int sceneIndex)
{
    ZSMixerParamStr record(eMixerParamType_SceneNote);
    record.m_Value = sceneIndex;
    return m_Wnd.GetMixerParam(&record) == 0 ? QString::fromUtf8(record.m_Str.c_str()) : QString();
}

int ZCMainWndScenes::GetHotScenes(int sceneIndex)
{
    ZSMixerParamHotScene hot;
    if (m_Wnd.GetMixerParam(&hot) != 0)
        return -1;
    // The loop does not stop at a match, so a later slot replaces an earlier one: a scene held in
    // slots 2 and 5 gives 5.
    int slot = -1;
    for (int i = 0; i < kNumHotSlots; ++i)
        if (hot.m_HotScenes[i] == sceneIndex)
            slot = i;
    return slot;
}

bool ZCMainWndScenes::GetSceneLockStatus(int sceneIndex)
{
    // m_Value goes in as the scene index and comes back as the lock state, so it may be tested
    // only after a successful read. With a failed read for scene 4 it could still hold 4 and would
    // count as locked.
    ZSMixerParam lock(eMixerParamType_SceneLockStatus);
    lock.m_Value = sceneIndex;
    return m_Wnd.GetMixerParam(&lock) == 0 && lock.m_Value != 0;
}

int ZCMainWndScenes::GetSceneRecalledIndex()
{
    ZSMixerParam recalled(eMixerParamType_SceneRecalledIndex);
    return m_Wnd.GetMixerParam(&recalled) == 0 ? recalled.m_Value : -1;
}

bool ZCMainWndScenes::AreScenesLocked()
{
    ZSMixerParamLockOptions lock;
    // The console's lock alone does not hold the scenes: option 0 of the further lock options must
    // be set too. A failed read counts as unlocked, and RecallRelative then goes ahead.
    return m_Wnd.GetMixerParam(&lock) == 0 && lock.m_IsLocked != 0 && lock.m_MoreLockOptions[0] != 0;
}

// ---- writes ----

int ZCMainWndScenes::RenameScene(int sceneIndex, const QString& name)
{
    ZSMixerParamSceneName record;
    record.m_Value = sceneIndex;
    // The byte array from Utf8Within is a temporary that lives to the end of this statement, so
    // its constData() must be used here and not kept in a pointer for later.
    record.m_Name = Utf8Within(name, kMaxTextBytes).constData();
    return m_Wnd.SetMixerParam(&record);
}

int ZCMainWndScenes::SetSceneNote(int sceneIndex, const QString& note)
{
    ZSMixerParamStr record(eMixerParamType_SceneNote);
    record.m_Value = sceneIndex;
    record.m_Str = Utf8Within(note, kMaxTextBytes).constData();
    return m_Wnd.SetMixerParam(&record);
}

int ZCMainWndScenes::SetSceneRemoteID(int sceneIndex, int remoteId)
{
    ZSMixerParamSceneRemoteID record(eMixerParamType_SceneRID);
    record.m_Value = sceneIndex;
    record.m_RemoteID = remoteId;
    return m_Wnd.SetMixerParam(&record);
}

int ZCMainWndScenes::SetHotScene(int slot, int sceneIndex)
{
    // Read, change, write: the record holds all the slots together, so writing it without the read
    // would replace the other slots with the record's initial values. A failure in either of the
    // first two steps returns before anything is written.
    ZSMixerParamHotScene hot;
    if (const int read = m_Wnd.GetMixerParam(&hot))
        return read;
    if (const int refused = hot.SetHotScene(slot, sceneIndex))
        return refused;
    return m_Wnd.SetMixerParam(&hot);
}

// ---- commands ----

int ZCMainWndScenes::RecallScene(int sceneIndex)
{
    if (sceneIndex == -1)
        return kNothingSent;
    ZSMixerCommand recall = MakeSceneCommand(eMixerCommandType_RecallScene, sceneIndex, 0);
    return m_Wnd.SendMixerCommand(&recall);
}

int ZCMainWndScenes::RecallRelative(int step)
{
    if (m_Window.IsRemoteConsoleConnected() || AreScenesLocked())
        return kNothingSent;
    // The last argument says how the number is meant: 1 makes it a step from the recalled scene,
    // while RecallScene passes 0 with an absolute index.
    ZSMixerCommand recall = MakeSceneCommand(eMixerCommandType_RecallScene, step, 1);
    return m_Wnd.SendMixerCommand(&recall);
}

int ZCMainWndScenes::RequestStoreScene(bool fromUserKey)
{
    if (GetSceneCount() == 0)
    {
        // The first store makes a scene: the SHOW page asks for its name.
        emit m_Window.GetEvents().storeNewScene();
        return kNothingSent;
    }
    const int recalled = GetSceneRecalledIndex();
    const int selected = m_Wnd.GetSelectedSceneIndex();
    int target = recalled;
    // A choice is needed only when the call is not from a user key and the two scenes differ.
    // Recalled 3 and selected 7 opens the question; recalled -1 and selected 7 stores to 7;
    // recalled 3 and selected -1 stays with 3. A user key skips all this and takes the recalled
    // scene.
    if (!fromUserKey && recalled != selected)
    {
        if (selected == -1)
        {
            if (recalled < 0)
                return kNothingSent;
        }
        else if (recalled == -1)
        {
            target = selected;
        }
        else
        {
            ZCCustomMsgBox box(
                m_Window.UserDialogParent(),
                QStringLiteral("Would you like to Store to current scene\n or Store to the selected scene ?"),
                {QStringLiteral("Cancel"), QStringLiteral("Current"), QStringLiteral("Selected")}, 2, 0, true, 1);
            box.setModal(true);
            const int answer = box.exec();
            if (answer == tqMixerAppUtils::eMsgBoxBtnCurrent)
                target = recalled;
            else if (answer == tqMixerAppUtils::eMsgBoxBtnSelected)
                target = selected;
            else
                return kCancelled;
        }
    }
    QString name;
    GetSceneName(target, name);
    ZLOG(4, QStringLiteral("Store snapshot %1 \"%2\"").arg(target).arg(name).toUtf8().constData());
    ZSMixerCommand store = MakeSceneCommand(eMixerCommandType_StoreScene, target, 0);
    return m_Wnd.SendMixerCommand(&store);
}

int ZCMainWndScenes::NewScene(int position, const QString& name)
{
    // The console keeps no scene past its limit: nothing is sent that it would refuse.
    if (GetSceneCount() >= kMaxScenes)
    {
        ZLOG(6, "no new scene: the console holds its most scenes, " << kMaxScenes);
        return kTooManyScenes;
    }
    ZSMixerCommandSceneNamed command = MakeNewSceneCommand(position, Utf8Within(name, 1024).constData());
    return m_Wnd.SendMixerCommand(&command);
}

int ZCMainWndScenes::UndoScene()
{
    ZSMixerCommand undo = MakeSceneCommand(eMixerCommandType_SceneUndo, -1, 0);
    return m_Wnd.SendMixerCommand(&undo);
}

int ZCMainWndScenes::MoveScenes(const std::vector<int>& rows, int targetRow, int pressedRow)
{
    if (rows.empty())
        return kNothingSent;
    std::vector<int32_t> list(rows.begin(), rows.end());
    auto move = MakeSceneMoveCommand(targetRow, pressedRow, list.data(), static_cast<int32_t>(list.size()));
    const int result = m_Wnd.SendMixerCommand(move.get());
    if (result != 0)
        ZLOG(6, "Scene move operation failed");
    return result;
}

void ZCMainWndScenes::CopyScenes(const std::vector<int>& scenes)
{
    m_Copied = scenes;
}

int ZCMainWndScenes::PasteScenes(int insertRow)
{
    // The total after the paste is what counts: 997 scenes and 3 copies make exactly 1000 and
    // pass, 998 and 3 are refused. With nothing copied the test is skipped and SendSceneList
    // answers -1.
    if (!m_Copied.empty() && GetSceneCount() + static_cast<int>(m_Copied.size()) > kMaxScenes)
    {
        ZLOG(6,
             "no paste: " << m_Copied.size() << " copies would take the console past its most scenes, " << kMaxScenes);
        return kTooManyScenes;
    }
    return SendSceneList(eMixerCommandType_PasteScenes, m_Copied, insertRow);
}

int ZCMainWndScenes::DeleteScenes(const std::vector<int>& scenes)
{
    return SendSceneList(eMixerCommandType_DeleteScenes, scenes, -1);
}

int ZCMainWndScenes::SendSceneList(int commandType, const std::vector<int>& scenes, int insertRow)
{
    if (scenes.empty())
        return kNothingSent;
    std::vector<SceneListEntry> list;
    GetScenesList(list);
    auto record = MakeScenesOperation(commandType);
    for (int scene : scenes)
    {
        // Each index travels with the name its scene has now, from the list read for this call.
        // Copied indices can be older than that list, so one outside it goes with an empty name;
        // the range check keeps the lookup inside the vector.
        const bool known = scene >= 0 && static_cast<std::size_t>(scene) < list.size();
        const QByteArray name = known ? Utf8Within(list[static_cast<std::size_t>(scene)].m_strName, 128) : QByteArray();
        if (record->AddEntry(scene, name.constData()) != 0)
            break;
    }
    record->m_InsertPosition = insertRow;
    return m_Wnd.SendMixerCommand(record.get());
}

// ---- menus ----

int ZCMainWndScenes::PrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                                const QString& placeholder, const QString& sceneWord)
{
    if (menu == nullptr)
        return kNothingSent;
    std::vector<SceneListEntry> scenes;
    GetScenesList(scenes);
    if (scenes.empty())
    {
        if (disableWhenEmpty)
            menu->setEnabled(false);
        else
            menu->addAction(placeholder)->setEnabled(false);
        return 0;
    }
    if (scenes.size() > static_cast<std::size_t>(kMaxScenes))
    {
        ZLOG(6, "number of scenes acceded kMaxScenes");
        return kTooManyScenes;
    }
    // The position is passed by reference and runs on from page to page. With 53 scenes, 53 / 25
    // gives two full pages, 1-25 and 26-50, and the remainder of 3 gives 51-53; with exactly 50
    // there is no remainder and so no empty third sub-menu.
    int position = 0;
    int result = 0;
    const int count = static_cast<int>(scenes.size());
    for (int page = 0; page < count / kScenesPerPage; ++page)
        if (const int r = AddScenesSubMenu(menu, adder, scenes, position, kScenesPerPage, sceneWord))
            result = r;
    if (count % kScenesPerPage > 0)
        if (const int r = AddScenesSubMenu(menu, adder, scenes, position, count % kScenesPerPage, sceneWord))
            result = r;
    return result;
}

int ZCMainWndScenes::AddScenesSubMenu(QMenu* menu, ISceneActionAdder* adder, const std::vector<SceneListEntry>& scenes,
                                      int& position, int count, const QString& sceneWord)
{
    if (count == 0)
        return 0;
    // A slice that would run past the list is refused before a sub-menu is made, with the position
    // unchanged, so no half-filled page appears.
    if (menu == nullptr || position < 0 || count < 0 || static_cast<std::size_t>(position + count) > scenes.size())
        return kTooManyScenes;
    const QString title = QStringLiteral("%1 %2-%3").arg(sceneWord).arg(position + 1).arg(position + count);
    // The parent menu deletes the sub-menu along with itself. addMenu() takes no ownership, so
    // without the parent each build would leave one behind.
    auto* sub = new QMenu(title, menu);
    sub->setFont(menu->font());
    menu->addMenu(sub);
    for (int i = 0; i < count; ++i, ++position)
    {
        const SceneListEntry& scene = scenes[static_cast<std::size_t>(position)];
        if (adder != nullptr)
            adder->AddSceneAction(sub, scene.m_strName, scene.m_nSceneIndex);
    }
    return 0;
}

// ---- state updates into scenes ----

int ZCMainWndScenes::UpdateIntoChosenScenes(int commandType, const ZSTrackID& track, int32_t sceneField, bool log)
{
    std::vector<SceneListEntry> scenes, chosen;
    GetScenesList(scenes);
    if (!tqMixerAppUtils::SelectSnapshots(m_Window.UserDialogParent(),
                                          QStringLiteral("Select Scenes for updating state"), scenes, chosen))
        return kCancelled;
    // An update without a chosen scene would change nothing: it is not sent.
    if (chosen.empty())
        return kNothingSent;
    auto record = MakeScenesOperation(commandType);
    QStringList indices;
    for (const SceneListEntry& scene : chosen)
    {
        record->AddEntry(scene.m_nSceneIndex, Utf8Within(scene.m_strName, 128).constData());
        indices << QString::number(scene.m_nSceneIndex);
    }
    // Elements 2 and 3 of the reference name the track by type and index. m_Arg2 carries the
    // plug-in slot, or -1 from UpdateTrackStateToSnapshot, where the track's state as a whole is
    // meant.
    record->m_ControlRef[2] = track.m_TrackType;
    record->m_ControlRef[3] = track.m_Index;
    record->m_Arg2 = sceneField;
    if (log)
        ZLOG(4, QStringLiteral("Top Bar: Update rack#%1 to snapshot(s) %2")
                    .arg(track.m_Index)
                    .arg(indices.join(QStringLiteral(", ")))
                    .toUtf8()
                    .constData());
    return m_Wnd.SendMixerCommand(record.get());
}

int ZCMainWndScenes::UpdateTrackStateToSnapshot()
{
    ZSTrackID track;
    if (m_Wnd.GetCurrentChannelTrackID(track) != 0)
        track = ZSTrackID();
    return UpdateIntoChosenScenes(eMixerCommandType_UpdateTrackStateToScenes, track, -1, true);
}

int ZCMainWndScenes::UpdatePluginStateToSnapshot(const ZSTrackID& track, double slot)
{
    return UpdateIntoChosenScenes(eMixerCommandType_UpdatePluginStateToScenes, track, static_cast<int32_t>(slot),
                                  false);
}

// ---- the scene menu for a surface (GUI thread) ----

int ZCMainWndScenes::CloseSceneMenuForSurface(const std::function<void()>& pressEscape)
{
    if (!IsSceneMenuOpen())
        return eSceneMenuWasClosed;
    // Progress shows only in the open flag, so pressEscape has to refresh it. With one sub-menu
    // open, the first press closes the sub-menu and the flag stays set, the second closes the menu
    // and ends the loop. The limit of 8 keeps a menu that ignores Escape from holding the GUI
    // thread.
    for (int press = 0; press < kMenuClosePresses && IsSceneMenuOpen(); ++press)
        pressEscape();
    if (!IsSceneMenuOpen())
        return eSceneMenuClosed;
    ZLOG(6, "the scene menu did not close after " << kMenuClosePresses << " Escape presses");
    return eSceneMenuStillOpen;
}

int ZCMainWndScenes::CloseSceneSubmenu(const std::function<void()>& emitCloseSubmenu)
{
    if (!IsSceneMenuOpen())
        return kSceneMenuNotOpen;
    emitCloseSubmenu();
    return 0;
}

namespace {
// A navigation key as the keyboard gives it, a press and a release, to the open pop-up menu: it
// holds the keyboard while it is open.
void PostMenuKey(Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr)
        target = QApplication::focusWidget();
    if (target == nullptr)
        return;
    // postEvent() queues the events and takes ownership of them, so they must come from the heap,
    // and the menu handles them only after this function has returned to the event loop.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// The same key, handled before this returns: the menu it closes is closed then.
void SendMenuKey(Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // Only the pointer values are compared here; the target is used again only if it is still the
    // active pop-up.
    if (QApplication::activePopupWidget() != target)
        return;  // the press closed it; its release goes nowhere
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}
}  // namespace

int ZCMainWndScenes::CloseSceneMenuForSurface()
{
    RefreshSceneMenuOpen();
    // The key must be sent, not posted: with a posted key the refresh would still find the menu
    // open, and the loop would use up its presses before the first one was handled.
    return CloseSceneMenuForSurface([this] {
        SendMenuKey(Qt::Key_Escape);
        RefreshSceneMenuOpen();
    });
}

int ZCMainWndScenes::CloseSceneSubmenu()
{
    RefreshSceneMenuOpen();
    return CloseSceneSubmenu([this] { emit m_Window.GetEvents().closeSceneSubmenu(); });
}

// ---- the top bar's scene menu (GUI thread) ----

bool ZCMainWndScenes::RefreshSceneMenuOpen()
{
    ITopBar* topBar = m_Window.TopBar();
    const bool open = topBar != nullptr && topBar->IsSceneMenuOpen();
    SetSceneMenuOpen(open);
    return open;
}

void ZCMainWndScenes::OpenSceneMenu()
{
    ITopBar* topBar = m_Window.TopBar();
    if (topBar == nullptr || RefreshSceneMenuOpen())
        return;
    if (!m_Window.IsActiveWindow())
        m_Window.ShowTab(0);
    topBar->BuildSceneMenu(true);
    // The top bar's pop-up is modal: open until it returns.
    SetSceneMenuOpen(true);
    topBar->ShowSceneMenu();
    // ShowSceneMenu() has returned because the menu closed, so the flag is read afresh; otherwise
    // a surface would go on seeing an open menu.
    RefreshSceneMenuOpen();
}

void ZCMainWndScenes::PressInSceneMenu(int key)
{
    if (RefreshSceneMenuOpen())
        PostMenuKey(static_cast<Qt::Key>(key));
}

void ZCMainWndScenes::SelectNextInSceneMenu(bool openMenu)
{
    if (RefreshSceneMenuOpen())
        PostMenuKey(Qt::Key_Down);
    else if (openMenu)
        OpenSceneMenu();
}
