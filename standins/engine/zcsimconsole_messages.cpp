// The console's messages to the program: where their deliveries go and the fixture's script.
#include "zcsimconsole.h"

#include "utils/zlog.h"
#include "zcsimstatefile.h"

namespace {
constexpr int kInformationRow = 0;  // the question row of an information box with one Ok
}  // namespace

void ZCSimConsole::SeedMessages(const ZSSimFixture& fixture)
{
    m_Messages.SetSinks([this](const tqMixerNS::ZSMixerParam& r) { EnqueueParam(r); },
                        [this](ZCSimNotifier::ZTDelivery d) { m_Notifier.Enqueue(std::move(d)); });
    SeedOutputTakeover();
    m_Messages.SetDeviceKinds([this](const std::string& mac) { return m_Devices.DeviceKind(mac); });
    m_Messages.Seed(fixture.m_Script);
}

void ZCSimConsole::TellUser(const std::string& text)
{
    ZLOG(6, "simulated console: " << text.c_str());
    std::lock_guard<std::mutex> lock(m_NoticeMutex);
    if (!m_bNoticesOpen)
    {
        m_PendingNotices.push_back(text);
        return;
    }
    m_Messages.Ask(kInformationRow, text, 0);
}

void ZCSimConsole::OpenNotices()
{
    std::lock_guard<std::mutex> lock(m_NoticeMutex);
    m_bNoticesOpen = true;
    for (const std::string& text : m_PendingNotices)
        m_Messages.Ask(kInformationRow, text, 0);
    m_PendingNotices.clear();
}

bool ZCSimConsole::KeepDamagedState(const std::string& what, const std::string& path, const std::string& why)
{
    std::string asideError;
    const std::string aside = SimState_KeepAside(path, asideError);
    TellUser(SimState_DamagedNotice(what, path, why, aside, asideError) + "\nThe console starts without what it held.");
    return aside.empty();
}

void ZCSimConsole::ReportSave(const std::string& what, const std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_NoticeMutex);
        if (error.empty())
        {
            m_SaveFailures.erase(what);
            return;
        }
        std::string& last = m_SaveFailures[what];
        if (last == error)
            return;
        last = error;
    }
    TellUser("The " + what + " " + (what.back() == 's' ? "were" : "was") + " not saved: " + error + ".");
}

void ZCSimConsole::TellUnsaved(const std::string& what, const std::string& error)
{
    const bool many = what.back() == 's';
    TellUser("The " + what + " could not be saved yet: " + error + ". The console keeps " +
             (many ? "them as they are and saves them" : "it as it is and saves it") +
             " as soon as it can, at the latest when the program ends.");
}

ZTSimStateWrite ZCSimConsole::StateWriteFor(const std::string& what)
{
    return [this, what](const std::string& path, const std::string& text) {
        std::string error;
        m_StateWriter.WriteNow(
            what,
            [path, text](std::string& failed) {
                failed = SimState_Write(path, text);
                return failed.empty() ? 0 : -1;
            },
            error);
        return error;
    };
}
