// The network's state file (zcsimdevices.h): the choices of the system inventory page that the
// devices and the driver keep, read at the start over the fixture's and written at each change.
#include <algorithm>
#include <map>
#include <string>

#include <yaml-cpp/yaml.h>

#include "zcsimdevices.h"
#include "zcsimkepttext.h"
#include "zcsimstatefile.h"
#include "zyamlbound.h"

namespace {

constexpr int kNetworkStateVersion = 1;
// A device's name as a rename gives it.
constexpr std::size_t kMaxName = 31;

// The three buffer choices as the file names them, with their places in the choices and in the
// network.
const struct
{
    const char* m_Key;
    int ZSSimNetworkChoices::*m_Choice;
    int ZSSimDeviceNetwork::*m_Network;
} kBuffers[] = {
    {"native", &ZSSimNetworkChoices::m_NativeBufferSize, &ZSSimDeviceNetwork::m_NativeBufferSize},
    {"server_mode", &ZSSimNetworkChoices::m_ServerBufferMode, &ZSSimDeviceNetwork::m_ServerBufferMode},
    {"driver_mode", &ZSSimNetworkChoices::m_DriverBufferMode, &ZSSimDeviceNetwork::m_DriverBufferMode},
};

// A text of the file; false with why (at its place) when the console keeps no such text (the one
// rule of every kept text: the next save writes it back unchanged and the records carry it whole).
bool ReadText(const YAML::Node& node, const std::string& path, const std::string& file, std::string& out,
              std::string& error)
{
    out = node.as<std::string>();
    const std::string why = SimText_WhyNotKept(out);
    if (why.empty())
        return true;
    error = YamlBound_Error(file, node.Mark(), path + ": " + why);
    return false;
}

// The file's choices, all or none: false with why (at its place) for the first that is damaged.
bool ReadChoices(const YAML::Node& root, const std::string& file, ZSSimNetworkChoices& read, std::string& error)
{
    if (!root.IsMap() || !root["simnetwork"] || YamlBound_As<int>(root["simnetwork"]) != kNetworkStateVersion)
    {
        error = YamlBound_Error(file, root.Mark(),
                                "not a network state of version " + std::to_string(kNetworkStateVersion));
        return false;
    }
    if (const YAML::Node at = root["interface"])
        if (!ReadText(at, "interface", file, read.m_Interface, error))
            return false;
    if (const YAML::Node at = root["rate"])
        read.m_Rate = YamlBound_As<int>(at);
    if (const YAML::Node buffers = root["buffers"])
    {
        if (!buffers.IsMap())
        {
            error = YamlBound_Error(file, buffers.Mark(), "buffers: not a map of buffer choices");
            return false;
        }
        for (const auto& buffer : kBuffers)
            if (const YAML::Node at = buffers[buffer.m_Key])
                read.*buffer.m_Choice = YamlBound_As<int>(at);
    }
    if (const YAML::Node at = root["clock_master"])
        if (!ReadText(at, "clock_master", file, read.m_ClockMaster, error))
            return false;
    if (const YAML::Node names = root["names"])
    {
        if (!names.IsMap())
        {
            error = YamlBound_Error(file, names.Mark(), "names: not a map of MAC to name");
            return false;
        }
        for (const auto& kv : names)
        {
            std::string mac, name;
            if (!ReadText(kv.first, "names", file, mac, error) ||
                !ReadText(kv.second, "names." + mac, file, name, error))
                return false;
            if (name.empty() || name.size() > kMaxName)
            {
                error = YamlBound_Error(file, kv.second.Mark(),
                                        "names." + mac + ": a name of 1 to " + std::to_string(kMaxName) + " bytes");
                return false;
            }
            read.m_Names[mac] = name;
        }
    }
    return true;
}

}  // namespace

void ZCSimDevices::SetWrite(ZTSimStateWrite write)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Write = std::move(write);
}

void ZCSimDevices::Reset(const std::string& stateFile, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_StateFile = stateFile;
    m_Chosen = ZSSimNetworkChoices();
    error.clear();
    std::string text;
    if (!SimState_Read(m_StateFile, text, error))
        return;  // nowhere to keep them, or a first run; or refused (error says why)
    ZSSimNetworkChoices read;
    try
    {
        YAML::Node root;
        YamlBound_Load(text, YamlBound_ForFile(kSimStateMaxBytes), "network state", root);
        if (!ReadChoices(root, m_StateFile, read, error))
            return;
    }
    catch (const std::exception& e)
    {
        // Whatever failed, memory included, refuses the file; the program goes on.
        error = YamlBound_Error(m_StateFile, e);
        return;
    }
    // What this network offers is taken; the rest leaves the fixture's value.
    const auto& interfaces = m_Network.m_Interfaces;
    const auto named = std::find(interfaces.begin(), interfaces.end(), read.m_Interface);
    if (!read.m_Interface.empty() && named != interfaces.end())
        UseInterfaceLocked(static_cast<int>(named - interfaces.begin()));
    if (std::find(m_Network.m_Rates.begin(), m_Network.m_Rates.end(), read.m_Rate) != m_Network.m_Rates.end())
        m_Network.m_Rate = read.m_Rate;
    for (const auto& buffer : kBuffers)
        if (read.*buffer.m_Choice != -1)
            m_Network.*buffer.m_Network = read.*buffer.m_Choice;
    if (Find(read.m_ClockMaster, ZSSimDevice::eIO) != nullptr)
        m_Network.m_ClockMaster = m_Chosen.m_ClockMaster = read.m_ClockMaster;
    for (const auto& kv : read.m_Names)
        if (ZSSimDevice* d = Find(kv.first))
            d->m_Name = kv.second;
    m_Chosen.m_Names = read.m_Names;
}

void ZCSimDevices::SaveLocked()
{
    if (m_StateFile.empty())
        return;
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << "simnetwork" << YAML::Value << kNetworkStateVersion;
    const auto at = static_cast<std::size_t>(m_Network.m_Interface);
    if (at < m_Network.m_Interfaces.size())
        out << YAML::Key << "interface" << YAML::Value << m_Network.m_Interfaces[at];
    out << YAML::Key << "rate" << YAML::Value << m_Network.m_Rate;
    out << YAML::Key << "buffers" << YAML::Value << YAML::Flow << YAML::BeginMap;
    for (const auto& buffer : kBuffers)
        out << YAML::Key << buffer.m_Key << YAML::Value << m_Network.*buffer.m_Network;
    out << YAML::EndMap;
    if (!m_Chosen.m_ClockMaster.empty())
        out << YAML::Key << "clock_master" << YAML::Value << m_Chosen.m_ClockMaster;
    if (!m_Chosen.m_Names.empty())
    {
        out << YAML::Key << "names" << YAML::Value << YAML::BeginMap;
        for (const auto& kv : m_Chosen.m_Names)
            out << YAML::Key << kv.first << YAML::Value << kv.second;
        out << YAML::EndMap;
    }
    out << YAML::EndMap;
    const std::string text = std::string(out.c_str()) + "\n";
    // The failure is the state writer's to tell and to try again.
    if (m_Write)
        m_Write(m_StateFile, text);
    else
        SimState_Write(m_StateFile, text);
}
