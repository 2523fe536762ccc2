// Fuzz target: arbitrary bytes as the simulated console's scene files: the scene state (the list,
// hot slots, scopes and recall-safe lists it keeps between runs, of either version) and a snapshot
// file. Each reader must answer without crashing or leaking an exception; a refused file names its
// errors and leaves what was read into as it was; a snapshot that is read is written again as text
// that reads back as the same snapshot.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzzinput.h"
#include "zcsimscenesfile.h"

namespace {

bool Same(const ZSSimSnapshot& a, const ZSSimSnapshot& b)
{
    if (a.m_bHoldsRouting != b.m_bHoldsRouting || a.m_Controls.size() != b.m_Controls.size() ||
        a.m_Routing.size() != b.m_Routing.size())
        return false;
    for (auto i = a.m_Controls.begin(), j = b.m_Controls.begin(); i != a.m_Controls.end(); ++i, ++j)
        if (i->first != j->first || i->second.m_Text != j->second.m_Text || i->second.m_Stem != j->second.m_Stem ||
            (std::isnan(i->second.m_Value) ? !std::isnan(j->second.m_Value)
                                           : std::memcmp(&i->second.m_Value, &j->second.m_Value, sizeof(double)) != 0))
            return false;
    return a.m_Routing.empty() ||
           std::memcmp(a.m_Routing.data(), b.m_Routing.data(), a.m_Routing.size() * sizeof a.m_Routing[0]) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = WriteFuzzInput("simscenes", data, size);
    ZSSimSceneState state;
    state.m_Recalled = 7;  // a mark a refused load must leave
    std::vector<std::string> errors;
    const int result = ZCSimScenesFile::Load(path, state, errors);
    if (result != 0 && (errors.empty() || state.m_Recalled != 7))
        std::abort();
    if (result == 0 && !errors.empty())
        std::abort();

    ZSSimSnapshot snapshot;
    snapshot.m_Controls[{1, 2, 3, 4, 5, 6}] = {0.5, "before"};  // what a refused read must leave
    std::string why;
    const int read = ZCSimScenesFile::ReadSnapshot(path, snapshot, why);
    if (read != 0)
    {
        if (why.rfind(path, 0) != 0 || snapshot.m_Controls.size() != 1 ||
            snapshot.m_Controls.begin()->second.m_Text != "before")
            std::abort();
        return 0;
    }
    ZSSimSnapshot again;
    if (ZCSimScenesFile::ParseSnapshot(path, ZCSimScenesFile::RenderSnapshot(snapshot), again, why) != 0 ||
        !Same(snapshot, again))
        std::abort();
    return 0;
}
