// Fuzz target: arbitrary bytes as the simulated console's lock state file. The reader must answer
// without crashing or leaking an exception, and what it keeps must be a state the lock can hold:
// the locked flag and every option 0 or 1, the password option only with a password kept (a lock
// request without the right password is then refused).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzinput.h"
#include "zcsimlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = WriteFuzzInput("simlock", data, size);
    ZCSimLock lock;
    std::string error;
    lock.Reset(path, error);
    tqMixerNS::ZSMixerParamLockOptions options;
    lock.Fill(options);
    const uint8_t flags[] = {options.m_IsLocked,           options.m_LockPlugins,       options.m_LockRouting,
                             options.m_LockSurface,        options.m_PasswordEnabled,   options.m_MoreLockOptions[0],
                             options.m_MoreLockOptions[1], options.m_MoreLockOptions[2]};
    for (uint8_t flag : flags)
        if (flag > 1)
            std::abort();
    if (options.m_PasswordEnabled != 0 && options.m_IsLocked != 0 && lock.Request(0, "", 0) != ZCSimLock::kRefused)
        std::abort();
    return 0;
}
