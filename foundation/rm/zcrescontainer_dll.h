// The module container: resources compiled into a native module file. Modules on this system are
// ELF shared objects, which carry no resource section, so a module container never becomes valid:
// opening one fails as an invalid container and nothing is read from or written into a module.
#pragma once

#include <cstdint>

#include "rm/zcrescontainer.h"

// How a key names a module resource: its type in upper case, and an integer name (the id as a
// short, kept to 16 bits) or, when the id is not a number, the id text.
struct ZSNativeResName
{
    ZCFixedString<31> m_Type;
    bool m_IsInteger = false;
    uint16_t m_Integer = 0;
    ZCFixedString<31> m_Text;
};
ZSNativeResName MakeNativeResName(const ZCResKey& key);

class ZCResContainer_dll : public ZCResContainer_Base
{
public:
    explicit ZCResContainer_dll(const ZCResContainerInfo& info);
    ~ZCResContainer_dll() override;

    bool DoesResourceExist(const ZCResKey& key) override;
    const tqTarnoV12_3_0_112::FM::ZCStPath& GetContainerPath() override;
    const tqTarnoV12_3_0_112::FM::ZCStPath& GetResourcesFolderPath() override;
    int GetPathToActualFile(const ZCResKey& key, tqTarnoV12_3_0_112::FM::ZCStPath& path) override;
    int GetPathToTheoreticalFile(const ZCResKey& key, tqTarnoV12_3_0_112::FM::ZCStPath& path) override;
    int GetResTypeList(std::vector<ZCFixedString<31>>& types) override;
    int GetResIDList(const ZCFixedString<31>& type, std::vector<ZCFixedString<31>>& ids) override;
    int LoadResourceData(ZSResRecord& record) override;
    int AddNativeResource(ZSResRecord& record) override;
    int WriteNativeResource(ZSResRecord& record) override;
    int DeleteNativeResource(ZSResRecord& record) override;

protected:
    bool m_OwnsModule;       // the container loaded the module itself (never, on this system)
    void** m_pUpdateHandle;  // the cell for a resource-update handle; never opened here
};
