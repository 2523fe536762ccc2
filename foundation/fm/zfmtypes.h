// The opaque references and the enumerations shared by the file layer: path, open-file and native
// module references, open and create modes, cursor modes, folder domains and system folders.
#pragma once

namespace tqTarnoV12_3_0_112 {

// A complete path in normal form; made only by the FM functions, released with FM::DisposePathRef.
struct ZTPathType;
// An open file: the system's handle carried in the pointer's bits; FM::GetInvalidOpenFileRef() is
// the all-ones value.
struct ZTOpenFileType;
// A loaded native module (the handle the module loader returns).
struct ZTNativeDLLRefType;

namespace FM {

using ::tqTarnoV12_3_0_112::ZTOpenFileType;
using ::tqTarnoV12_3_0_112::ZTPathType;

// Access of an opened file.
enum ZEPermitions : int
{
    eReadPerm = 0,       // read access
    eWritePerm = 1,      // write access; the cursor starts at the end of the file
    eReadWritePerm = 2,  // read and write access
};

// How a file is created.
enum ZECreateFlags : int
{
    eOpenOrCreate = 0,  // open the file, creating it when missing
    eCreateNew = 1,     // create a new file; fail when it exists
    eCreateAlways = 2,  // create the file, emptying it when it exists
};

// Where a cursor offset counts from.
enum ZEPositionMode : int
{
    eFromBeginning = 0,
    eFromCurrent = 1,
    eFromEnd = 2,
};

// Whose folders a system-folder look-up asks for.
enum ZEFoldersDomain : int
{
    eSystemDomain = 0,     // the system
    eLocalDomain = 1,      // all users of the machine
    eUserDomain = 2,       // the current user, roaming
    eUserLocalDomain = 3,  // the current user, this machine only
};

// The system folders; see FM::CreateSystemFolderPathRef for where each one lies.
enum ZESystemFolders : int
{
    eSystemFolder = 0,
    eDesktopFolder = 1,
    ePreferencesFolder = 2,
    eTarnoPreferencesFolder = 3,
    eTemporaryFolder = 4,
    eTrashFolder = 5,
    eCurrentFolder = 6,
    eRootFolder = 7,
    eLibrariesFolder = 8,
    eAudioComponentsFolder = 9,
    eCacheFolder = 10,
    eTarnoCacheFolder = 11,
    eAppDataFolder = 12,
    eTarnoAppDataFolder = 13,
    eSharedUserDataFolder = 14,
    eTarnoSharedUserDataFolder = 15,
    eTarnoSiftPaneFolder = 16,
    eTarnoPreferencesFolder2 = 17,
    eTarnoHingeConfigFolder = 18,
    eTarnoUserLogsFolder = 19,
    eTarnoBoostSharedMemoryDir = 20,
    eAutoLaunchOnStartUpFolder = 21,
};

}  // namespace FM

namespace Utils {
using ::tqTarnoV12_3_0_112::ZTNativeDLLRefType;
}  // namespace Utils

}  // namespace tqTarnoV12_3_0_112
