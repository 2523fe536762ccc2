// A module of its own for the logging tests: it keeps its own proxy and logs through it.
#include "zlog.h"

using tqTarnoV12_3_0_112::Utils::ZSLoggerProxy;

namespace {

class ZCTestModuleSite
{
public:
    static void Emit(int level, const char* text) { ZLOG(level, "module: " << text); }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) ZSLoggerProxy* tlog_test_module_proxy()
{
    return tqTarnoV12_3_0_112::Utils::tlog_detail::ModuleProxy();
}

extern "C" __attribute__((visibility("default"))) void tlog_test_module_log(int level, const char* text)
{
    ZCTestModuleSite::Emit(level, text);
}
