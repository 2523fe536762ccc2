// The top bar's scene menu in the running program: its own main road builds the window against the
// simulated console in a fresh home, and a driver that starts with the application acts as the user
// on a virtual X display with real pointer clicks and key presses (xdotool). It renames the first
// input in the top bar. It opens the scene menu with its button and picks "Store New", names the
// new scene in the dialog, and sees it in the console's saved scenes; it recalls a hot scene from
// the "Hot Scenes" sub-menu, a scene by number through "Recall Scene...", and one from a page of the
// scene list, each seen as the console's recalled scene, with the first input named as that scene
// holds it on the console and in the top bar: the fixture's name for the fixture's scenes (never a
// blank one), the new name for the new scene, stored after the rename. The menus and dialogs are grabbed while open. Every wait is bounded; the program
// exits 0 when all held.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" scenes_e2e <folder>
#include "itopbar.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcinlinetextedit.h"
#include "zcmixerappmainwnd.h"
#include "zcsimscenesfile.h"
#include "zctopbar_kq.h"
#include "zsmixercontrol.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using e2e::MixerMainWindow;

using e2e::EntryCentre;
using e2e::MenuEntry;

using e2e::Click;
using e2e::Keys;
using e2e::Type;
using e2e::VisibleTopLevel;

QString g_Folder;
const QString kNewScene = QStringLiteral("Late Set");

ZCTopBar_KQ* TopBar()
{
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    return wnd ? dynamic_cast<ZCTopBar_KQ*>(wnd->Services().GetTopBar()) : nullptr;
}

// The scenes as the console saved them; empty when it saved none yet.
ZSSimSceneState SavedScenes()
{
    ZSSimSceneState state;
    std::vector<std::string> errors;
    const QByteArray file = qgetenv("XDG_DATA_HOME") + "/Tarno Audio/SimConsole/scenes.yaml";
    if (ZCSimScenesFile::Load(file.toStdString(), state, errors) != 0)
        return ZSSimSceneState();
    return state;
}

int SavedIndexOf(const ZSSimSceneState& state, const QString& name)
{
    for (std::size_t i = 0; i < state.m_Scenes.size(); ++i)
        if (QString::fromStdString(state.m_Scenes[i].m_Name) == name)
            return static_cast<int>(i);
    return -1;
}

// An entry of an open menu by its text, or whose text starts with it.
QMenu* SceneMenu()
{
    ZCTopBar_KQ* bar = TopBar();
    return bar ? bar->GetSceneMenu() : nullptr;
}

QMenu* SubMenu(const QString& title)
{
    QAction* entry = MenuEntry(SceneMenu(), title);
    return entry && entry->menu() && entry->menu()->isVisible() ? entry->menu() : nullptr;
}

bool ClickEntry(QMenu* menu, QAction* action)
{
    return menu && action && Click(menu, menu->actionGeometry(action).center());
}

bool OpenSceneMenu()
{
    ZCTopBar_KQ* bar = TopBar();
    return bar && Click(bar->Form().SceneMenuBtn);
}

QDialog* NameDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ZCInputDlg") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

// The menu is open with its header, painted.
bool SceneMenuOpen()
{
    return MenuEntry(SceneMenu(), ZCTopBar_KQ::kStoreNewEntry) != nullptr;
}

const QString kRenamed = QStringLiteral("Kick Out");
// The first input's name on the fixture's console, which the fixture's scenes hold.
const QString kFixtureName = QStringLiteral("Ch 1");

// The first input renamed in the top bar's name field, as a user types it: a double click opens
// the name with all of it selected.
bool RenameFirstInput()
{
    ZCTopBar_KQ* bar = TopBar();
    if (!bar)
        return false;
    const QPoint at = bar->Form().ChnDisplayTextCtrl->mapToGlobal(bar->Form().ChnDisplayTextCtrl->rect().center());
    return e2e::Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                         QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                         QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}) &&
           Type(kRenamed) && Keys(QStringLiteral("Return"));
}

// The console and the top bar both name the first input so (it is the current channel).
bool FirstInputNamedEverywhere(const QString& name)
{
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    ZCTopBar_KQ* bar = TopBar();
    if (!wnd || !bar)
        return false;
    tqMixerNS::ZSMixerControl control = tqMixerNS::ZSMixerControl::At(0, 0, 8, -1, -1, -1);
    if (wnd->Services().GetMixerControl(&control) != 0)
        return false;
    const QString console =
        QString::fromUtf8(control.m_Text, static_cast<int>(strnlen(control.m_Text, sizeof control.m_Text)));
    return console == name && bar->Form().ChnDisplayTextCtrl->GetFullText() == name;
}

void StartDriver()
{
    // What the hot-scene entry said it recalls, and the scene the page entry names.
    auto hotScene = std::make_shared<int>(-1);
    std::vector<e2e::Step> steps = {
        {QStringLiteral("the window is up against the console with its three scenes"),
         [] {
             return MixerMainWindow() && MixerMainWindow()->IsEngineReady() && TopBar() &&
                    TopBar()->Form().SceneMenuBtn->isVisible() && MixerMainWindow()->Services().GetSceneCount() == 3;
         },
         QString(), [] { return RenameFirstInput(); }},
        {QStringLiteral("the first input's new name is the console's and the top bar's"),
         [] { return FirstInputNamedEverywhere(kRenamed); }, QString(), [] { return OpenSceneMenu(); }},
        {QStringLiteral("the scene menu is open under the scene name"), [] { return SceneMenuOpen(); },
         QStringLiteral("scene_menu.png"),
         [] { return ClickEntry(SceneMenu(), MenuEntry(SceneMenu(), ZCTopBar_KQ::kStoreNewEntry)); }},
        {QStringLiteral("Store New asks for the new scene's name"),
         [] { return NameDialog() && !SceneMenu()->isVisible(); }, QStringLiteral("store_new_name.png"),
         [] {
             QLineEdit* field = NameDialog()->findChild<QLineEdit*>();
             return field && Click(field) && Type(kNewScene) && Keys(QStringLiteral("Return"));
         }},
        {QStringLiteral("the console saved the new scene right after the recalled first one"),
         [] {
             const ZSSimSceneState saved = SavedScenes();
             return !NameDialog() && saved.m_Scenes.size() == 4 && SavedIndexOf(saved, kNewScene) == 1;
         },
         QString(), [] { return OpenSceneMenu(); }},
        {QStringLiteral("the scene menu is open again"), [] { return SceneMenuOpen(); }, QString(),
         [] { return ClickEntry(SceneMenu(), MenuEntry(SceneMenu(), ZCTopBar_KQ::kHotScenesTitle)); }},
        {QStringLiteral("the hot scenes are listed by slot"),
         [] { return MenuEntry(SubMenu(ZCTopBar_KQ::kHotScenesTitle), QStringLiteral("2: Encore"), true) != nullptr; },
         QStringLiteral("hot_scenes.png"),
         [hotScene] {
             QMenu* hot = SubMenu(ZCTopBar_KQ::kHotScenesTitle);
             QAction* encore = MenuEntry(hot, QStringLiteral("2: Encore"), true);
             *hotScene = encore ? encore->data().toInt() : -1;
             return ClickEntry(hot, encore);
         }},
        {QStringLiteral("the hot scene is the console's recalled scene"),
         [hotScene] {
             const ZSSimSceneState saved = SavedScenes();
             // Encore, a scene of the fixture, holds the fixture's name of the first input.
             return *hotScene == SavedIndexOf(saved, QStringLiteral("Encore")) && saved.m_Recalled == *hotScene &&
                    !SceneMenu()->isVisible() && FirstInputNamedEverywhere(kFixtureName);
         },
         QString(), [] { return OpenSceneMenu(); }},
        {QStringLiteral("the scene menu is open for a recall by number"), [] { return SceneMenuOpen(); }, QString(),
         [] { return ClickEntry(SceneMenu(), MenuEntry(SceneMenu(), ZCTopBar_KQ::kRecallSceneEntry)); }},
        {QStringLiteral("the number dialog offers 1 to 4"),
         [] {
             QInputDialog* dialog = VisibleTopLevel<QInputDialog>();
             return dialog && dialog->intMinimum() == 1 && dialog->intMaximum() == 4;
         },
         QStringLiteral("recall_number.png"),
         [] { return Keys(QStringLiteral("ctrl+a")) && Type(QStringLiteral("2")) && Keys(QStringLiteral("Return")); }},
        {QStringLiteral("scene 2 is the console's recalled scene, the first input named as it was stored"),
         [] {
             const ZSSimSceneState saved = SavedScenes();
             return !VisibleTopLevel<QInputDialog>() && saved.m_Recalled == 1 && SavedIndexOf(saved, kNewScene) == 1 &&
                    FirstInputNamedEverywhere(kRenamed);
         },
         QString(), [] { return OpenSceneMenu(); }},
        {QStringLiteral("the scene menu is open for its pages"), [] { return SceneMenuOpen(); }, QString(),
         [] { return ClickEntry(SceneMenu(), MenuEntry(SceneMenu(), QStringLiteral("Scene 1-4"))); }},
        {QStringLiteral("the page lists the four scenes"),
         [] { return MenuEntry(SubMenu(QStringLiteral("Scene 1-4")), QStringLiteral("Soundcheck")) != nullptr; },
         QStringLiteral("scene_page.png"),
         [] {
             QMenu* page = SubMenu(QStringLiteral("Scene 1-4"));
             return ClickEntry(page, MenuEntry(page, QStringLiteral("Soundcheck")));
         }},
        {QStringLiteral("the page's scene is the console's recalled scene"),
         [] {
             return SavedScenes().m_Recalled == 0 && !SceneMenu()->isVisible() &&
                    FirstInputNamedEverywhere(kFixtureName);
         },
         QString(), [] { return true; }},
    };
    new e2e::Driver(g_Folder, QStringLiteral("scenes"), std::move(steps));
}

}  // namespace

// A fresh home each run: the console starts from its fixture, not from the scenes an earlier run
// saved.
KQ4_E2E_PROGRAM_IN_FRESH_HOME(StartDriver, g_Folder)
