// The main window as the user-key handler sees it, for the handler's tests: a channel source, a
// current channel, scenes, the tab pages and a recorder of the surface commands sent.
#pragma once

#include <QMenu>

#include <vector>

#include "zcfakechannelsource.h"
#include "zcuserkeyhandler.h"
#include "zsmixercontrol.h"
#include "zssurfacecommand.h"

class ZCFakeUserKeyHelper : public ZIUserKeyHandlerHelperIntf
{
public:
    ZCFakeChannelSource m_Source;
    tqMixerNS::ZSTrackID m_Current;
    int m_CurrentResult = 0;
    int m_SceneCount = 0;
    bool m_HasViews[2] = {true, true};
    ZCUserKeyHandler* m_pHandler = nullptr;  // fills the texts, as the main window does with a link
    std::vector<std::vector<uint8_t>> m_Sent;

    int HelperGetCurrentChannelTrackID(tqMixerNS::ZSTrackID& track) override
    {
        track = m_Current;
        return m_CurrentResult;
    }
    int HelperPrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                         const QString&) override
    {
        if (m_SceneCount == 0 && disableWhenEmpty)
            menu->setEnabled(false);
        for (int i = 0; i < m_SceneCount; ++i)
            adder->AddSceneAction(menu, QStringLiteral("Scene %1").arg(i + 1), i);
        return 0;
    }
    int HelperGetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        if (record->m_Kind == tqMixerNS::eMixerStructKind_Control)
            return m_Source.GetControlForUserKeyMenu(*static_cast<tqMixerNS::ZSMixerControl*>(record));
        return m_Source.GetParamForUserKeyMenu(*static_cast<tqMixerNS::ZSMixerParam*>(record));
    }
    int HelperSendInterMapSurfaceCommand(const ZSSurfaceCommand* command) override
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(command);
        m_Sent.emplace_back(bytes, bytes + command->m_Size);
        return 0;
    }
    void HelperUpdateUserKeyTexts(ZTUserKeyTexts& texts) override
    {
        if (m_pHandler)
            m_pHandler->UpdateUserKeyTexts(texts);
    }
    bool HelperHasTabPage(int view) override { return view >= 0 && view < 2 && m_HasViews[view]; }
};
