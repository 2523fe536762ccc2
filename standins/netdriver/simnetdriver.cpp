// The simulated driver control device: a table of open handles and the answers of the setting.
#include "simnetdriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace tqNetDriver {

// Simulates a control device in memory: callers open a handle, send requests and get answers
// shaped by one shared setting rather than by a driver. The setting is parsed from an environment
// variable on first need, unless a caller has set one. A request is answered at once or, when the
// setting says pending, queued under its completion event until GetOverlappedResult collects it.
// Handles, events, setting and close log are shared state under one mutex, which the public
// functions take and the internal helpers expect to be held already.
const char* const kControlDevicePath = "\\\\.\\TarnoAudioWeftInterfaceDeviceLink";

namespace {
std::mutex g_Mutex;
bool g_bHaveSetting = false;
ZSSimDriverSetting g_Setting;
std::set<ZTDeviceHandle> g_Open;
ZTDeviceHandle g_Next = 100;
ZTEventHandle g_NextEvent = 1;
// A request left pending: where its answer goes once the caller waits for it.
struct ZSPending
{
    ZTDeviceHandle m_Device;
    uint32_t m_Code;
    // Kept as a bare pointer and written only when the result is collected, so the caller's buffer
    // must live until then.
    void* m_pOut;
    uint32_t m_OutSize;
};
std::map<ZTEventHandle, std::vector<ZSPending>> g_Events;
std::vector<std::string> g_CloseLog;

// Needs g_Mutex held. The environment is read once and the result kept until
// SimNetDriver_ResetSetting clears the flag.
const ZSSimDriverSetting& Setting()
{
    if (!g_bHaveSetting)
    {
        const char* text = std::getenv("KQ4_SIM_NETDRIVER");
        g_Setting = SimNetDriver_ParseSetting(text ? text : "");
        g_bHaveSetting = true;
    }
    return g_Setting;
}
}  // namespace

ZTDeviceHandle OpenDevice(const char* path)
{
    // Forwards without locking, because the overload takes the non-recursive mutex itself.
    return OpenDevice(path, false);
}

ZTDeviceHandle OpenDevice(const char* path, bool)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!path || std::strcmp(path, kControlDevicePath) != 0 || !Setting().m_bPresent)
        return kInvalidDevice;
    const ZTDeviceHandle handle = g_Next++;
    g_Open.insert(handle);
    return handle;
}

namespace {
// The answer to one request, with the lock held.
bool Answer(uint32_t code, void* out, uint32_t outSize, uint32_t* returned)
{
    const ZSSimDriverSetting& s = Setting();
    if (code == kIoctlGetInterfaceVersion)
    {
        if (s.m_bVersionFails || outSize < sizeof(uint32_t))
            return false;
        std::memcpy(out, &s.m_Version, sizeof(uint32_t));
        if (returned)
            *returned = sizeof(uint32_t);
        return true;
    }
    if (code == kIoctlGetAddress)
    {
        if (s.m_bAddressFails)
            return false;
        // A text as long as the buffer is delivered without its terminating zero.
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(s.m_Address.size() + 1, outSize));
        std::memcpy(out, s.m_Address.c_str(), n);
        if (returned)
            *returned = n;
        return true;
    }
    return false;
}
}  // namespace

// This form answers immediately, even when the setting asks for pending requests.
bool DeviceIoControl(ZTDeviceHandle device, uint32_t code, void* out, uint32_t outSize, uint32_t* returned)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (returned)
        *returned = 0;
    if (g_Open.count(device) == 0 || !out)
        return false;
    return Answer(code, out, outSize, returned);
}

bool DeviceIoControl(ZTDeviceHandle device, uint32_t code, void* out, uint32_t outSize, uint32_t* returned,
                     ZTEventHandle completion, uint32_t* lastError)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (returned)
        *returned = 0;
    if (lastError)
        *lastError = 0;
    // The event is looked up with count, since indexing the map with an unknown event would create
    // it.
    if (g_Open.count(device) == 0 || !out || g_Events.count(completion) == 0)
    {
        if (lastError)
            *lastError = 6;  // invalid handle
        return false;
    }
    if (Setting().m_bPending)
    {
        // Only the request is stored; its answer is worked out at collection, from the setting in
        // force then.
        g_Events[completion].push_back({device, code, out, outSize});
        if (lastError)
            *lastError = kErrorIoPending;
        return false;
    }
    const bool ok = Answer(code, out, outSize, returned);
    if (!ok && lastError)
        *lastError = 31;  // the device does not answer this request
    return ok;
}

// Does not block: it collects the oldest request of the event, and fails if none is queued or that
// one belongs to another device.
bool GetOverlappedResult(ZTDeviceHandle device, ZTEventHandle completion, uint32_t* returned)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (returned)
        *returned = 0;
    auto it = g_Events.find(completion);
    if (it == g_Events.end() || it->second.empty() || it->second.front().m_Device != device)
        return false;
    const ZSPending pending = it->second.front();
    // The request is used up before it is answered, so it is gone even if the device was closed
    // meanwhile or the answer fails.
    it->second.erase(it->second.begin());
    return g_Open.count(device) != 0 && Answer(pending.m_Code, pending.m_pOut, pending.m_OutSize, returned);
}

void CloseDevice(ZTDeviceHandle device)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    // Only a handle that was still open is logged, so a second close leaves no entry.
    if (g_Open.erase(device) != 0)
        g_CloseLog.push_back("device:" + std::to_string(device));
}

ZTEventHandle CreateCompletionEvent()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (Setting().m_bEventFails)
        return kNoEvent;
    const ZTEventHandle event = g_NextEvent++;
    // Indexing inserts an empty queue, and that entry is what marks the event as open.
    g_Events[event];
    return event;
}

void CloseEvent(ZTEventHandle event)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    // Erasing the event also drops any requests still queued under it.
    if (g_Events.erase(event) != 0)
        g_CloseLog.push_back("event:" + std::to_string(event));
}

int OpenDeviceCount()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return static_cast<int>(g_Open.size());
}

int OpenEventCount()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return static_cast<int>(g_Events.size());
}

std::vector<std::string> TakeCloseLog()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    std::vector<std::string> log;
    // The swap empties the shared log, so each entry is handed out once.
    log.swap(g_CloseLog);
    return log;
}

}  // namespace tqNetDriver

using tqNetDriver::ZSSimDriverSetting;

// Reads key=value items split by semicolons. For "present=1;version=7" the first item ends at 9
// and the next starts at 10. Unknown keys and items without an equals sign are skipped, a repeated
// key takes its last value, and spaces are not trimmed.
ZSSimDriverSetting SimNetDriver_ParseSetting(const std::string& text)
{
    ZSSimDriverSetting s;
    size_t pos = 0;
    while (pos <= text.size())
    {
        size_t end = text.find(';', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(pos, end - pos);
        // Splitting at the first equals sign lets a value contain more of them.
        const size_t eq = item.find('=');
        if (eq != std::string::npos)
        {
            const std::string key = item.substr(0, eq);
            const std::string value = item.substr(eq + 1);
            const bool on = value == "1" || value == "true" || value == "yes";
            if (key == "present")
                s.m_bPresent = on;
            else if (key == "version")
                s.m_Version = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            else if (key == "version_fails")
                s.m_bVersionFails = on;
            else if (key == "address")
                s.m_Address = value;
            else if (key == "address_fails")
                s.m_bAddressFails = on;
            else if (key == "event_fails")
                s.m_bEventFails = on;
            else if (key == "pending")
                s.m_bPending = on;
        }
        pos = end + 1;
    }
    return s;
}

void SimNetDriver_SetSetting(const ZSSimDriverSetting& setting)
{
    std::lock_guard<std::mutex> lock(tqNetDriver::g_Mutex);
    tqNetDriver::g_Setting = setting;
    // Setting the flag keeps the next Setting() call from replacing this value with the
    // environment's.
    tqNetDriver::g_bHaveSetting = true;
}

void SimNetDriver_ResetSetting()
{
    std::lock_guard<std::mutex> lock(tqNetDriver::g_Mutex);
    // Only the setting is forgotten; open handles, events and the close log stay.
    tqNetDriver::g_bHaveSetting = false;
}
