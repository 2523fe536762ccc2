// The bundle container: resources are files under a bundle's "Contents/Resources" folder, named
// from their keys, or entries of one zip archive per resource type. "resource_config.yaml" (or
// "extensions.txt") in the resources folder gives each type a file extension and may redirect
// resources to other files. Nothing a key or a redirection names may lie outside the resources
// folder: such a resource is not found.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "fm/zcstfilereadfromzip.h"
#include "rm/zcrescontainer.h"

class ZCResContainer_Bundle : public ZCResContainer_Base
{
public:
    explicit ZCResContainer_Bundle(const ZCResContainerInfo& info);
    ~ZCResContainer_Bundle() override;

    int GetRawResSize(const ZCResKey& key, size_t& size) override;
    bool DoesResourceExist(const ZCResKey& key) override;
    const tqTarnoV12_3_0_112::FM::ZCStPath& GetContainerPath() override;
    const tqTarnoV12_3_0_112::FM::ZCStPath& GetResourcesFolderPath() override;
    int GetPathToActualFile(const ZCResKey& key, tqTarnoV12_3_0_112::FM::ZCStPath& path) override;
    int GetPathToTheoreticalFile(const ZCResKey& key, tqTarnoV12_3_0_112::FM::ZCStPath& path) override;
    int GetResTypeList(std::vector<ZCFixedString<31>>& types) override;
    int GetResIDList(const ZCFixedString<31>& type, std::vector<ZCFixedString<31>>& ids) override;
    bool IsNativeResContainer() override;
    int GetRawResourceData(const ZCResKey& key, tqTarnoV12_3_0_112::Utils::ZCStMemObj& bytes) override;
    int LoadResourceData(ZSResRecord& record) override;
    int AddNativeResource(ZSResRecord& record) override;
    int WriteNativeResource(ZSResRecord& record) override;
    int DeleteNativeResource(ZSResRecord& record) override;

    // The configured extension of a type ("" when none).
    ZCFixedString<15> GetExtension(const ZCFixedString<31>& type) const;

private:
    // Where a key's file lies: the file found, or where it would be.
    struct ZSFileLookup
    {
        tqTarnoV12_3_0_112::FM::ZCStPath m_Actual;
        tqTarnoV12_3_0_112::FM::ZCStPath m_Theoretical;
        bool m_Safe = false;  // the key's place and its redirection lie inside the resources folder
    };

    void ReadConfiguration();
    void ReadYAMLConfiguration(const tqTarnoV12_3_0_112::FM::ZCStPath& file);
    void ReadExtensionsText(const tqTarnoV12_3_0_112::FM::ZCStPath& file);

    bool IsInsideResources(const tqTarnoV12_3_0_112::FM::ZCStPath& path) const;
    // The file of a key (its own place, then its redirection): 0 when found, else eRMResNotFound.
    int FindFile(const ZCResKey& key, ZSFileLookup& lookup) const;
    // FindFile, then the type's archive.
    int FindAnywhere(const ZCResKey& key, ZSFileLookup& lookup) const;
    // The type's archive: in "Contents" first, then in the resources folder (or the other way).
    bool FindArchive(const ZCFixedString<31>& type, bool resourcesFirst, tqTarnoV12_3_0_112::FM::ZCStPath& out) const;
    tqTarnoV12_3_0_112::FM::ZCStFileReadFromZip* GetZipReader(const ZCFixedString<31>& type);
    ZCFixedString<255> EntryName(const ZCResKey& key, size_t idLimit) const;

    std::map<std::string, std::unique_ptr<tqTarnoV12_3_0_112::FM::ZCStFileReadFromZip>> m_ZipReaders;
    std::map<std::string, std::string> m_Redirections;
    std::map<std::string, std::string> m_Extensions;
};
