// Linked into every benchmark: a failed connect stops the run, so no figure is taken of a page
// that was wired to nothing.
#include "zcconnectcheck.h"

namespace {

[[maybe_unused]] const bool g_Installed = (ZCConnectCheck::Install(&ZCConnectCheck::Abort), true);

}  // namespace
