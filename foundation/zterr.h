// Error codes of the library and the application: 0 is success, a negative value names the area
// and kind of failure. Also the base class of library objects that can be in an invalid state.
#pragma once

// The outcome of every fallible operation. Values outside the named list are legal and in use
// (for example -2012..-2014 from system errors, application codes such as -16003); they are unnamed.
typedef int ZTErr;

// The named codes. Each run of an area counts down one value at a time.
enum ZEErrCode : int
{
    // success
    eNoErr = 0,  // the operation succeeded

    // general
    eGenericErr = -1,                    // a failure with no more specific code (also every unmapped system error)
    eUserCanceled = -2,                  // the user cancelled the operation (a dialog, a prompt)
    eUnknownErr = -3,                    // a failure whose cause could not be determined
    eExceptionErr = -4,                  // an exception was caught inside the function and turned into a code
    eEndianError = -5,                   // data of the wrong byte order was met
    eThreadSafeError = -6,               // the call was made from a thread that must not make it
    eSomeThingNotInitailzed = -7,        // a facility the call needs has not been initialised yet
    eWrongObjectState = -8,              // the object is not in a state that allows the call
    eUninitalized = -9,                  // the object itself was never initialised
    eDeprecated = -10,                   // the call is no longer supported
    eCommandLineParameter = -11,         // a command-line option is missing or malformed
    eNotANumber = -12,                   // a text that should hold a number holds none
    eNotJustANumber = -13,               // a text holds a number followed by other characters
    eNegativeNumber = -14,               // a number that must not be negative is
    eTimeOut = -15,                      // a wait ended because its time ran out
    eCoreAudioFailed = -16,              // the host audio layer refused a request
    eSomeThingInitailzedTwice = -17,     // a one-time initialisation was asked for a second time
    eGenerateHelpInfo = -18,             // the command line asked for help; the caller prints usage and stops
    eOutOfRangeNumber = -19,             // a number lies outside its allowed range
    eMacOnlyCode = -20,                  // the operation exists only on the other desktop platform
    eWinOnlyCode = -21,                  // the operation exists only on the Windows platform
    eAppLaunchFailed = -22,              // another program could not be started
    eAppTerminateFailed = -23,           // another program could not be stopped
    eAppReturnedError = -24,             // another program ran but reported failure
    eNotImplemented = -25,               // the operation is declared but not provided
    eNotEmpty = -26,                     // a container that must be empty is not
    eSessionTemplatesNotFound = -27,     // the session-template folder or its templates are missing
    eFailedToLockAlg = -28,              // the processing algorithm could not be locked for the change
    eValueNotFound = -29,                // a looked-up value does not exist
    eValueWrongSize = -30,               // a value exists but has another size than asked for
    eOperatingSystemNotSupported = -31,  // the running operating system version is not supported

    // files
    eFMNoSuchVolume = -1001,               // the path names a volume that does not exist
    eFMFileNotFound = -1002,               // the file, folder or module does not exist
    eFMFileAllreadyExists = -1003,         // a create that must not replace found the item already there
    eFMAllreadyOpenWithWritePerm = -1004,  // the file is already open for writing
    eFMEndOfFile = -1005,                  // a read reached the end of the file
    eFMPermissionErr = -1006,              // the system refused access to the item
    eFMBusyErr = -1007,                    // the item is in use by another process or handle
    eFMOpenFailed = -1008,                 // a file could not be opened for another reason
    eFMTranslateFileNameFailed = -1009,    // a path text could not be converted to the system's form
    eFMZTPathRefCreationFailed = -1010,    // an opaque path reference could not be made
    eFMReadFailed = -1011,                 // a read from an open file failed
    eFMIllegalPathRef = -1012,             // a path reference is null or invalid
    eFMFileNotOpened = -1013,              // the file object was used before it was opened
    eFMFileSizeTooBig = -1014,             // the file is larger than the operation can handle
    eFMNoSuchDomain = -1015,               // an unknown folder domain was asked for
    eFMNoSuchSystemFolder = -1016,         // an unknown system folder was asked for
    eFMWrongParameters = -1017,            // the arguments of a file operation are inconsistent
    eFMIsNotAFolder = -1018,               // a folder was expected but the item is not one
    eFMIsAFolder = -1019,                  // a file was expected but the item is a folder
    eFMIsNotAFile = -1020,                 // a file was expected but the item is not a regular file
    eFMIsAFile = -1021,                    // a folder was expected but the item is a file
    eFMDeleteFailed = -1022,               // the item could not be deleted
    eFMCreateFailed = -1023,               // the item could not be created
    eFMPathTooLong = -1024,                // the path exceeds the allowed length
    eFMIOError = -1025,                    // the device reported an input/output error
    eFMIllegalOpenFileRef = -1026,         // an open-file reference is null or invalid
    eFMDiskFull = -1027,                   // a write ran out of space on the volume
    eFMFileNotEmpty = -1028,               // a folder to be removed still holds items
    eFMEndOfFolder = -1029,                // a folder iteration has no more entries
    eFMSamePath = -1030,                   // source and destination of a copy or move are the same
    eFMPathTooShort = -1031,               // the path has fewer components than the operation needs
    eFMIncompletePath = -1032,             // the path lacks a root or a needed part
    eFMIsNoAFileSystemLink = -1033,        // a link was expected but the item is not one
    eFMSymlinkBroken = -1034,              // a link points at an item that does not exist
    eFMMoveFailed = -1035,                 // the item could not be moved or renamed
    eFMWriteFailed = -1036,                // a write to an open file failed
    eFMTooManyOpenFiles = -1037,           // the process or system limit of open files was reached
    eFMTooManySymlinks = -1038,            // resolving the path met too many links (a loop)

    // system
    eGenericSystemError = -2000,        // a system call failed with no more specific code
    eSysNoEnvironmentVariable = -2001,  // an environment variable the call needs is not set
    eDLLLoadingFailed = -2002,          // a module was found but could not be loaded
    eFuncPointerNotFound = -2003,       // a loaded module lacks the asked-for entry point
    eDLLNotFound = -2004,               // a module could not be found
    eBundleExecutableNotFound = -2007,  // a bundle has no executable for this platform

    // resources
    eRMResNotFound = -3000,                // no resource has the asked-for key
    eRMResExists = -3001,                  // a resource with the key already exists
    eRMContainerNotFound = -3002,          // no resource container has the asked-for name or id
    eRMResRefNotFound = -3003,             // a resource reference is not known to the manager
    eRMInvalidResRef = -3004,              // a resource reference is null or invalid
    eRMInvalidResContainer = -3005,        // a resource container reference is null or invalid
    eRMInvalidNativeResContainer = -3006,  // the native module behind a container is invalid
    eRMAttachResContainerFailed = -3007,   // a container could not be attached to the manager
    eRMInvalidResID = -3008,               // a resource id is malformed
    eRMResUpdateFailed = -3009,            // a resource could not be written back

    // graphics
    eGMIsNotInitailzed = -3500,         // the graphics layer is not initialised
    eGMInvalidImage = -3501,            // an image is empty or malformed
    eGMGenericErr = -3502,              // a graphics failure with no more specific code
    eGMNoCurrentContext = -3503,        // no drawing context is current
    eGUISkinNotFound = -3504,           // the user-interface skin is missing
    eGMNoVertices = -3505,              // a drawing call was given no vertices
    eGMNoColors = -3506,                // a drawing call was given no colours
    eGMIncompatibleOGLVersion = -3508,  // the graphics driver's version is too old
    eGMNoDeviceContext = -3509,         // no device context could be obtained for a window
    eGMNoPixelFormat = -3510,           // no suitable pixel format exists
    eGMNoOGLContext = -3511,            // the accelerated drawing context could not be made
    eGMNoOGLContextSharing = -3512,     // two drawing contexts could not share resources
    eGMUnsupportedImageFormat = -3513,  // the image format is not supported
    eGMUninitializedContext = -3514,    // a drawing context was used before it was set up
    eControlOutOfRange = -3515,         // a control index lies outside its range
    eGMUninitializedFont = -3516,       // a font was used before it was set up
    eGMInvalidFontDrawMethod = -3517,   // an unknown text drawing method was asked for
    eGMUnreleasedTextures = -3518,      // textures were still held when the context ended
    eGMWrongThread = -3519,             // a graphics call came from a thread that does not own the context

    // memory
    eMemNewFailed = -4001,          // an allocation failed (also Windows "out of memory", 14)
    eMemNewTPtrFailed = -4002,      // allocating a typed heap pointer failed
    eMemNullPointer = -4003,        // a pointer that must not be null is
    eMemObjNotInitialized = -4004,  // a memory object was used before it got a buffer
    eMemBuffTooShort = -4005,       // a buffer is smaller than the data to hold
    eInstanciationFailed = -4006,   // an object could not be constructed
    eMemAddressSpaceError = -4007,  // an address range could not be reserved or mapped
    eMemBadPointer = -4008,         // a pointer does not point at a valid block
    eMemOutOfMemory = -4009,        // the system is out of memory (Windows "not enough memory", 8)

    // XML
    eXMLParserFailed = -6001,         // the XML text could not be parsed
    eXMLTreeNotValid = -6002,         // the element tree is malformed
    eXMLTreeEmpty = -6003,            // the document holds no root element
    eXMLElementMissing = -6004,       // an expected child element is absent
    eXMLElementUninitalized = -6005,  // an element was used before it was set up
    eXMLElementIncomplete = -6006,    // an element lacks required content
    eXMLAttribMissing = -6007,        // an expected attribute is absent

    // presets
    ePresetFileProblem = -7860,         // a preset file could not be read or written
    eInvalidFileFormatProblem = -7861,  // a preset file is not in a known format
    ePresetLockedProblem = -7862,       // the preset is locked against change
    ePresetInfoNotFound = -7863,        // the preset's descriptive information is missing

    // plug-in data
    eDuplicatePluginSpecificTag = -7959,      // a plug-in data tag was given twice
    ePluginSpecifcNotExisting = -7960,        // the plug-in data asked for does not exist
    eBuffSizeToSmall = -7961,                 // the caller's buffer is too small for the plug-in data
    eCreatingPopupWhereAnItemExists = -7962,  // a popup was to be made where an item already is
    eDeletePluginSpecifcFailed = -7963,       // plug-in data could not be removed
    eFactoryPresetNumOutOfRange = -7964,      // a factory preset index lies outside the list
    eNoFactoryPresets = -7965,                // the plug-in has no factory presets
    eLoadPresetToPlugin_vec_empty = -7966,    // a preset load was given no data
    eFactoryPresetNotFound = -7967,           // the named factory preset does not exist
    eCantCreateUserPrefFile = -7968,          // the user preference file could not be created
    eDataFormatNotSupported = -7969,          // plug-in data is in an unsupported format
    eCantLoadProcessFunction = -7970,         // the plug-in's processing entry could not be found
    eIllegalChunkIndex = -7971,               // a data chunk index lies outside the chunk list
    eIllegalChunkID = -7972,                  // a data chunk has an unknown id
    eIllegalChunkVersion = -7973,             // a data chunk has an unsupported version

    // plug-ins
    eNotAPluginFile = -8001,              // the file is not a plug-in
    eFaildToLoadPluginDLL = -8002,        // the plug-in's module could not be loaded
    eNoPluginManager = -8003,             // no plug-in manager is running
    eGetAvailablePluginsFailed = -8004,   // the list of available plug-ins could not be read
    eNoPluginsAvailable = -8005,          // no plug-ins are installed
    ePluginSubComponentNotFound = -8006,  // the plug-in lacks the asked-for sub-component
    ePluginOpenFailed = -8007,            // the plug-in refused to open
    eSubComponentRejected = -8009,        // the host rejected a plug-in sub-component
    eIncompatibleNumOfIOs = -8010,        // the plug-in's input/output count does not fit the slot
    eStemProblem = -8011,                 // the plug-in's channel layout does not fit the slot
    eComponentTypeNotSupported = -8012,   // the plug-in's component type is not supported
    ePluginNotLoaded = -8013,             // the plug-in was used before it was loaded
    ePluginInstanceNotCreate = -8014,     // a plug-in instance could not be created
    ePluginAlgNotCreate = -8015,          // the plug-in's processing part could not be created
    ePluginGUINotCreate = -8016,          // the plug-in's view could not be created

    // network shell
    eNetShellInitFailed = -9001,  // the network shell could not start

    // communication
    eCommEndOfRecievedMessage = -11001,  // a received message ended before its expected length
    eCommSocketDisconnected = -11002,    // the peer closed the connection

    // window messages
    eWMEventNotHandled = -12001,  // no handler took the window event

    // job server
    eNotJobServerThread = -23001,  // the call must be made on the job server's thread
    eNotJobServerTrack = -23002,   // the track is not served by the job server
    eNotMixerSerialJob = -23003,   // the job is not a serial mixer job
    eActiveJobIsNull = -23004,     // no job is active
    eInvalidJobContext = -23005,   // the job context is invalid
    ePauseContextFailed = -23006,  // the job context could not be paused

    // keyed values
    eKeyNotFound = -25001,     // no value is stored under the key
    eWrongValueType = -25002,  // the value under the key has another type than asked for
};

// The name of a named code exactly as spelled above, or "Unnamed error". Static text; never fails.
const char* ZTErrName(int code);

// Maps a Windows error number to a code: 0 -> 0; 2, 3, 126 -> eFMFileNotFound; 6 -> -2013;
// 8 -> eMemOutOfMemory; 14 -> eMemNewFailed; 32 -> -2014; 183 -> eFMFileAllreadyExists;
// 193 -> -2012; anything else -> eGenericErr (callers who need the number must keep it).
int ConvertErrorWIN(unsigned long winError);

// The Windows error number that corresponds to a C library errno value, so system failures on this
// platform travel the same road as on Windows. Unlisted errno values give 31 (a device failure),
// which ConvertErrorWIN turns into eGenericErr.
unsigned long WinErrorFromErrno(int err);

// ConvertErrorWIN(WinErrorFromErrno(err)); 0 for errno 0.
int ConvertErrorErrno(int err);

// Base of every library object that can be invalid: it keeps the last error, and a derived class
// adds its own test through IsValidSelf().
class ZUValidatable
{
public:
    explicit ZUValidatable(int error = 0) : m_Error(error) {}
    ZUValidatable(const ZUValidatable& other) : m_Error(other.m_Error) {}
    ZUValidatable& operator=(const ZUValidatable& other)
    {
        m_Error = other.m_Error;
        return *this;
    }
    virtual ~ZUValidatable();

    // Valid when the derived test passes and no error is recorded.
    bool IsValid() const;
    // Stores the error as it stood before IsValidSelf() ran, then answers as IsValid().
    bool IsValid(int& error) const;

    int GetError() const { return m_Error; }
    // const: objects record failures of their const operations too.
    void SetError(int error) const { m_Error = error; }
    const char* ErrorName() const;

protected:
    virtual bool IsValidSelf() const;

private:
    mutable int m_Error;
};
