// The system-folder table and its resolution over the known folders of this system.
#include "fm/zcsystemfolders.h"

#include <new>

#include "fm/zcstpath.h"
#include "systemfolders.h"
#include "zcosutils.h"

#include <cstring>
#include <string>

namespace tqTarnoV12_3_0_112 {
namespace FM {

namespace {

using tqSystem::EKnownFolder;

// How a folder's base is found.
enum EFolderKind
{
    eKindSystem,      // the system's own folder, any domain
    eKindDesktop,     // the desktop of the domain (all users or the user)
    eKindDomainBase,  // the domain's application-data base
    eKindTemporary,   // the temporary folder, any domain
    eKindNone,        // no such folder on this platform
    eKindCurrent,     // the process's current folder, any domain
    eKindRoot,        // the system drive
    eKindShared,      // shared user data (the roaming base when the shared folder is unknown)
    eKindStartup,     // the user's start-up folder, any domain
};

struct SFolderRow
{
    // Look-ups index kFolders by the enum value and never compare this field, so a row's position
    // has to equal its value; a row inserted in the middle would shift the paths and names of
    // those after it.
    ZESystemFolders m_Folder;
    const char* m_Name;
    EFolderKind m_Kind;
    // Written with "/" and no leading separator, because CreatePathRef joins it to the base as
    // relative text.
    const char* m_SubFolder;  // appended to the base, or null
};

// One row per folder kind, in value order.
const SFolderRow kFolders[] = {
    {eSystemFolder, "eSystemFolder", eKindSystem, nullptr},
    {eDesktopFolder, "eDesktopFolder", eKindDesktop, nullptr},
    {ePreferencesFolder, "ePreferencesFolder", eKindDomainBase, nullptr},
    {eTarnoPreferencesFolder, "eTarnoPreferencesFolder", eKindDomainBase, "Tarno Audio/Preferences"},
    {eTemporaryFolder, "eTemporaryFolder", eKindTemporary, nullptr},
    {eTrashFolder, "eTrashFolder", eKindNone, nullptr},
    {eCurrentFolder, "eCurrentFolder", eKindCurrent, nullptr},
    {eRootFolder, "eRootFolder", eKindRoot, nullptr},
    {eLibrariesFolder, "eLibrariesFolder", eKindNone, nullptr},
    {eAudioComponentsFolder, "eAudioComponentsFolder", eKindNone, nullptr},
    {eCacheFolder, "eCacheFolder", eKindDomainBase, nullptr},
    {eTarnoCacheFolder, "eTarnoCacheFolder", eKindDomainBase, "Tarno Audio/Caches"},
    {eAppDataFolder, "eAppDataFolder", eKindDomainBase, nullptr},
    {eTarnoAppDataFolder, "eTarnoAppDataFolder", eKindDomainBase, "Tarno Audio"},
    {eSharedUserDataFolder, "eSharedUserDataFolder", eKindShared, nullptr},
    {eTarnoSharedUserDataFolder, "eTarnoSharedUserDataFolder", eKindShared, "Tarno Audio"},
    {eTarnoSiftPaneFolder, "eTarnoSiftPaneFolder", eKindDomainBase, "Tarno Audio/SiftPane"},
    {eTarnoPreferencesFolder2, "eTarnoPreferencesFolder2", eKindDomainBase, "Tarno Audio/Preferences"},
    {eTarnoHingeConfigFolder, "eTarnoHingeConfigFolder", eKindDomainBase, "Tarno Audio/Tarno Local Server"},
    {eTarnoUserLogsFolder, "eTarnoUserLogsFolder", eKindDomainBase, "Tarno Audio/Logs"},
    {eTarnoBoostSharedMemoryDir, "eTarnoBoostSharedMemoryDir", eKindDomainBase, "Tarno Audio/boost_tarno_interprocess"},
    {eAutoLaunchOnStartUpFolder, "eAutoLaunchOnStartUpFolder", eKindStartup, nullptr},
};
// Upper bound for indexing the table: 22 rows, so 0 to 21 are accepted and
// eAutoLaunchOnStartUpFolder (21) is the last.
const int kFolderCount = static_cast<int>(sizeof(kFolders) / sizeof(kFolders[0]));

struct SDomainRow
{
    ZEFoldersDomain m_Domain;
    const char* m_Name;
};
const SDomainRow kDomains[] = {
    {eSystemDomain, "eSystemDomain"},
    {eLocalDomain, "eLocalDomain"},
    {eUserDomain, "eUserDomain"},
    {eUserLocalDomain, "eUserLocalDomain"},
};

// The folders of our installation, plug-ins and product modules that installers and plug-ins name.
const char* const kIndicators[16] = {
    "TarnoInstallationFolder",   "TarnoCommonFilesFolder",     "TarnoPluginsFolder",        "TarnoPluginsFolder_x64",
    "TarnoSharedPluginsFolder",  "TarnoModulesFolder",         "TarnoModulesFolder_x64",    "TarnoAdditionalDLLsFolder",
    "TarnoProductModulesFolder", "TarnoMixerModulesFolder",    "TarnoSurfaceDriversFolder", "TarnoOverviewFolder",
    "TarnoResourcesFolder",      "TarnoSharedResourcesFolder", "TarnoFirmwareFolder",       "TarnoDocumentationFolder",
};

bool KnownFolder(EKnownFolder folder, bool create, std::string& out)
{
    return tqSystem::GetKnownFolder(folder, create, out);
}

// The domain's application-data base, made when missing.
bool DomainBase(ZEFoldersDomain domain, std::string& out)
{
    switch (domain)
    {
    case eLocalDomain:
        return KnownFolder(EKnownFolder::eCommonAppData, true, out);
    case eUserDomain:
        return KnownFolder(EKnownFolder::eRoamingAppData, true, out);
    case eUserLocalDomain:
        return KnownFolder(EKnownFolder::eLocalAppData, true, out);
    // eSystemDomain ends here: it has no application-data base, so asking for ePreferencesFolder
    // in it gives eFMNoSuchSystemFolder.
    default:
        return false;
    }
}

// Finds only the base and leaves m_SubFolder to the caller. The domain matters for the desktop and
// domain-base kinds alone; the other kinds ignore it. False means that the combination has no
// folder.
bool FolderBase(ZEFoldersDomain domain, const SFolderRow& row, std::string& out)
{
    switch (row.m_Kind)
    {
    case eKindSystem:
        return KnownFolder(EKnownFolder::eSystem, false, out);
    case eKindDesktop:
        if (domain == eLocalDomain)
            return KnownFolder(EKnownFolder::eCommonDesktop, false, out);
        if (domain == eUserDomain)
            return KnownFolder(EKnownFolder::eUserDesktop, false, out);
        // eSystemDomain and eUserLocalDomain have no desktop; the user's desktop is reached
        // through eUserDomain only.
        return false;
    case eKindDomainBase:
        return DomainBase(domain, out);
    case eKindTemporary:
        return KnownFolder(EKnownFolder::eTemporary, false, out);
    case eKindNone:
        return false;
    case eKindCurrent:
        return tqSystem::GetCurrentFolder(out);
    case eKindRoot:
        return KnownFolder(EKnownFolder::eSystemDrive, false, out);
    // Reached when CreateSystemFolderPathRef did not already answer with the public folder.
    case eKindShared:
        return KnownFolder(EKnownFolder::eRoamingAppData, true, out);
    case eKindStartup:
        return KnownFolder(EKnownFolder::eStartup, true, out);
    }
    // Each kind returns inside the switch, so only a value outside the enumeration gets here. With
    // no default label, a compiler can warn about a kind added without a case.
    return false;
}

}  // namespace

// Tries two special cases first, then the table: the row gives the kind, FolderBase the base text,
// and m_SubFolder is appended last. For eUserLocalDomain with eTarnoUserLogsFolder, row 19 gives
// the local application-data folder, extended by "Tarno Audio/Logs". On success the caller owns
// out and releases it with DisposePathRef.
int CreateSystemFolderPathRef(ZEFoldersDomain domain, ZESystemFolders folder, ZTPathType*& out)
{
    // Done before anything can throw, so the handler below never disposes of a stale pointer of
    // the caller's. A reference that out held on entry is not released.
    out = nullptr;
    try
    {
        if (Utils::IsVistaOrAbove())
        {
            std::string text;
            // KnownFolder is asked only for the two shared folders. If it fails, control falls
            // through to the table, whose eKindShared rows use the roaming base.
            if ((folder == eSharedUserDataFolder || folder == eTarnoSharedUserDataFolder) &&
                KnownFolder(EKnownFolder::ePublic, false, text))
            {
                // This path bypasses the table, so the text has to stay in step with the
                // sub-folder in the eTarnoSharedUserDataFolder row.
                if (folder == eTarnoSharedUserDataFolder)
                    text += "/Tarno Audio";
                return CreatePathRefFromString(text.c_str(), out, true);
            }
            // For the current user the root is the profile folder; other domains, or an unknown
            // profile, get the system drive from the table.
            if (folder == eRootFolder && domain == eUserDomain && KnownFolder(EKnownFolder::eProfile, false, text))
                return CreatePathRefFromString(text.c_str(), out, true);
        }
        // The enumeration can carry any int, so the value is checked before it becomes an index.
        if (folder < 0 || folder >= kFolderCount)
            return eFMNoSuchSystemFolder;
        const SFolderRow& row = kFolders[folder];
        std::string base;
        // An empty base counts as no folder; passed on, it would come back as eFMPathTooShort
        // instead.
        if (!FolderBase(domain, row, base) || base.empty())
            return eFMNoSuchSystemFolder;
        const int err = CreatePathRefFromString(base.c_str(), out, true);
        if (err != eNoErr || !row.m_SubFolder)
            return err;
        // Passing out as both base and result extends the reference in place, so there is no
        // second one to release.
        return CreatePathRef(out, row.m_SubFolder, out);
    }
    catch (const std::bad_alloc&)
    {
        // The exception may come after the base reference was made, for instance while the
        // sub-folder is appended; without this the reference would leak behind the error code.
        DisposePathRef(out);
        return eMemNewFailed;
    }
}

// Searches by value, so the order of kDomains does not matter here. The result is a string literal
// that callers must not free.
const char* ZEFoldersDomainName(ZEFoldersDomain domain)
{
    for (const SDomainRow& row : kDomains)
        if (row.m_Domain == domain)
            return row.m_Name;
    return "Unknown Folder Domain";
}

const char* ZESystemFoldersName(ZESystemFolders folder)
{
    // The same bounds as in CreateSystemFolderPathRef, since this too indexes the table directly.
    if (folder < 0 || folder >= kFolderCount)
        return "Unknown System Folder";
    return kFolders[folder].m_Name;
}

bool IsValidIndicator(const char* name)
{
    if (!name)
        return false;
    // The match is whole and case-sensitive. Cutting cannot create a false match, as the
    // indicators are all far shorter than 63 bytes.
    const ZCFixedString<63> cut(name);
    for (const char* indicator : kIndicators)
        if (std::strcmp(cut.c_str(), indicator) == 0)
            return true;
    return false;
}

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
