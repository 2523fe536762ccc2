// The simulated driver control device: a table of open handles and the answers of the setting.
#include "simnetdriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace tqNetDriver
{

const char* const kControlDevicePath = "\\\\.\\TarnoAudioWeftInterfaceDeviceLink";

namespace
{
std::mutex g_Mutex;
bool g_bHaveSetting = false;
ZSSimDriverSetting g_Setting;
std::set<ZTDeviceHandle> g_Open;
ZTDeviceHandle g_Next = 100;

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
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (!path || std::strcmp(path, kControlDevicePath) != 0 || !Setting().m_bPresent)
        return kInvalidDevice;
    const ZTDeviceHandle handle = g_Next++;
    g_Open.insert(handle);
    return handle;
}

bool DeviceIoControl(ZTDeviceHandle device, uint32_t code, void* out, uint32_t outSize, uint32_t* returned)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (returned)
        *returned = 0;
    if (g_Open.count(device) == 0 || !out)
        return false;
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

void CloseDevice(ZTDeviceHandle device)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Open.erase(device);
}

int OpenDeviceCount()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return static_cast<int>(g_Open.size());
}

}  // namespace tqNetDriver

using tqNetDriver::ZSSimDriverSetting;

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
        }
        pos = end + 1;
    }
    return s;
}

void SimNetDriver_SetSetting(const ZSSimDriverSetting& setting)
{
    std::lock_guard<std::mutex> lock(tqNetDriver::g_Mutex);
    tqNetDriver::g_Setting = setting;
    tqNetDriver::g_bHaveSetting = true;
}

void SimNetDriver_ResetSetting()
{
    std::lock_guard<std::mutex> lock(tqNetDriver::g_Mutex);
    tqNetDriver::g_bHaveSetting = false;
}
