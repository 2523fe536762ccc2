// The process-wide parameter-type registry: a flat table from type id to the traits of that id's
// record, built once on first use and read without locks afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zcapiparamtraits.h"

namespace tqMixerNS {

class ZCMixerApiParamTraitsRegistry
{
public:
    // The registry, built by the first caller while concurrent first callers wait.
    static const ZCMixerApiParamTraitsRegistry& GetInstance();

    // The traits of a type id; never null. Ids outside the table, and ids whose slot was never
    // registered, give the default traits (id -1, "eMixerParamType_Unknown").
    const ZCApiParamTraits* GetTraits(int typeId) const
    {
        const std::size_t slot = SlotOf(typeId);
        return slot == kNoSlot ? m_pDefaultTraits.get() : m_Slots[slot].get();
    }

    // True when the id is not -1 and has a slot, registered or not.
    bool IsInRange(int typeId) const { return typeId != -1 && SlotOf(typeId) != kNoSlot; }

    const ZCApiParamTraits* GetDefaultTraits() const { return m_pDefaultTraits.get(); }
    std::size_t GetNumSlots() const { return m_Slots.size(); }
    // First slot of each group, then the total slot count.
    const std::vector<std::size_t>& GetGroupStarts() const { return m_GroupStarts; }

    // How many times a registry has been built in this process (1 once anyone asked).
    static int GetBuildCount();

    ZCMixerApiParamTraitsRegistry(const ZCMixerApiParamTraitsRegistry&) = delete;
    ZCMixerApiParamTraitsRegistry& operator=(const ZCMixerApiParamTraitsRegistry&) = delete;

private:
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    ZCMixerApiParamTraitsRegistry();
    ~ZCMixerApiParamTraitsRegistry();

    // Group = id / 1000, index = id % 1000 (truncated, so negative ids fall out of range through
    // the unsigned comparisons).
    std::size_t SlotOf(int typeId) const
    {
        const int64_t group = typeId / 1000;
        const int64_t index = typeId % 1000;
        if (static_cast<uint64_t>(group) >= m_GroupStarts.size() - 1)
            return kNoSlot;
        const uint64_t slot = static_cast<uint64_t>(m_GroupStarts[group]) + static_cast<uint64_t>(index);
        if (slot >= m_GroupStarts[group + 1])
            return kNoSlot;
        return static_cast<std::size_t>(slot);
    }

    // Lays out the slots from the group end ids, every slot holding the default traits.
    void Init(const std::vector<int>& groupEndIds, const std::shared_ptr<ZCApiParamTraits>& defaultTraits);
    // Puts traits into the slot of an id; an id outside the table is ignored.
    void RegisterTraits(int typeId, const std::shared_ptr<ZCApiParamTraits>& traits);
    // Registers the traits of record type T under info.m_Type.
    template <class T>
    bool RegisterType(const ZSMixerParamTypeInfo& info);

    std::shared_ptr<ZCApiParamTraits> m_pDefaultTraits;
    std::vector<std::shared_ptr<ZCApiParamTraits>> m_Slots;
    std::vector<std::size_t> m_GroupStarts;
};

}  // namespace tqMixerNS
