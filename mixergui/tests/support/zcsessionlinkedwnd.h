// A main window for the session road's tests: parameters, controls and commands travel the engine
// link to the console, the product is this program's, and the save question lets every load go on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "simconsoletestsupport.h"
#include "zcfakemainwnd.h"
#include "zcrx_app.h"
#include "zcsessionhelpers.h"

// Where a session test starts: the recent-file list emptied; returns the simulated console's
// session folder in the test's home (its default fixture's sessions root).
inline QString StartSessionTest(const std::string& home)
{
    tqMixerAppUtils::ClearRecentFileList();
    return QString::fromStdString(home + "/public/Tarno Audio/Quorvel/Sessions");
}

class ZCSessionLinkedWnd : public ZCFakeMainWnd
{
public:
    explicit ZCSessionLinkedWnd(ZCRx_App* link) : m_pLink(link) {}
    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override { return m_pLink->GetMixerParam(param); }
    int SetMixerParam(tqMixerNS::ZSMixerParam* param) override { return m_pLink->SetMixerParam(param); }
    int SendMixerCommand(tqMixerNS::ZSMixerCommand* command) override { return m_pLink->SendMixerCommand(command); }
    int SetMixerControl(tqMixerNS::ZSMixerControl* control) override { return m_pLink->SetMixerControl(control); }
    std::string GetProductCode() override { return "KQ4"; }
    QString GetMixerLabel() override { return QStringLiteral("Mixer"); }
    QString GetSessionFileExtension() override { return QStringLiteral("qrv"); }
    QStringList GetSessionFileExtensions() override { return {QStringLiteral("qrv")}; }
    bool AskToSaveSessionBeforeExit() override { return true; }
    int ConvertSessionBeforeLoad(const QString& path, const std::vector<uint8_t>& options) override
    {
        m_ConvertPath = path;
        m_ConvertOptions = options;
        return 0;
    }

    QString m_ConvertPath;
    std::vector<uint8_t> m_ConvertOptions;

private:
    ZCRx_App* m_pLink;
};

// A test of the session road against the running simulated console: the window that reaches it,
// made at the start with the recent-file list emptied, and the console's session folder.
class ZCSessionLinkedTest : public ZCSimConsoleRunningTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleRunningTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pWnd = std::make_unique<ZCSessionLinkedWnd>(m_pRx);
        m_Sessions = StartSessionTest(m_Home);
    }

    std::unique_ptr<ZCSessionLinkedWnd> m_pWnd;
    QString m_Sessions;
};
