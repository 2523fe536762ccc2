// A mixer-struct provider for the menu tests: it keeps a copy of every record it is handed and
// answers controls from a table and assignment batches from a list, as the engine would.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "zcmixermenuprovider.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercontrol.h"

class ZCFakeMenuProvider : public tqMixerMenuUtilsNS::ZCMixerMenuProvider
{
public:
    struct ZSControlAnswer
    {
        int m_Result = 0;
        double m_Value = 0.0;
        int32_t m_Stem = 0;
    };
    // (section, control number) -> answer; controls not listed answer -1.
    std::map<std::pair<int32_t, int32_t>, ZSControlAnswer> m_Controls;
    // The assignments a batch read reports (all of them, whatever the query).
    std::vector<ZSDeviceChannelAssignmentPair> m_Assignments;
    // Results of successive batch reads; 0 once the list is used up.
    std::vector<int> m_BatchResults;

    std::vector<std::vector<uint8_t>> m_Calls;  // every record's bytes as handed in
    std::vector<uint32_t> m_AllocatedAtRead;    // a batch's allocated count at each read

    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(record);
        m_Calls.emplace_back(bytes, bytes + record->m_Size);
        if (record->m_Kind == tqMixerNS::eMixerStructKind_AssignmentsBatch)
            return ReadBatch(*static_cast<tqMixerNS::ZSMixerAssignmentsBatch*>(record));
        auto* control = static_cast<tqMixerNS::ZSMixerControl*>(record);
        auto it = m_Controls.find({control->m_ControlRef.m_Section, control->m_ControlRef.m_Param});
        if (it == m_Controls.end())
            return -1;
        if (it->second.m_Result != 0)
            return it->second.m_Result;
        control->m_Value = it->second.m_Value;
        if (control->m_Size >= 468)
            static_cast<tqMixerNS::ZSMixerControlExt*>(control)->m_ExtB = it->second.m_Stem;
        return 0;
    }
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct*) override { return -25; }
    bool ConfirmOutputsTakeover(const std::vector<std::string>&) override { return false; }

private:
    int ReadBatch(tqMixerNS::ZSMixerAssignmentsBatch& batch)
    {
        m_AllocatedAtRead.push_back(batch.m_NumAllocated);
        const std::size_t n = m_AllocatedAtRead.size() - 1;
        const int result = n < m_BatchResults.size() ? m_BatchResults[n] : 0;
        batch.m_NumAssignments = static_cast<uint32_t>(m_Assignments.size());
        for (uint32_t i = 0; i < batch.FilledCount(); ++i)
            batch.m_pAssignments[i] = m_Assignments[i];
        return result;
    }
};
