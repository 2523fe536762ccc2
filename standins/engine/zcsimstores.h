// The console's parameter store (keyed by type id and record key) and control store (keyed by the
// control reference). Both hold plain values, never records; they are touched only under the
// console's engine lock.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>

#include "zcsimrecords.h"

class ZCSimParamStore
{
public:
    struct ZSEntry
    {
        ZESimRecordShape m_Shape;
        ZSSimParamValue m_Value;
    };

    void Clear() { m_Entries.clear(); }
    void Put(int typeId, const std::string& key, ZESimRecordShape shape, const ZSSimParamValue& value)
    {
        m_Entries[{typeId, key}] = ZSEntry{shape, value};
    }
    const ZSEntry* Find(int typeId, const std::string& key) const
    {
        auto it = m_Entries.find({typeId, key});
        return it != m_Entries.end() ? &it->second : nullptr;
    }

private:
    std::map<std::pair<int, std::string>, ZSEntry> m_Entries;
};

class ZCSimControlStore
{
public:
    // Track type, track index, section, bank, channel, control number.
    using ZTKey = std::array<int32_t, 6>;

    struct ZSEntry
    {
        double m_Value = 0.0;
        std::string m_Text;
    };

    void Clear() { m_Entries.clear(); }
    void Put(const ZTKey& key, const ZSEntry& entry) { m_Entries[key] = entry; }
    const ZSEntry* Find(const ZTKey& key) const
    {
        auto it = m_Entries.find(key);
        return it != m_Entries.end() ? &it->second : nullptr;
    }

private:
    std::map<ZTKey, ZSEntry> m_Entries;
};
