// Error codes: the names of the named codes and the conversion of system error numbers into codes.
#include "zterr.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace {

// One row of the name table that ZTErrName searches. Rows are filled by position, code first and
// name second, so swapping the members breaks every initialiser of the table.
struct NamedCode
{
    // The search key. Its values must keep falling from row to row: a row put in out of order can
    // make the binary search miss it or its neighbours, and those codes would then come back as
    // "Unnamed error".
    int code;
    // Points at a string literal, so ZTErrName can hand it out directly: it stays valid for the
    // whole run and nobody frees it.
    const char* name;
};

// Every named code, in the order of the enumeration (decreasing value), so a look-up is a binary search.
const NamedCode kNamedCodes[] = {
    {eNoErr, "eNoErr"},
    {eGenericErr, "eGenericErr"},
    {eUserCanceled, "eUserCanceled"},
    {eUnknownErr, "eUnknownErr"},
    {eExceptionErr, "eExceptionErr"},
    {eEndianError, "eEndianError"},
    {eThreadSafeError, "eThreadSafeError"},
    {eSomeThingNotInitailzed, "eSomeThingNotInitailzed"},
    {eWrongObjectState, "eWrongObjectState"},
    {eUninitalized, "eUninitalized"},
    {eDeprecated, "eDeprecated"},
    {eCommandLineParameter, "eCommandLineParameter"},
    {eNotANumber, "eNotANumber"},
    {eNotJustANumber, "eNotJustANumber"},
    {eNegativeNumber, "eNegativeNumber"},
    {eTimeOut, "eTimeOut"},
    {eCoreAudioFailed, "eCoreAudioFailed"},
    {eSomeThingInitailzedTwice, "eSomeThingInitailzedTwice"},
    {eGenerateHelpInfo, "eGenerateHelpInfo"},
    {eOutOfRangeNumber, "eOutOfRangeNumber"},
    {eMacOnlyCode, "eMacOnlyCode"},
    {eWinOnlyCode, "eWinOnlyCode"},
    {eAppLaunchFailed, "eAppLaunchFailed"},
    {eAppTerminateFailed, "eAppTerminateFailed"},
    {eAppReturnedError, "eAppReturnedError"},
    {eNotImplemented, "eNotImplemented"},
    {eNotEmpty, "eNotEmpty"},
    {eSessionTemplatesNotFound, "eSessionTemplatesNotFound"},
    {eFailedToLockAlg, "eFailedToLockAlg"},
    {eValueNotFound, "eValueNotFound"},
    {eValueWrongSize, "eValueWrongSize"},
    {eOperatingSystemNotSupported, "eOperatingSystemNotSupported"},
    {eFMNoSuchVolume, "eFMNoSuchVolume"},
    {eFMFileNotFound, "eFMFileNotFound"},
    {eFMFileAllreadyExists, "eFMFileAllreadyExists"},
    {eFMAllreadyOpenWithWritePerm, "eFMAllreadyOpenWithWritePerm"},
    {eFMEndOfFile, "eFMEndOfFile"},
    {eFMPermissionErr, "eFMPermissionErr"},
    {eFMBusyErr, "eFMBusyErr"},
    {eFMOpenFailed, "eFMOpenFailed"},
    {eFMTranslateFileNameFailed, "eFMTranslateFileNameFailed"},
    {eFMZTPathRefCreationFailed, "eFMZTPathRefCreationFailed"},
    {eFMReadFailed, "eFMReadFailed"},
    {eFMIllegalPathRef, "eFMIllegalPathRef"},
    {eFMFileNotOpened, "eFMFileNotOpened"},
    {eFMFileSizeTooBig, "eFMFileSizeTooBig"},
    {eFMNoSuchDomain, "eFMNoSuchDomain"},
    {eFMNoSuchSystemFolder, "eFMNoSuchSystemFolder"},
    {eFMWrongParameters, "eFMWrongParameters"},
    {eFMIsNotAFolder, "eFMIsNotAFolder"},
    {eFMIsAFolder, "eFMIsAFolder"},
    {eFMIsNotAFile, "eFMIsNotAFile"},
    {eFMIsAFile, "eFMIsAFile"},
    {eFMDeleteFailed, "eFMDeleteFailed"},
    {eFMCreateFailed, "eFMCreateFailed"},
    {eFMPathTooLong, "eFMPathTooLong"},
    {eFMIOError, "eFMIOError"},
    {eFMIllegalOpenFileRef, "eFMIllegalOpenFileRef"},
    {eFMDiskFull, "eFMDiskFull"},
    {eFMFileNotEmpty, "eFMFileNotEmpty"},
    {eFMEndOfFolder, "eFMEndOfFolder"},
    {eFMSamePath, "eFMSamePath"},
    {eFMPathTooShort, "eFMPathTooShort"},
    {eFMIncompletePath, "eFMIncompletePath"},
    {eFMIsNoAFileSystemLink, "eFMIsNoAFileSystemLink"},
    {eFMSymlinkBroken, "eFMSymlinkBroken"},
    {eFMMoveFailed, "eFMMoveFailed"},
    {eFMWriteFailed, "eFMWriteFailed"},
    {eFMTooManyOpenFiles, "eFMTooManyOpenFiles"},
    {eFMTooManySymlinks, "eFMTooManySymlinks"},
    {eGenericSystemError, "eGenericSystemError"},
    {eSysNoEnvironmentVariable, "eSysNoEnvironmentVariable"},
    {eDLLLoadingFailed, "eDLLLoadingFailed"},
    {eFuncPointerNotFound, "eFuncPointerNotFound"},
    {eDLLNotFound, "eDLLNotFound"},
    {eBundleExecutableNotFound, "eBundleExecutableNotFound"},
    {eRMResNotFound, "eRMResNotFound"},
    {eRMResExists, "eRMResExists"},
    {eRMContainerNotFound, "eRMContainerNotFound"},
    {eRMResRefNotFound, "eRMResRefNotFound"},
    {eRMInvalidResRef, "eRMInvalidResRef"},
    {eRMInvalidResContainer, "eRMInvalidResContainer"},
    {eRMInvalidNativeResContainer, "eRMInvalidNativeResContainer"},
    {eRMAttachResContainerFailed, "eRMAttachResContainerFailed"},
    {eRMInvalidResID, "eRMInvalidResID"},
    {eRMResUpdateFailed, "eRMResUpdateFailed"},
    {eGMIsNotInitailzed, "eGMIsNotInitailzed"},
    {eGMInvalidImage, "eGMInvalidImage"},
    {eGMGenericErr, "eGMGenericErr"},
    {eGMNoCurrentContext, "eGMNoCurrentContext"},
    {eGUISkinNotFound, "eGUISkinNotFound"},
    {eGMNoVertices, "eGMNoVertices"},
    {eGMNoColors, "eGMNoColors"},
    {eGMIncompatibleOGLVersion, "eGMIncompatibleOGLVersion"},
    {eGMNoDeviceContext, "eGMNoDeviceContext"},
    {eGMNoPixelFormat, "eGMNoPixelFormat"},
    {eGMNoOGLContext, "eGMNoOGLContext"},
    {eGMNoOGLContextSharing, "eGMNoOGLContextSharing"},
    {eGMUnsupportedImageFormat, "eGMUnsupportedImageFormat"},
    {eGMUninitializedContext, "eGMUninitializedContext"},
    {eControlOutOfRange, "eControlOutOfRange"},
    {eGMUninitializedFont, "eGMUninitializedFont"},
    {eGMInvalidFontDrawMethod, "eGMInvalidFontDrawMethod"},
    {eGMUnreleasedTextures, "eGMUnreleasedTextures"},
    {eGMWrongThread, "eGMWrongThread"},
    {eMemNewFailed, "eMemNewFailed"},
    {eMemNewTPtrFailed, "eMemNewTPtrFailed"},
    {eMemNullPointer, "eMemNullPointer"},
    {eMemObjNotInitialized, "eMemObjNotInitialized"},
    {eMemBuffTooShort, "eMemBuffTooShort"},
    {eInstanciationFailed, "eInstanciationFailed"},
    {eMemAddressSpaceError, "eMemAddressSpaceError"},
    {eMemBadPointer, "eMemBadPointer"},
    {eMemOutOfMemory, "eMemOutOfMemory"},
    {eXMLParserFailed, "eXMLParserFailed"},
    {eXMLTreeNotValid, "eXMLTreeNotValid"},
    {eXMLTreeEmpty, "eXMLTreeEmpty"},
    {eXMLElementMissing, "eXMLElementMissing"},
    {eXMLElementUninitalized, "eXMLElementUninitalized"},
    {eXMLElementIncomplete, "eXMLElementIncomplete"},
    {eXMLAttribMissing, "eXMLAttribMissing"},
    {ePresetFileProblem, "ePresetFileProblem"},
    {eInvalidFileFormatProblem, "eInvalidFileFormatProblem"},
    {ePresetLockedProblem, "ePresetLockedProblem"},
    {ePresetInfoNotFound, "ePresetInfoNotFound"},
    {eDuplicatePluginSpecificTag, "eDuplicatePluginSpecificTag"},
    {ePluginSpecifcNotExisting, "ePluginSpecifcNotExisting"},
    {eBuffSizeToSmall, "eBuffSizeToSmall"},
    {eCreatingPopupWhereAnItemExists, "eCreatingPopupWhereAnItemExists"},
    {eDeletePluginSpecifcFailed, "eDeletePluginSpecifcFailed"},
    {eFactoryPresetNumOutOfRange, "eFactoryPresetNumOutOfRange"},
    {eNoFactoryPresets, "eNoFactoryPresets"},
    {eLoadPresetToPlugin_vec_empty, "eLoadPresetToPlugin_vec_empty"},
    {eFactoryPresetNotFound, "eFactoryPresetNotFound"},
    {eCantCreateUserPrefFile, "eCantCreateUserPrefFile"},
    {eDataFormatNotSupported, "eDataFormatNotSupported"},
    {eCantLoadProcessFunction, "eCantLoadProcessFunction"},
    {eIllegalChunkIndex, "eIllegalChunkIndex"},
    {eIllegalChunkID, "eIllegalChunkID"},
    {eIllegalChunkVersion, "eIllegalChunkVersion"},
    {eNotAPluginFile, "eNotAPluginFile"},
    {eFaildToLoadPluginDLL, "eFaildToLoadPluginDLL"},
    {eNoPluginManager, "eNoPluginManager"},
    {eGetAvailablePluginsFailed, "eGetAvailablePluginsFailed"},
    {eNoPluginsAvailable, "eNoPluginsAvailable"},
    {ePluginSubComponentNotFound, "ePluginSubComponentNotFound"},
    {ePluginOpenFailed, "ePluginOpenFailed"},
    {eSubComponentRejected, "eSubComponentRejected"},
    {eIncompatibleNumOfIOs, "eIncompatibleNumOfIOs"},
    {eStemProblem, "eStemProblem"},
    {eComponentTypeNotSupported, "eComponentTypeNotSupported"},
    {ePluginNotLoaded, "ePluginNotLoaded"},
    {ePluginInstanceNotCreate, "ePluginInstanceNotCreate"},
    {ePluginAlgNotCreate, "ePluginAlgNotCreate"},
    {ePluginGUINotCreate, "ePluginGUINotCreate"},
    {eNetShellInitFailed, "eNetShellInitFailed"},
    {eCommEndOfRecievedMessage, "eCommEndOfRecievedMessage"},
    {eCommSocketDisconnected, "eCommSocketDisconnected"},
    {eWMEventNotHandled, "eWMEventNotHandled"},
    {eNotJobServerThread, "eNotJobServerThread"},
    {eNotJobServerTrack, "eNotJobServerTrack"},
    {eNotMixerSerialJob, "eNotMixerSerialJob"},
    {eActiveJobIsNull, "eActiveJobIsNull"},
    {eInvalidJobContext, "eInvalidJobContext"},
    {ePauseContextFailed, "ePauseContextFailed"},
    {eKeyNotFound, "eKeyNotFound"},
    {eWrongValueType, "eWrongValueType"},
};

// Windows error numbers used below.
enum : unsigned long
{
    kWinSuccess = 0,
    // 2, 3 and 126 all become eFMFileNotFound, so after the conversion a missing file, a missing
    // folder and a missing module can't be told apart.
    kWinFileNotFound = 2,
    kWinPathNotFound = 3,
    // Reported for both EMFILE and ENFILE. It has no row in kWinToErr, so ConvertErrorWIN answers
    // eGenericErr for it.
    kWinTooManyOpenFiles = 4,
    kWinAccessDenied = 5,
    kWinInvalidHandle = 6,
    // ENOMEM takes this number and so ends as eMemOutOfMemory. No errno row yields 14, so
    // eMemNewFailed comes only from a Windows number passed to ConvertErrorWIN directly.
    kWinNotEnoughMemory = 8,
    kWinOutOfMemory = 14,
    kWinNotSameDevice = 17,
    kWinWriteProtect = 19,
    // The fallback of WinErrorFromErrno. It must stay without a row of its own in kWinToErr for
    // unlisted errno values to end as eGenericErr.
    kWinGenFailure = 31,
    kWinSharingViolation = 32,
    kWinInvalidParameter = 87,
    kWinDiskFull = 112,
    kWinModNotFound = 126,
    // Kept apart from 183: ENOTEMPTY gives 145 and then eGenericErr, while EEXIST gives 183 and
    // then eFMFileAllreadyExists.
    kWinDirNotEmpty = 145,
    kWinAlreadyExists = 183,
    kWinBadExeFormat = 193,
    kWinFilenameExceedRange = 206,
    kWinFileTooLarge = 223,
    kWinIoDevice = 1117,
    kWinCantResolveFilename = 1921,
};

// One row of the second conversion step, from Windows number to library code. The table is scanned
// from the top, so its rows need no order, but of two rows with the same number only the first
// would count.
struct WinToErr
{
    unsigned long winError;
    // Either a named code or a bare value such as -2013, for which ZTErrName has only "Unnamed
    // error".
    int code;
};

// The system failures the library tells apart; every other one is a generic failure.
const WinToErr kWinToErr[] = {
    {kWinSuccess, eNoErr},
    {kWinFileNotFound, eFMFileNotFound},
    {kWinPathNotFound, eFMFileNotFound},
    {kWinModNotFound, eFMFileNotFound},
    {kWinInvalidHandle, -2013},
    {kWinNotEnoughMemory, eMemOutOfMemory},
    {kWinOutOfMemory, eMemNewFailed},
    {kWinSharingViolation, -2014},
    {kWinAlreadyExists, eFMFileAllreadyExists},
    {kWinBadExeFormat, -2012},
};

// One row of the first conversion step, from errno to Windows number. Several errno values may
// share one number (EACCES, EPERM and EISDIR all give 5), so the table can't be read backwards to
// recover the errno.
struct ErrnoToWin
{
    int err;
    unsigned long winError;
};

// The Windows number that the same failure of the same call reports on Windows.
const ErrnoToWin kErrnoToWin[] = {
    {0, kWinSuccess},
    {ENOENT, kWinFileNotFound},
    {ENOTDIR, kWinPathNotFound},
    {EMFILE, kWinTooManyOpenFiles},
    {ENFILE, kWinTooManyOpenFiles},
    {EACCES, kWinAccessDenied},
    {EPERM, kWinAccessDenied},
    {EISDIR, kWinAccessDenied},
    {EBADF, kWinInvalidHandle},
    {ENOMEM, kWinNotEnoughMemory},
    {EXDEV, kWinNotSameDevice},
    {EROFS, kWinWriteProtect},
    {EBUSY, kWinSharingViolation},
    {ETXTBSY, kWinSharingViolation},
    {EINVAL, kWinInvalidParameter},
    {ENOSPC, kWinDiskFull},
    {ENOTEMPTY, kWinDirNotEmpty},
    {EEXIST, kWinAlreadyExists},
    {ENOEXEC, kWinBadExeFormat},
    {ELIBBAD, kWinBadExeFormat},
    {ENAMETOOLONG, kWinFilenameExceedRange},
    {EFBIG, kWinFileTooLarge},
    {EIO, kWinIoDevice},
    {ELOOP, kWinCantResolveFilename},
};

}  // namespace

// Binary search over kNamedCodes, followed by an exact comparison because codes without a name are
// legal input. It allocates nothing and changes no state.
const char* ZTErrName(int code)
{
    const NamedCode* first = std::begin(kNamedCodes);
    const NamedCode* last = std::end(kNamedCodes);
    // The table falls in value, so the comparison is "greater than" and the search stops at the
    // first row whose code is not above the one sought. For -2005 it passes eDLLNotFound (-2004)
    // and stops at eBundleExecutableNotFound (-2007).
    const NamedCode* it = std::lower_bound(first, last, code, [](const NamedCode& e, int c) { return e.code > c; });
    // The end test has to come first: a code below the last row, such as -30000, leaves the
    // iterator past the table. The equality test turns away gaps such as -2005 and positive
    // values, which stop at the eNoErr row.
    return (it != last && it->code == code) ? it->name : "Unnamed error";
}

// Scans kWinToErr for an exact match. The result doesn't keep the Windows number: 5 and 112 both
// come back as eGenericErr.
int ConvertErrorWIN(unsigned long winError)
{
    for (const WinToErr& e : kWinToErr)
        if (e.winError == winError)
            return e.code;
    return eGenericErr;
}

// Scans kErrnoToWin for an exact match. The errno is a parameter and the global is not read here,
// so a caller has to pick it up before another library call can overwrite it.
unsigned long WinErrorFromErrno(int err)
{
    for (const ErrnoToWin& e : kErrnoToWin)
        if (e.err == err)
            return e.winError;
    // Not 0, so an unknown errno is never taken for success.
    return kWinGenFailure;
}

// Chains the two tables: ENOENT gives 2 and then eFMFileNotFound (-1002), EBUSY gives 32 and then
// -2014, and EACCES gives 5, which has no row, and then eGenericErr (-1).
int ConvertErrorErrno(int err)
{
    return ConvertErrorWIN(WinErrorFromErrno(err));
}

// Defined here and not in the header, which gives the class's virtual table one home under the
// common C++ ABI. Being virtual, it lets a derived object be deleted through a base pointer.
ZUValidatable::~ZUValidatable() = default;

bool ZUValidatable::IsValid() const
{
    // The derived test runs first on purpose. SetError is const, so an IsValidSelf override can
    // record an error while it runs, and the second operand then sees it. With the operands
    // swapped, a recorded error would also keep the derived test from running at all.
    return IsValidSelf() && m_Error == eNoErr;
}

bool ZUValidatable::IsValid(int& error) const
{
    // Copied before the derived test runs, so an error recorded by that test shows in GetError()
    // but not here. The call can therefore return false with error set to 0.
    error = m_Error;
    return IsValid();
}

// Names the recorded error only. An object that fails just its derived test, with nothing
// recorded, still gives "eNoErr".
const char* ZUValidatable::ErrorName() const
{
    return ZTErrName(m_Error);
}

// The default for classes without a test of their own: IsValid() then depends on the recorded
// error alone. An override is reached through both forms of IsValid, so it must not call either of
// them, or the calls would never end.
bool ZUValidatable::IsValidSelf() const
{
    return true;
}
