// Holders of resource containers: ZCResContainerUser remembers the resources a holder loaded and
// releases them together; ZCStResContainer owns one open (or attached) container.
#pragma once

#include <vector>

#include "rm/zcresmanager.h"

namespace tqTarnoV12_3_0_112 {
namespace RM {

class ZCResContainerUser
{
public:
    ZCResContainerUser();
    explicit ZCResContainerUser(ZTResContainerType*& handle);
    // Copies take the other's container reference only, never its list.
    ZCResContainerUser(const ZCResContainerUser& other);
    ZCResContainerUser& operator=(const ZCResContainerUser& other);
    virtual ~ZCResContainerUser();

    bool operator==(const ZCResContainerUser& other) const;

    void RememberLoadedResource(ZTResourceType* resource);
    void ReleaseAllLoadedResources();
    void SetContainerRef(ZTResContainerType*& handle);
    // The holder's handle variable (followed, so a handle the holder changes later is seen).
    ZTResContainerType*& ResourceContainer() const;

private:
    ZTResContainerType** m_ppContainer;
    std::vector<ZTResourceType*> m_LoadedResources;
};

class ZCStResContainer : public ZUValidatable, public ZCResContainerUser
{
public:
    ZCStResContainer(const FM::ZCStPath& path, int mode, unsigned int options);
    ZCStResContainer(ZTNativeDLLRefType* module, unsigned int options);
    // Wraps a handle opened elsewhere; it is not closed here.
    explicit ZCStResContainer(ZTResContainerType* container);
    ~ZCStResContainer() override;
    ZCStResContainer(const ZCStResContainer&) = delete;
    ZCStResContainer& operator=(const ZCStResContainer&) = delete;

    ZTResContainerType* GetResContainerRef() const { return m_pHandle; }
    ZTResContainerType*& GetResContainerRefRef() { return m_pHandle; }

    bool DoesNativeResourceExist(const ZCResKey& key) const;
    int GetContainerPath(FM::ZCStPath& path) const;
    int GetPathToActualFile(const ZCResKey& key, FM::ZCStPath& path) const;
    int GetRawResSize(const ZCResKey& key, size_t& size) const;
    int GetResourcesFolderPath(FM::ZCStPath& path) const;
    // Every resource: types in fixed-string order, each type's ids in that order.
    int GetResourceList(std::vector<ZCResKey>& keys) const;
    int GetResourceListByType(const ZCFixedString<31>& type, std::vector<ZCResKey>& keys) const;

protected:
    bool IsValidSelf() const override;

private:
    ZTResContainerType* m_pHandle;
    bool m_Opened;
    bool m_Attached;
};

}  // namespace RM
}  // namespace tqTarnoV12_3_0_112
