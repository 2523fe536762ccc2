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
    // A file by the bytes of its path, which need not be UTF-8 text.
    static std::string ReadAllBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Opens a session by the bytes of its path, as the console opens one named on the command line.
    int LoadByBytes(const std::string& path)
    {
        tqMixerNS::ZSMixerLoadSessionCommand command(tqMixerAppUtils::eCmdLoadSession, true);
        command.SetPath(path.c_str());
        const int sent = m_pWnd->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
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
