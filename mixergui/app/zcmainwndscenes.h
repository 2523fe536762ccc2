// The main window's scene operations: reads of the engine's scene list, names, notes, hot slots,
// lock state and recalled scene; rename, notes, hot slots and remote ids; store (with the question
// between the recalled and the selected scene), recall absolute and relative, new, undo, move,
// copy and paste, delete; the scene menus in pages of 25; the updates of the current channel's or
// a plug-in's state into chosen scenes; and the top bar's scene menu as a surface drives it, with
// its open state that the engine's thread waits on. The services object owns one and forwards its
// interface operations to it; every answer comes from the engine at the time of the call.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

#include "scenelistentry.h"
#include "zssurfaceids.h"

class ISceneActionAdder;
class QMenu;
class ZCMainWndInterface;
class ZIMainWndOperations;

class ZCMainWndScenes
{
public:
    static constexpr int kMaxScenes = 1000;
    static constexpr int kScenesPerPage = 25;
    static constexpr int kNumHotSlots = 8;
    // How many Escape presses close the scene menu and the sub-menus open in it at most.
    static constexpr int kMenuClosePresses = 8;

    // The main-window interface for the engine and the SHOW page's selection; of the window, the
    // parent of its questions, the events object (storeNewScene()) and the remote-console flag.
    ZCMainWndScenes(ZCMainWndInterface& wnd, ZIMainWndOperations& window);

    // Reads. Failed reads give the neutral answers: no scenes, count 0, the name unchanged, an
    // empty note, no hot slot, not locked, recalled -1.
    void GetScenesList(std::vector<SceneListEntry>& scenes);
    int GetSceneCount();
    void GetSceneName(int sceneIndex, QString& name);
    QString GetSceneNote(int sceneIndex);
    // The highest hot slot (0-7) that holds the scene; -1 for none.
    int GetHotScenes(int sceneIndex);
    bool GetSceneLockStatus(int sceneIndex);
    int GetSceneRecalledIndex();
    // Whether the console is locked with the scene-lock option.
    bool AreScenesLocked();

    // Writes; each answers the engine's result.
    int RenameScene(int sceneIndex, const QString& name);
    int SetSceneNote(int sceneIndex, const QString& note);
    int SetSceneRemoteID(int sceneIndex, int remoteId);
    // Puts the scene into the slot, leaving it in no other slot; -1 empties the slot.
    int SetHotScene(int slot, int sceneIndex);

    // Commands; each answers the engine's result (-1 when nothing was sent).
    int RecallScene(int sceneIndex);
    // +1 or -1 from the recalled scene; nothing while a remote console is connected or the scenes
    // are locked.
    int RecallRelative(int step);
    // Stores to the recalled or the selected scene, asking which when both are set and differ;
    // with no scene at all asks the SHOW page for a new one (storeNewScene()).
    int RequestStoreScene(bool fromUserKey);
    // -19 without sending when the console already holds its most scenes.
    int NewScene(int position, const QString& name);
    int UndoScene();
    int MoveScenes(const std::vector<int>& rows, int targetRow, int pressedRow);
    // Copy remembers the scenes; paste inserts copies of them at the row (-1 appends), or answers -19
    // without sending when they would take the console past its most scenes.
    void CopyScenes(const std::vector<int>& scenes);
    bool HasCopiedScenes() const { return !m_Copied.empty(); }
    int PasteScenes(int insertRow);
    int DeleteScenes(const std::vector<int>& scenes);

    // Scene menus.
    int PrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                   const QString& placeholder, const QString& sceneWord);
    static int AddScenesSubMenu(QMenu* menu, ISceneActionAdder* adder, const std::vector<SceneListEntry>& scenes,
                                int& position, int count, const QString& sceneWord);

    // Updates of one track's (current channel) or one plug-in slot's state into chosen scenes.
    int UpdateTrackStateToSnapshot();
    int UpdatePluginStateToSnapshot(const tqMixerNS::ZSTrackID& track, double slot);

    // The scene menu's open state as the GUI thread last saw it (any thread may read it).
    void SetSceneMenuOpen(bool open) { m_bSceneMenuOpen.store(open); }
    bool IsSceneMenuOpen() const { return m_bSceneMenuOpen.load(); }
    // The answers to a surface's scene-menu key.
    enum ZESceneMenuToggle : int
    {
        eSceneMenuWasClosed = 0,  // nothing to close: the surface has the menu opened
        eSceneMenuClosed = 1,
        eSceneMenuStillOpen = 2,  // it did not close (or the GUI thread did not answer)
    };
    // A surface's scene-menu key, on the GUI thread (the road asks it): closes an open menu at
    // once, pressing Escape (which closes the innermost open menu and keeps the flag) until it is
    // closed, at most kMenuClosePresses times.
    int CloseSceneMenuForSurface(const std::function<void()>& pressEscape);
    // A surface leaves the open sub-menu (GUI thread): kSceneMenuNotOpen when no menu is open,
    // else 0.
    static constexpr int kSceneMenuNotOpen = -13000;
    int CloseSceneSubmenu(const std::function<void()>& emitCloseSubmenu);
    // The same on the top bar's menu: Escape pressed in the open menu, the close of the sub-menu
    // announced to the views.
    int CloseSceneMenuForSurface();
    int CloseSceneSubmenu();

    // The surfaces' scene-menu requests on the top bar's menu (GUI thread; the road posts them).
    // Reads whether the top bar's menu is open and keeps it for the engine's thread.
    bool RefreshSceneMenuOpen();
    // Opens the menu, bringing the MIXER1 tab forward when the window is not the active one; the
    // menu is modal, so this returns once it has closed.
    void OpenSceneMenu();
    // A navigation key (Qt::Key) pressed in the open menu; nothing when it is closed.
    void PressInSceneMenu(int key);
    // Down in the open menu, else opens it when asked to.
    void SelectNextInSceneMenu(bool openMenu);

private:
    int SendSceneList(int commandType, const std::vector<int>& scenes, int insertRow);
    int UpdateIntoChosenScenes(int commandType, const tqMixerNS::ZSTrackID& track, int32_t sceneField, bool log);

    ZCMainWndInterface& m_Wnd;
    ZIMainWndOperations& m_Window;
    std::vector<int> m_Copied;
    std::atomic<bool> m_bSceneMenuOpen{false};
};
