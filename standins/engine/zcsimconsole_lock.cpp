// The console's lock road: the lock options and the lock request reach the lock (zcsimlock.h);
// what a read answers and what is notified never holds the password or the typed text.
#include "utils/zlog.h"
#include "zcsimconsole.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixerparamconfig.h"

using tqMixerNS::ZSMixerParamLockOptions;

namespace {

// The commands that change what an option of the lock holds. The routing menus' command answers
// for itself, as it checks its whole set before applying any of it.
const struct
{
    int m_Type;
    ZCSimLock::ZEPart m_Part;
} kGuardedCommands[] = {
    {tqMixerNS::eMixerCommandType_PresetsPastePlugin, ZCSimLock::ePartPlugins},
    {tqMixerNS::eMixerCommandType_AddSurfaceDriver, ZCSimLock::ePartSurface},
    {tqMixerNS::eMixerCommandType_RemoveSurfaceDriver, ZCSimLock::ePartSurface},
};

}  // namespace

bool ZCSimConsole::IsCommandLocked(int type) const
{
    for (const auto& guarded : kGuardedCommands)
        if (guarded.m_Type == type)
            return m_LockState.Guards(guarded.m_Part);
    return false;
}

void ZCSimConsole::SeedLock(const ZSSimFixture& fixture)
{
    SeedStateFile(m_LockState, "console lock", "lock state", fixture.m_LockStateFile);
    // The options and whether the console is locked answer every read from the start: a lock from
    // an earlier run, or none.
    PublishLock(false);
}

int ZCSimConsole::SetLockParam(tqMixerNS::ZSMixerParam* record)
{
    int result = 0;
    if (record->m_Type == tqMixerNS::eMixerParamType_MixerSettingLockOptions)
        result = m_LockState.SetOptions(static_cast<const ZSMixerParamLockOptions&>(*record));
    else
    {
        const auto& request = static_cast<const tqMixerNS::ZSMixerParamStr&>(*record);
        result = m_LockState.Request(record->m_Value, request.m_Str.c_str(), request.m_Str.size());
    }
    // The header only: the password field and the typed text are never kept.
    Record(ZSSimCall::eSet, record->m_Type, result, record, sizeof(tqMixerNS::ZSMixerParam));
    if (result == 0)
        PublishLock(true);
    return result;
}

void ZCSimConsole::PublishLock(bool notify)
{
    // What a read answers and what the other roads (scenes, routing) look at: no password.
    ZCSimRecords::ZTRecord options = ZCSimRecords::Make(tqMixerNS::eMixerParamType_MixerSettingLockOptions);
    ZCSimRecords::ZTRecord status = ZCSimRecords::Make(tqMixerNS::eMixerParamType_MixerLockStatus);
    if (!options || !status)
        return;
    m_LockState.Fill(static_cast<ZSMixerParamLockOptions&>(*options));
    status->m_Value = m_LockState.IsLocked() ? 1 : 0;
    if (notify)
    {
        EnqueueParam(*status);
        EnqueueParam(*options);
    }
    for (ZCSimRecords::ZTRecord* record : {&options, &status})
    {
        const int type = (*record)->m_Type;
        const std::string key = ZCSimRecords::KeyOf(**record);
        m_Params.Put(type, key, std::move(*record));
    }
}
