// Feature flags: whether a named feature is switched on, from the optional file "FeatureFlags.yaml"
// in the user's preferences folder. Without the file, the entry or a readable file, the caller's
// default holds.
#pragma once

#include "fm/zcstpath.h"
#include "zcfixedstring.h"

namespace tqTarnoV12_3_0_112 {

class ZCFeatureFlagsScanner
{
public:
    ZCFeatureFlagsScanner();
    ZCFeatureFlagsScanner(const ZCFeatureFlagsScanner& other);
    ZCFeatureFlagsScanner(ZCFeatureFlagsScanner&& other) noexcept;
    ZCFeatureFlagsScanner& operator=(const ZCFeatureFlagsScanner& other);
    ZCFeatureFlagsScanner& operator=(ZCFeatureFlagsScanner&& other) noexcept;
    ~ZCFeatureFlagsScanner();

    // "True", "Yes", "On" switch the flag on and "False", "No", "Off" off, in any letter case;
    // anything else gives defaultValue. The first call finds the file (and makes the preferences
    // folder); whether the file exists is decided then, for the scanner's life.
    bool IsFeatureFlagEnabled(const char* name, bool defaultValue);

    // The flag's text, or defaultValue; both cut at 63 bytes. The file is read once for the whole
    // process, and again whenever it changed: a file written while the program runs counts at the
    // next question. A file that is not a regular file of at most kMaxFileBytes (a FIFO, a device,
    // a large file) is not read: every flag keeps its default.
    ZCFixedString<63> GetFeatureValue(const char* name, const char* defaultValue);

    // A flag file holds a few lines; the bound keeps a large one off the thread that asks.
    static constexpr long long kMaxFileBytes = 64 * 1024;
    // How many times this process has opened the flag file to read it (a test sees that an
    // unchanged file is read once).
    static long FileReadCount();

protected:
    int SetFeatureFlagFilePath();

private:
    FM::ZCStPath m_FilePath;
    bool m_FileExists;
    bool m_PathSet;
};

}  // namespace tqTarnoV12_3_0_112
