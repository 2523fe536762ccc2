// main() of the application object's tests: every folder of the program points into a temporary
// home, no watchdog is really started, and the application object itself is the run's QApplication.
#include <gtest/gtest.h>

#include <cstdlib>

#include "processtestenv.h"
#include "zcmixerapp.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!EnterTestHome())
        return 2;
    int appArgc = 1;
    ZCMixerApp app(appArgc, argv, "KQ4");
    gpMixerApp = &app;
    const int result = RUN_ALL_TESTS();
    gpMixerApp = nullptr;
    app.UnInitialize();
    LeaveTestHome();
    return result;
}
