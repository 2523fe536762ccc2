// What the SHOW tab's tests against the console share: a fixture of five scenes and a window
// whose engine road is the console's, with the main window's own scene operations over it.
#pragma once

#include "zcmainwndscenes.h"
#include "zcsessionlinkedwnd.h"

const char* const kFiveScenesFixture =
    "fixture: 1\n"
    "scenes:\n"
    "  recalled: 2\n"
    "  list:\n"
    "    - {name: Soundcheck}\n"
    "    - {name: Doors}\n"
    "    - {name: Opener}\n"
    "    - {name: Headliner}\n"
    "    - {name: Encore}\n";

class ZCConsoleScenesWnd : public ZCSessionLinkedWnd
{
public:
    explicit ZCConsoleScenesWnd(ZCRx_App* link)
        : ZCSessionLinkedWnd(link), m_Scenes(*this, nullptr, [] {}, [] { return false; })
    {
    }
    void GetScenesList(std::vector<SceneListEntry>& scenes) override { m_Scenes.GetScenesList(scenes); }
    int GetSceneCount() override { return m_Scenes.GetSceneCount(); }
    int GetSceneRecalledIndex() override { return m_Scenes.GetSceneRecalledIndex(); }
    int GetSelectedSceneIndex() override { return -1; }  // a store goes to the recalled scene
    ZCMainWndScenes m_Scenes;
};
