// A channel source for the user-key menus' tests: a configuration of track types with names, and
// reads that fail on demand.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "zcuserkeyselection.h"
#include "zemixerparamtype.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"

// Serves scripted tracks and names to code that builds user-key channel lists. A test adds track
// types with AddTracks, in the order the reads should report them, and may set a result code to
// make either parameter read fail. The configuration read lays the tracks out in one table and
// records their names. Control reads look names up there, so they return -1 until a configuration
// read has succeeded.
class ZCFakeChannelSource : public tqMixerAppUtils::ZIAllChannelInformationForUserKeyMenuInterface
{
public:
    // Track types in the console's order, with the names of their tracks ("" for an unnamed one).
    std::vector<std::pair<int32_t, std::vector<std::string>>> m_Tracks;
    int m_ConfigResult = 0;
    int m_TypesResult = 0;

    void AddTracks(int32_t type, std::vector<std::string> names) { m_Tracks.emplace_back(type, std::move(names)); }

    int GetParamForUserKeyMenu(tqMixerNS::ZSMixerParam& record) override
    {
        if (record.m_Type == tqMixerNS::eMixerParamType_TrackTypes)
        {
            if (m_TypesResult != 0)
                return m_TypesResult;
            auto& types = static_cast<tqMixerNS::ZSMixerParamTrackTypes&>(record);
            types.m_Count = static_cast<uint32_t>(m_Tracks.size());
            for (std::size_t i = 0; i < m_Tracks.size(); ++i)
                types.m_TrackTypes[i] = m_Tracks[i].first;
            return 0;
        }
        if (m_ConfigResult != 0)
            return m_ConfigResult;
        auto& config = static_cast<tqMixerNS::ZSMixerParamMixerConfig&>(record);
        config.m_pTrackTable = tqMixerNS::ZSMixerParamMixerConfig::NewTrackTable();
        int32_t first = 0;
        // Each type gets a consecutive block of the table. With two names for type 1, then one for
        // type 2, type 1 starts at 0 and type 2 at 2, where the track index begins again at 0.
        for (const auto& t : m_Tracks)
        {
            config.m_pTrackTable->m_FirstIndex[t.first] = first;
            config.m_pTrackTable->m_NumTracks[t.first] = static_cast<int32_t>(t.second.size());
            for (std::size_t n = 0; n < t.second.size(); ++n)
            {
                config.m_pTrackTable->m_Tracks[first + n].m_TrackIndex = static_cast<int32_t>(n);
                m_Names[{t.first, static_cast<int32_t>(n)}] = t.second[n];
            }
            first += static_cast<int32_t>(t.second.size());
        }
        return 0;
    }

    int GetControlForUserKeyMenu(tqMixerNS::ZSMixerControl& record) override
    {
        auto it = m_Names.find({record.m_ControlRef.m_TrackType, record.m_ControlRef.m_TrackIndex});
        if (it == m_Names.end() || record.m_ControlRef.m_Section != 8)
            return -1;
        // The last byte is left untouched, so the caller must zero the text first to have it
        // terminated. An unnamed track succeeds with an empty text.
        std::strncpy(record.m_Text, it->second.c_str(), sizeof record.m_Text - 1);
        return 0;
    }

private:
    std::map<std::pair<int32_t, int32_t>, std::string> m_Names;
};
