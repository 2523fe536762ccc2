// Firmware list runs the engine asks for, in the running program: its own main road builds the
// window against the simulated console of the "reflash" fixture, and a driver that starts with the
// application watches as the user would. Soon after the start the console asks to update Stage A
// and Stage C: the firmware dialog opens by itself, shows each device with its progress to the end
// and hides, and the console then reports the new versions. Then the console asks for Side D and
// Side E: Side D fails half way, the dialog shows the console's answer and goes on with Side E;
// Side D keeps its firmware and its slot. The program hands each device's result back to the
// console after each device. Every wait is bounded; the program exits 0 when all held.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" reflash_e2e <folder>
#include "simenginemodule.h"
#include "simmessagestestsupport.h"
#include "zcdevicese2e.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcfwupdatedlg.h"
#include "zcmixerappmainwnd.h"
#include "zcsimconsolewnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using e2e::ConsoleFirmware;
using e2e::ConsolePlace;
using e2e::FirmwareDialog;
using e2e::MixerMainWindow;

QString g_Folder;
const char* const kStageA = "00:1d:c1:0a:ff:02";
const char* const kStageC = "00:1d:c1:0a:ff:07";
const char* const kSideD = "00:1d:c1:0a:ff:08";  // fails at half way
const char* const kSideE = "00:1d:c1:0a:ff:09";
const std::vector<int> kWholeRun{0, 10, 25, 50, 75, 90, 100};

QString LabelText(const char* name)
{
    auto* label = FirmwareDialog() ? FirmwareDialog()->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QString();
}
// The dialog shows the device as the given one of two, with its update under way.
bool RunShows(const char* device, int ofTwo)
{
    return FirmwareDialog() && FirmwareDialog()->isVisible() && LabelText("m_pDeviceName") == QLatin1String(device) &&
           LabelText("m_pMultiProgressLabel") ==
               QStringLiteral("Updating firmware on %1 out of 2 devices").arg(ofTwo) &&
           FirmwareDialog()->GetProgress() >= 25;
}
bool RunOver()
{
    return FirmwareDialog() && !FirmwareDialog()->isVisible() && !FirmwareDialog()->IsUpdateInProgress();
}

// The results of the last list-progress command the console received: one per device done so
// far, then the index of the next device.
std::vector<int> LastRunResults()
{
    std::vector<int> results;
    for (const ZSSimCall& call : ZCSimEngineModule::Get().Api()->Calls())
        if (call.m_Road == ZSSimCall::eCommand && call.m_Id == 4039 && call.m_Bytes.size() >= 1989)
        {
            int32_t count = 0, next = 0;
            std::memcpy(&count, &call.m_Bytes[1725], 4);
            std::memcpy(&next, &call.m_Bytes[1985], 4);
            results.clear();
            for (int32_t i = 0; i < count && i < 64; ++i)
            {
                int32_t result = 0;
                std::memcpy(&result, &call.m_Bytes[1729 + 4 * static_cast<std::size_t>(i)], 4);
                results.push_back(result);
            }
            results.push_back(next);
        }
    return results;
}

// What the dialog showed when the console answered a failure, caught before the run moves on.
struct ZSFailure
{
    QString m_Status;
    QString m_Device;
    bool m_bGrabbed = false;
};

// The dialog on each device of a run, grabbed as it shows the device under way. A device is under
// way for a few of the console's steps only: a driver that polled the screen could miss it on a
// loaded machine, where the GUI thread is not scheduled for a second or more.
struct ZSRunSeen
{
    bool m_bStageA = false;
    bool m_bStageC = false;
    bool m_bSideE = false;
};

// Grabs the dialog to "reflash_<shot>" once it shows the device as the given one of two.
void GrabWhenShown(bool& seen, const char* device, int ofTwo, const char* shot)
{
    if (seen || !RunShows(device, ofTwo))
        return;
    const QString file = g_Folder + QStringLiteral("/reflash_") + QLatin1String(shot);
    seen = FirmwareDialog()->grab().save(file, "PNG");
    if (seen)
        std::printf("%s\n", qPrintable(file));
}

void StartDriver()
{
    auto progress = std::make_shared<std::vector<int>>();
    auto failure = std::make_shared<ZSFailure>();
    auto seen = std::make_shared<ZSRunSeen>();
    std::vector<e2e::Step> steps = {
        {"the window is up against the console, no list run yet",
         [] { return MixerMainWindow() && MixerMainWindow()->IsEngineReady() && !FirmwareDialog(); }, QString(),
         [progress, seen] {
             ZCMixerAppMainWnd* wnd = MixerMainWindow();
             QObject::connect(&wnd->GetEvents(), &ZCMainWndEvents::FWUpgradeStatus, wnd,
                              [progress, seen, wnd](int value, QString) {
                                  progress->push_back(value);
                                  // The dialog is made by the run and connected after this receiver: a call queued
                                  // from here comes after its handling of the same status.
                                  QMetaObject::invokeMethod(
                                      wnd,
                                      [seen] {
                                          GrabWhenShown(seen->m_bStageA, "Stage A", 1, "first.png");
                                          GrabWhenShown(seen->m_bStageC, "Stage C", 2, "second.png");
                                          GrabWhenShown(seen->m_bSideE, "Side E", 2, "after_failure.png");
                                      },
                                      Qt::QueuedConnection);
                              });
             QAbstractButton* setup = e2e::FindButton(wnd, QStringLiteral("SETUP"));
             return setup && e2e::Click(setup);
         },
         false},
        {"the console's list run opens the dialog on Stage A, the first of two", [seen] { return seen->m_bStageA; },
         QString(),
         [failure] {
             // The status crosses from the engine's thread: each receiver gets it queued, in the
             // order of connection. Connected after the dialog, this sees the dialog's handling of
             // an answer, and the run's next step (queued by that handling) has not replaced it yet.
             ZCMixerAppMainWnd* wnd = MixerMainWindow();
             QObject::connect(
                 &wnd->GetEvents(), &ZCMainWndEvents::FWUpgradeStatus, FirmwareDialog(), [failure](int value, QString) {
                     if (value >= 0 || !FirmwareDialog()->isVisible())
                         return;
                     failure->m_Status = FirmwareDialog()->GetStatusText();
                     failure->m_Device = LabelText("m_pDeviceName");
                     failure->m_bGrabbed =
                         FirmwareDialog()->grab().save(g_Folder + QStringLiteral("/reflash_failed_answer.png"));
                 });
             return true;
         }},
        {"then Stage C, the second of two", [seen] { return seen->m_bStageC; }, QString(), [] { return true; }},
        {"the run ends: the dialog hides and the console has the new versions",
         [] { return RunOver() && ConsoleFirmware(kStageA) == "1.3.0" && ConsoleFirmware(kStageC) == "1.3.0"; },
         QStringLiteral("first_run_over.png"),
         [progress] {
             std::vector<int> both = kWholeRun;
             both.insert(both.end(), kWholeRun.begin(), kWholeRun.end());
             const bool shown = *progress == both;
             const bool reported = LastRunResults() == std::vector<int>{0, 0, 2};
             progress->clear();
             ZSSimReflashRequest second;
             second.m_MACs = {kSideD, kSideE};
             return shown && reported && SimMessagesApi(ZCSimEngineModule::Get().Api())->RequestListReflash(second) > 0;
         }},
        {"the console's second run: Side D fails with its answer, the run goes on with Side E",
         [failure, seen] { return seen->m_bSideE && failure->m_bGrabbed; }, QString(),
         [failure] {
             qWarning("the failure showed \"%s\" on %s", qPrintable(failure->m_Status), qPrintable(failure->m_Device));
             return failure->m_Status == QLatin1String("Flash write failed.") &&
                    failure->m_Device == QLatin1String("Side D");
         }},
        {"the run ends: Side E has its new version, Side D is as it was",
         [] { return RunOver() && ConsoleFirmware(kSideE) == "1.1.0"; }, QString(),
         [progress] {
             std::vector<int> expected{0, 10, 25, -1};
             expected.insert(expected.end(), kWholeRun.begin(), kWholeRun.end());
             return *progress == expected && ConsoleFirmware(kSideD) == "1.0.0" &&
                    ConsolePlace(kSideD) == std::make_pair(0, 2) && LastRunResults() == std::vector<int>{1, 0, 2};
         }},
    };
    new e2e::Driver(g_Folder, QStringLiteral("reflash"), std::move(steps));
}

}  // namespace

KQ4_E2E_PROGRAM(StartDriver, g_Folder)
