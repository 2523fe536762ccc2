// The one Qt application of the bridge's test program, made by whichever test asks first: the
// program's test files share a process, and Qt allows one application object in it.
#pragma once

#include <QApplication>

inline QApplication& QtBridgeTestApp()
{
    static int argc = 1;
    static char name[] = "platform_qtbridge_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the program's exit would otherwise tear Qt down after what it still uses.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
