// The console's parameter store (keyed by type id and record key, holding deep clones) and
// control store (keyed by the control reference, holding values). Both are touched only under the
// console's engine lock.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "zcsimchangehook.h"
#include "zcsimrecords.h"
#include "zemixercontrolids.h"

class ZCSimParamStore
{
public:
    void Clear() { m_Entries.clear(); }
    void Put(int typeId, const std::string& key, ZCSimRecords::ZTRecord record)
    {
        m_Entries[{typeId, key}] = std::move(record);
    }
    const tqMixerNS::ZSMixerParam* Find(int typeId, const std::string& key) const
    {
        auto it = m_Entries.find({typeId, key});
        return it != m_Entries.end() ? it->second.get() : nullptr;
    }

private:
    std::map<std::pair<int, std::string>, ZCSimRecords::ZTRecord> m_Entries;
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

        bool operator==(const ZSEntry& other) const { return m_Value == other.m_Value && m_Text == other.m_Text; }
        bool operator!=(const ZSEntry& other) const { return !(*this == other); }
    };

    // The plug-in section's control 13 asks the program to update the scenes' plug-in state to a
    // snapshot: a request the console sends, never a value it holds. Kept in a store, a session,
    // a scene or the current state, every load or recall would send the request again.
    static constexpr int32_t kUpdateToSnapshotRequest = 13;
    static bool Keeps(const ZTKey& key)
    {
        return !(key[2] == tqMixerNS::eSection_Plugins && key[5] == kUpdateToSnapshotRequest);
    }

    // Who hears of every change of the store (the console: its current state holds every control).
    void SetOnChange(std::function<void()> onChange) { m_OnChange.Set(std::move(onChange)); }

    void Clear()
    {
        m_Entries.clear();
        m_OnChange();
    }
    // Every road into the store comes here: a control that is a request is not kept.
    void Put(const ZTKey& key, const ZSEntry& entry)
    {
        if (!Keeps(key))
            return;
        m_Entries[key] = entry;
        m_OnChange();
    }
    void Erase(const ZTKey& key)
    {
        if (m_Entries.erase(key) != 0)
            m_OnChange();
    }
    const std::map<ZTKey, ZSEntry>& All() const { return m_Entries; }
    const ZSEntry* Find(const ZTKey& key) const
    {
        auto it = m_Entries.find(key);
        return it != m_Entries.end() ? &it->second : nullptr;
    }
    const std::map<ZTKey, ZSEntry>& Entries() const { return m_Entries; }

private:
    std::map<ZTKey, ZSEntry> m_Entries;
    ZCSimChangeHook m_OnChange;
};
