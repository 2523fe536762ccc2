// Detection of an unclean shut-down of the previous run, and the watchdog that watches this one.
// A marker file exists exactly while the program runs: created at start, deleted at the end of a
// clean shut-down; finding it at start means the last run did not get that far.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fm/zcstpath.h"

class ZCRecoveryHandler
{
public:
    // Starts a program detached: (program, arguments, working folder).
    using WatchdogLauncher = std::function<void(const std::string& program, const std::vector<std::string>& args,
                                                const std::string& folder)>;

    ZCRecoveryHandler(int argc, char** argv, const char* productCode);
    // Deletes the marker file.
    virtual ~ZCRecoveryHandler();

    ZCRecoveryHandler(const ZCRecoveryHandler&) = delete;
    ZCRecoveryHandler& operator=(const ZCRecoveryHandler&) = delete;

    int GetUncleanShutdownFlag() const { return m_bUncleanShutdown; }

    const tqTarnoV12_3_0_112::FM::ZCStPath& GetMarkerPath() const { return m_MarkerPath; }
    // Why the marker could not be made in the application-data folder ("" when it was, or when
    // the last run's marker was found): that folder then keeps nothing of this run.
    const std::string& GetMarkerFailure() const { return m_MarkerFailure; }
    // The arguments after the program name, each followed by a blank, between double quotes.
    const std::string& GetArgumentText() const { return m_ArgumentText; }

    // Replaces the launcher of the watchdog (null: the real detached start). For tests.
    static void SetWatchdogLauncher(WatchdogLauncher launcher);

    // The watchdog's argument vector for this process.
    static std::vector<std::string> BuildWatchdogArguments(long long pid, const std::string& applicationPath,
                                                           const char* productCode,
                                                           const std::vector<std::string>& arguments);

private:
    void CreateMarker();
    void StartWatchdog(const char* productCode);

    tqTarnoV12_3_0_112::FM::ZCStPath m_MarkerPath;
    int m_bUncleanShutdown = 0;
    std::string m_ArgumentText;
    std::vector<std::string> m_Arguments;
    std::string m_MarkerFailure;
};
