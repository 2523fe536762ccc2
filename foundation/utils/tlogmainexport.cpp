// The logging entry that an executable exports to the modules it loads: it hands out the
// executable's own proxy, whose shared state every module then joins. Linked into every program.
#include "zlogproxy.h"

extern "C" __attribute__((visibility("default"))) tqTarnoV12_3_0_112::Utils::ZSLoggerProxy*
tlog_get_logger_proxy_instance_v8()
{
    return tqTarnoV12_3_0_112::Utils::tlog_detail::ModuleProxy();
}
