// The logging entry that an executable exports to the modules it loads: it hands out the
// executable's own proxy, whose shared state every module then joins. Linked into every program.
#include "zlogproxy.h"

extern "C" __attribute__((visibility("default"))) tqTarnoV12_3_0_112::Utils::ZSLoggerProxy*
tlog_get_logger_proxy_instance_v8()
{
    return tqTarnoV12_3_0_112::Utils::tlog_detail::ModuleProxy();
}

namespace {

// The executable's proxy and the shared state exist before main (the libraries it links may
// already have made them by calling the entry above during their own static initialization).
struct ZCExecutableLoggerInit
{
    ZCExecutableLoggerInit() { tqTarnoV12_3_0_112::Utils::tlog_detail::ModuleProxy(); }
};
const ZCExecutableLoggerInit s_ExecutableLoggerInit;

}  // namespace
