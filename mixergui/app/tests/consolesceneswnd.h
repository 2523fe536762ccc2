// What the SHOW pages' tests against the console share: a fixture of five scenes and a window
// whose engine road is the console's, with the main window's own scene operations over it. The
// window keeps the bytes of every mixer command it passes on.
#pragma once

#include <cstdint>
#include <vector>

#include "zcfakemainwndoperations.h"
#include "zcmainwndscenes.h"
#include "zcsessionlinkedwnd.h"
#include "zsmixercommand.h"

const char* const kFiveScenesFixture = "fixture: 1\n"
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
    explicit ZCConsoleScenesWnd(ZCRx_App* link) : ZCSessionLinkedWnd(link), m_Scenes(*this, m_Window) {}
    void GetScenesList(std::vector<SceneListEntry>& scenes) override { m_Scenes.GetScenesList(scenes); }
    int GetSceneCount() override { return m_Scenes.GetSceneCount(); }
    void GetSceneName(int scene, QString& name) override { m_Scenes.GetSceneName(scene, name); }
    QString GetSceneNote(int scene) override { return m_Scenes.GetSceneNote(scene); }
    int GetSceneRecalledIndex() override { return m_Scenes.GetSceneRecalledIndex(); }
    int RenameScene(int scene, const QString& name) override { return m_Scenes.RenameScene(scene, name); }
    void RecallScene(int scene) override { m_Scenes.RecallScene(scene); }
    void RequestStoreScene(bool fromUserKey) override { m_Scenes.RequestStoreScene(fromUserKey); }
    void RecallNextScene() override { m_Scenes.RecallRelative(+1); }
    void RecallPreviousScene() override { m_Scenes.RecallRelative(-1); }
    int GetSelectedSceneIndex() override { return -1; }  // a store goes to the recalled scene
    int SendMixerCommand(tqMixerNS::ZSMixerCommand* command) override
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(command);
        m_Commands.emplace_back(bytes, bytes + command->m_Size);
        return ZCSessionLinkedWnd::SendMixerCommand(command);
    }
    // The command types sent, in order.
    std::vector<int32_t> CommandTypes() const
    {
        std::vector<int32_t> types;
        for (const auto& bytes : m_Commands)
            types.push_back(reinterpret_cast<const tqMixerNS::ZSMixerCommand*>(bytes.data())->m_CommandType);
        return types;
    }

    ZCFakeMainWndOperations m_Window;
    ZCMainWndScenes m_Scenes;
    std::vector<std::vector<uint8_t>> m_Commands;
};
