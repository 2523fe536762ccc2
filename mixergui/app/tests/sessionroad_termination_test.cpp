// The session road when the process is asked to end: a termination signal while the console loads
// ends the wait on the load. The signals are the process layer's, so the test is the application's.
#include "simconsoletestsupport.h"

#include <QCoreApplication>

#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "commonutils_sessions.h"
#include "sessionroadtest.h"
#include "zcscripteddialogs.h"
#include "zcterminationsignals.h"

using namespace tqMixerAppUtils;

namespace {

// A termination signal while the console loads ends the wait at once, shows nothing, and the
// load, let go later, ends on its own. In a process of its own: the signal and the end of every
// event loop stay with it.
TEST_F(SessionRoadTest, ATerminationSignalDuringALoadEndsTheWaitWithoutABox)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const QString path = WriteLargeSession(10);
    EXPECT_EXIT(
        {
            ZSHeldCall held;
            HoldLoads(held);
            ZCTerminationSignals termination;
            // What the application does first on the signal: every event loop ends.
            QObject::connect(&termination, &ZCTerminationSignals::terminationRequested, QCoreApplication::instance(),
                             &QCoreApplication::quit);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { ::raise(SIGTERM); }, Qt::QueuedConnection);
            ZCScriptedDialogs dialogs;
            ZSLoadFlags flags;
            flags[6] = 1;  // failures shown
            const int result = LoadSession(m_pWnd.get(), nullptr, path, flags);
            held.Release();
            const bool ended = WaitForSessionWork(10000);
            std::fprintf(stderr, "load %d, boxes %zu, work ended %d\n", result, dialogs.MsgBoxes().size(),
                         ended ? 1 : 0);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "load -10001, boxes 0, work ended 1");
}

}  // namespace
