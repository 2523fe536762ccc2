// The environment of KQ4Mixer started on a virtual X display for a whole-program GUI test (a
// temporary home with every XDG folder inside it, each private to the user, the X platform, and
// none of the simulated console's overrides), and the main of such a test program.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QString>

namespace kq4e2e {

inline QProcessEnvironment XDisplayProgramEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                             "PUBLIC", "TARNO_COMMON_APPDATA", "TMPDIR"})
    {
        const QString dir = home + "/" + name;
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(name, dir);
    }
    env.insert("QT_QPA_PLATFORM", "xcb");
    for (const char* name : {"KQ4_SIM_NETDRIVER", "KQ4_SIM_FACTORY_RESULT", "KQ4_SIM_FIXTURE"})
        env.remove(name);
    return env;
}

// The test program's main: its tests grab the screen of the display the program runs on. Listing
// the cases needs no display: ctest lists them without one to make a test of each.
inline int RunXDisplayTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace kq4e2e
