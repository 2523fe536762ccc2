// The session road when the process is asked to end: a termination signal while the console loads
// ends the wait on the load. The signals are the process layer's, so the test is the application's.
#include "simconsoletestsupport.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commonutils_sessions.h"
#include "sessionroadtest.h"
#include "zcscripteddialogs.h"
#include "zcterminationsignals.h"

using namespace tqMixerAppUtils;

namespace {

// The process's signal set-up at its start makes a write past a file-size limit fail with EFBIG,
// which every save reports, instead of ending the program by SIGXFSZ. In a process of its own: the
// limit and the signal's disposition stay with it.
TEST(ProcessSignals, AWritePastAFileSizeLimitFailsInsteadOfEndingTheProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    char folder[] = "/tmp/kq4-fsize-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/big";
    EXPECT_EXIT(
        {
            ZCTerminationSignals::Install();
            rlimit bound;
            bound.rlim_cur = bound.rlim_max = 4096;
            setrlimit(RLIMIT_FSIZE, &bound);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const std::string text(8192, 'x');
            const ssize_t first = ::write(fd, text.data(), text.size());  // up to the limit
            const ssize_t second = ::write(fd, text.data(), text.size());
            const int err = errno;
            std::fprintf(stderr, "wrote %zd, then %zd: %s\n", first, second, std::strerror(err));
            _exit(first == 4096 && second == -1 && err == EFBIG ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "wrote 4096, then -1: File too large");
    std::remove(path.c_str());
    ::rmdir(folder);
}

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
