// main() of the process layer's tests: every folder of the program points into a temporary home,
// no watchdog is really started, and the run holds the recovery marker as the program does while
// it runs, so the marker tests see the marker of a running program and put it back.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <memory>

#include "processtestenv.h"
#include "zcrecoveryhandler.h"

namespace {
std::unique_ptr<ZCRecoveryHandler> g_pRunHandler;
}  // namespace

ZCRecoveryHandler& RunRecoveryHandler()
{
    return *g_pRunHandler;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!EnterTestHome())
        return 2;
    int appArgc = 1;
    QCoreApplication app(appArgc, argv);
    g_pRunHandler = std::make_unique<ZCRecoveryHandler>(appArgc, argv, "KQ4");
    const int result = RUN_ALL_TESTS();
    g_pRunHandler.reset();
    LeaveTestHome();
    return result;
}
