// The fixture of the session road's tests: the window linked to the simulated console in this
// process, with helpers to read the current session, move a fader, write a large session and hold
// the console's answer to a load.
#pragma once

#include <QString>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "commonutils_sessions.h"
#include "simconsoletestsupport.h"
#include "zcsessionlinkedwnd.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"

class SessionRoadTest : public ZCSessionLinkedTest
{
protected:
    QString Current()
    {
        QString path;
        bool own = false;
        tqMixerAppUtils::ReadCurrentSession(m_pWnd.get(), path, own);
        return path;
    }
    void SetFader(double value)
    {
        tqMixerNS::ZSMixerControl control;
        control.m_ControlRef.m_TrackType = 0;
        control.m_ControlRef.m_TrackIndex = 0;
        control.m_ControlRef.m_Section = 8;
        control.m_Value = value;
        ASSERT_EQ(m_pWnd->SetMixerControl(&control), 0);
    }
    static std::string ReadAll(const QString& path)
    {
        std::ifstream in(path.toStdString());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool IsDirty()
    {
        tqMixerNS::ZSMixerParam dirty(2019);
        return m_pWnd->GetMixerParam(&dirty) == 0 && dirty.m_Value != 0;
    }

    // A valid session of this many controls, one a track.
    QString WriteLargeSession(int controls)
    {
        const QString path = m_Sessions + "/Large.qrv";
        std::ofstream out(path.toStdString());
        out << "qrv: 2\nproduct: KQ4\ncontrols:\n";
        for (int i = 0; i < controls; ++i)
            out << "- [0, " << i << ", 8, -1, -1, -1, 0.5, \"\"]\n";
        return path;
    }

    // The console's answer to a load waits, at most a bound, until the GUI thread lets it go.
    void HoldLoads(ZSHeldCall& held)
    {
        m_pApi->SetCommandHandler(tqMixerAppUtils::eCmdLoadSession, [&held](tqMixerNS::ZSMixerCommand& command) {
            command.m_Result = held.Wait(std::chrono::seconds(10)) ? 0 : -1;
            return 0;
        });
    }
};
