// The main of an end-to-end program: the screenshot folder from the arguments, then the real
// program's main road without a splash screen; the driver's failures make the exit code 1.
#pragma once

#include <QString>

#include "zce2edriver.h"
#include "zcmixerappmain.h"
#include "zcscreenshots.h"

namespace e2e
{

inline int RunMixerProgram(int argc, char** argv, QString* folder)
{
    if (const int code = ScreenshotFolderFromArgs(argc, argv, folder))
        return code;
    char noSplash[] = "--NoSplashScreen";
    char* programArgs[] = {argv[0], noSplash, nullptr};
    const int code = ZCMixerAppMain(2, programArgs);
    return Driver::Failures() == 0 ? code : 1;
}

}  // namespace e2e
