// The status of the console's surface drivers, as the fixture names them: a driver it does not run
// answers an empty status, which is not "ON".
#include "zcsimconsole.h"
#include "zemixerparamtype.h"
#include "zsmixerparamsurfacestatus.h"

bool ZCSimConsole::GetSurfaceStatus(tqMixerNS::ZSMixerParam& record, int& result)
{
    if (record.m_Type != tqMixerNS::eMixerParamType_SurfaceStatus)
        return false;
    auto& status = static_cast<tqMixerNS::ZSMixerParamSurfaceStatus&>(record);
    const auto driver = m_Fixture.m_Surfaces.find(status.m_Name.c_str());
    const bool running = driver != m_Fixture.m_Surfaces.end();
    status.m_Status = running ? driver->second.c_str() : "";
    status.m_State = running ? 1 : 0;
    status.m_Message = "";
    result = 0;
    return true;
}
