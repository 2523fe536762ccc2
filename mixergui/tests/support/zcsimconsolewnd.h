// Test helper: a main window whose engine road is the simulated console's, keeping every command
// it sends as bytes, and the console's device-network test interface. For tests of code that
// reaches the engine through the main-window interface and looks at the console's state after.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simconsoleapi.h"
#include "zcenginelink.h"
#include "zcfakemainwnd.h"
#include "zcsimdevicesapi.h"
#include "zsmixercommand.h"
#include "zsmixerparamdawassignment.h"

// The device-network test interface of the console module behind this test interface.
inline ZCSimDevicesTestApi* DevicesApi(ZCSimTestApi* api)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(*reinterpret_cast<void**>(api)), &info) == 0 || !info.dli_fname)
        return nullptr;
    void* module = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return nullptr;
    auto entry = reinterpret_cast<ZTSimDevicesTestApi>(dlsym(module, KQ4_SIM_DEVICES_TEST_API_ENTRY));
    dlclose(module);
    return entry ? entry() : nullptr;
}

// The window's engine road is the console's; every command sent is kept as bytes.
class ZCConsoleWnd : public ZCFakeMainWnd
{
public:
    explicit ZCConsoleWnd(ZCRx_App& rx) : m_Link(rx) {}

    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override { return m_Link.Get(param); }
    int SetMixerParam(tqMixerNS::ZSMixerParam* param) override
    {
        if (param->m_Type == 6021)
        {
            const auto* assign = static_cast<const tqMixerNS::ZSMixerParamAssignToCalvermint*>(param);
            m_RackWrites.push_back({assign->m_DeviceID.c_str(), assign->m_Assign, assign->m_NumChannels});
        }
        return m_Link.Set(param);
    }
    int GetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) override
    {
        return m_Link.Get(reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(batch));
    }
    int SendMixerCommand(tqMixerNS::ZSMixerCommand* command) override
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(command);
        m_Sent.emplace_back(bytes, bytes + command->m_Size);
        return m_Link.Set(command);
    }
    bool IsVNConfigWizardEnabled() override { return m_bWizard; }

    struct ZSRackWrite
    {
        std::string m_MAC;
        int m_Assign;
        int m_Channels;
        bool operator==(const ZSRackWrite& o) const
        {
            return m_MAC == o.m_MAC && m_Assign == o.m_Assign && m_Channels == o.m_Channels;
        }
    };
    std::vector<std::vector<uint8_t>> m_Sent;
    std::vector<ZSRackWrite> m_RackWrites;
    bool m_bWizard = true;

private:
    ZCRxEngineLink m_Link;
};
