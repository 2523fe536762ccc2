// The module container over a module without a resource section: every look-up finds nothing and
// every write is refused; the container itself reports the module as unusable.
#include "rm/zcrescontainer_dll.h"

#include "zlog.h"
#include "zunumbers.h"

using namespace tqTarnoV12_3_0_112;

ZSNativeResName MakeNativeResName(const ZCResKey& key)
{
    ZSNativeResName name;
    name.m_Type = key.m_Type;
    name.m_Type.to_upper();
    short id = 0;
    if (ZUAtoi(key.m_ID.c_str(), id) == eNoErr)
    {
        name.m_IsInteger = true;
        name.m_Integer = static_cast<uint16_t>(id);
    }
    else
    {
        name.m_Text = key.m_ID;
    }
    return name;
}

ZCResContainer_dll::ZCResContainer_dll(const ZCResContainerInfo& info)
    : ZCResContainer_Base(info),
      m_OwnsModule(false),
      m_pUpdateHandle(nullptr)
{
    // No module format of this system has resources to load as data: the container is unusable,
    // whether it was asked to load the module itself or was given a loaded one.
    ZLOG(6, "module " << m_ResourcesPath.GetPathString() << " has no resource section");
    SetError(eRMInvalidNativeResContainer);
}

ZCResContainer_dll::~ZCResContainer_dll() = default;

bool ZCResContainer_dll::DoesResourceExist(const ZCResKey&)
{
    return false;
}

const FM::ZCStPath& ZCResContainer_dll::GetContainerPath()
{
    return m_ResourcesPath;
}

const FM::ZCStPath& ZCResContainer_dll::GetResourcesFolderPath()
{
    return m_ResourcesPath;
}

int ZCResContainer_dll::GetPathToActualFile(const ZCResKey&, FM::ZCStPath&)
{
    return eFMFileNotFound;
}

int ZCResContainer_dll::GetPathToTheoreticalFile(const ZCResKey&, FM::ZCStPath&)
{
    return eFMFileNotFound;
}

int ZCResContainer_dll::GetResTypeList(std::vector<ZCFixedString<31>>&)
{
    return eNoErr;
}

int ZCResContainer_dll::GetResIDList(const ZCFixedString<31>&, std::vector<ZCFixedString<31>>&)
{
    return eNoErr;
}

int ZCResContainer_dll::LoadResourceData(ZSResRecord&)
{
    return eRMResNotFound;
}

int ZCResContainer_dll::AddNativeResource(ZSResRecord& record)
{
    return WriteNativeResource(record);
}

int ZCResContainer_dll::WriteNativeResource(ZSResRecord&)
{
    if (m_Mode == 0)
        return eFMPermissionErr;
    return eRMResUpdateFailed;
}

int ZCResContainer_dll::DeleteNativeResource(ZSResRecord& record)
{
    return WriteNativeResource(record);
}
