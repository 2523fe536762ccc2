// Linked into every GoogleTest program: a failed connect fails the test that made it (or the
// program, when no test runs), with the warning's text.
#include <gtest/gtest.h>

#include "zcconnectcheck.h"

namespace {

void FailTest(const QString& message)
{
    ADD_FAILURE() << "failed connect: " << message.toStdString();
}

// Before main(), so the connects a test program's main() or its fixtures make are checked too.
[[maybe_unused]] const bool g_Installed = (ZCConnectCheck::Install(&FailTest), true);

}  // namespace
