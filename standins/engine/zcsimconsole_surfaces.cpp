// The console's surface drivers, as the fixture names them with their status: each runs on a control
// tile of the system inventory page from the start, in the order of their names; the page takes one
// off its tile and puts one the console offers on a free tile. A driver the console does not run
// answers an empty status, which is not "ON".
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "zcsimconsole.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamsurfacestatus.h"
#include "zsmixerparamsurfacetypes.h"

namespace {

constexpr int kSurfaceTiles = 4;  // the control tiles of the system inventory page
// Where an entry of the running drivers carries its tile, after the driver's name.
constexpr std::size_t kTileOffset = 388;
constexpr int kSurfaceOutOfRange = -19;
constexpr int kSurfaceTileTaken = -17;
constexpr int kSurfaceUnknown = -29;
constexpr int32_t kStatusOn = 0x3cba6e;
constexpr int32_t kStatusOther = 0xf0a030;

// The driver's name of a command, read within its field.
std::string NameOf(const tqMixerNS::ZSMixerCommandSurfaceDriver& command)
{
    return std::string(command.m_Name, strnlen(command.m_Name, sizeof command.m_Name));
}

}  // namespace

void ZCSimConsole::SeedSurfaces(const ZSSimFixture& fixture)
{
    m_Surfaces.clear();
    for (const auto& driver : fixture.m_Surfaces)
    {
        if (static_cast<int>(m_Surfaces.size()) == kSurfaceTiles)
            break;
        m_Surfaces.emplace(driver.first, static_cast<int>(m_Surfaces.size()));
    }
}

bool ZCSimConsole::GetSurfaceStatus(tqMixerNS::ZSMixerParam& record, int& result)
{
    if (record.m_Type != tqMixerNS::eMixerParamType_SurfaceStatus)
        return GetSurfaceTypes(record, result);
    auto& status = static_cast<tqMixerNS::ZSMixerParamSurfaceStatus&>(record);
    const std::string name = status.m_Name.c_str();
    const auto driver = m_Fixture.m_Surfaces.find(name);
    const bool running = m_Surfaces.count(name) != 0 && driver != m_Fixture.m_Surfaces.end();
    status.m_Status = running ? driver->second.c_str() : "";
    // The status colour: the page's colour of a good status for a driver that is on, of a warning
    // for any other status it gives.
    status.m_State = !running ? 0 : driver->second == "ON" ? kStatusOn : kStatusOther;
    status.m_Message = "";
    result = 0;
    return true;
}

bool ZCSimConsole::GetSurfaceTypes(tqMixerNS::ZSMixerParam& record, int& result)
{
    const bool created = record.m_Type == tqMixerNS::eMixerParamType_CreatedSurfaceTypesInfo;
    if (!created && record.m_Type != tqMixerNS::eMixerParamType_AvailableSurfaceTypesInfo)
        return false;
    auto& types = static_cast<tqMixerNS::ZSMixerParamSurfaceTypes&>(record);
    // The engine allocates the entries with the C allocator; the record frees them.
    std::free(types.m_pEntries);
    types.m_pEntries = nullptr;
    types.m_Count = 0;
    const std::size_t count = created ? m_Surfaces.size() : m_Fixture.m_Surfaces.size();
    if (count > 0)
    {
        types.m_pEntries =
            static_cast<tqMixerNS::ZSSurfaceTypeEntry*>(std::calloc(count, sizeof(tqMixerNS::ZSSurfaceTypeEntry)));
        if (types.m_pEntries == nullptr)
        {
            result = kSurfaceOutOfRange;
            return true;
        }
        for (const auto& driver : m_Fixture.m_Surfaces)
        {
            const auto running = m_Surfaces.find(driver.first);
            if (created && running == m_Surfaces.end())
                continue;
            tqMixerNS::ZSSurfaceTypeEntry& entry = types.m_pEntries[types.m_Count++];
            std::memcpy(entry.m_Name, driver.first.data(), std::min(driver.first.size(), kTileOffset - 1));
            if (created)
            {
                const int32_t tile = running->second;
                std::memcpy(entry.m_Name + kTileOffset, &tile, sizeof tile);
            }
        }
    }
    result = 0;
    return true;
}

bool ZCSimConsole::SurfaceCommand(tqMixerNS::ZSMixerCommand& command, int& result)
{
    const int type = command.m_CommandType;
    if ((type != tqMixerNS::eMixerCommandType_AddSurfaceDriver &&
         type != tqMixerNS::eMixerCommandType_RemoveSurfaceDriver) ||
        command.m_Size < tqMixerNS::ZSMixerCommandSurfaceDriver::kSize)
        return false;
    const std::string name = NameOf(static_cast<const tqMixerNS::ZSMixerCommandSurfaceDriver&>(command));
    result = 0;
    if (type == tqMixerNS::eMixerCommandType_RemoveSurfaceDriver)
    {
        if (m_Surfaces.erase(name) == 0)
            result = kSurfaceUnknown;
    }
    else if (m_Fixture.m_Surfaces.count(name) == 0)
        result = kSurfaceUnknown;
    else if (m_Surfaces.count(name) != 0)
        result = kSurfaceTileTaken;  // it runs on a tile already
    else
    {
        // On the tile asked for, else the first free one.
        const auto taken = [this](int tile) {
            return std::any_of(m_Surfaces.begin(), m_Surfaces.end(),
                               [tile](const std::pair<const std::string, int>& s) { return s.second == tile; });
        };
        int tile = command.m_Arg2;
        if (tile < 0 || tile >= kSurfaceTiles)
            for (tile = 0; tile < kSurfaceTiles && taken(tile); ++tile)
                ;
        if (tile >= kSurfaceTiles)
            result = kSurfaceOutOfRange;
        else if (taken(tile))
            result = kSurfaceTileTaken;
        else
            m_Surfaces.emplace(name, tile);
    }
    command.m_Result = result;
    if (result == 0)
    {
        // A status without a name: the page reads the drivers again.
        tqMixerNS::ZSMixerParamSurfaceStatus changed;
        EnqueueParam(changed);
    }
    return true;
}
