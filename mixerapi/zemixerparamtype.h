// The parameter type ids: group x 1000 + index, one enumerator per parameter. They are wire values
// shared with the engine and never renumbered; ids a group leaves out have no record type.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tqMixerNS {

// Gives the parameters exchanged with the engine their numeric identity and describes the table
// that ties each identity to its record. An id is taken apart by division: 6027 / 1000 is group 6
// and 6027 % 1000 is index 27. zemixerparamtype.cpp expands one macro list twice, first to check
// at compile time that each row's id equals the enumerator here, then to build the rows that
// GetMixerParamTypeRows hands out together with their number. A new parameter therefore needs an
// enumerator, a row in that list and a raised row count in the assertion there.
enum ZEMixerParamType : int32_t
{
    // Lies outside the group scheme: -1 / 1000 truncates to 0 in C++, so code that works out a
    // group must test for this value first or it lands among the scenes. Zero cannot stand for "no
    // type" either, because 0 is ScenesList and a type field cleared to zero names a real
    // parameter.
    eMixerParamType_Unknown = -1,

    // Group 0: scenes.
    eMixerParamType_ScenesList = 0,
    eMixerParamType_SceneRecalledIndex = 1,
    eMixerParamType_SceneCount = 2,
    eMixerParamType_SceneName = 3,
    eMixerParamType_SceneNote = 4,
    eMixerParamType_SceneLockStatus = 5,
    eMixerParamType_SceneScopeCIDs = 6,
    eMixerParamType_SceneScopeAsgs = 7,
    eMixerParamType_SceneScopePars = 8,
    eMixerParamType_SceneDirty = 9,
    eMixerParamType_SceneHot = 10,
    eMixerParamType_SceneOpUndoNum = 11,
    eMixerParamType_SceneRID = 12,

    // Group 1: recall safe.
    eMixerParamType_RecallSafeControlIDs = 1000,
    // From group 1 on, an id is no longer its row's position: thirteen scene rows come first, so
    // id 1001 stands at row 14, counted from 0.
    eMixerParamType_RecallSafeRoutings = 1001,
    eMixerParamType_RecallSafeMixerParams = 1002,

    // Group 2: sessions.
    eMixerParamType_SessionChanged = 2000,
    // Command types use the same number ranges: 2001 is the session name here but SaveSession in
    // ZEMixerCommandType. A bare number means nothing until it is known which of the two enums it
    // belongs to.
    eMixerParamType_SessionName = 2001,
    eMixerParamType_UntitledSessionName = 2002,
    eMixerParamType_SessionFolder = 2003,
    eMixerParamType_SessionNote = 2004,
    // The value has to be written out because 2005 is left out. Counting on from SessionNote would
    // give 2005, and the compile-time check against the table row would fail.
    eMixerParamType_SessionConfig = 2006,
    eMixerParamType_SessionHistoryFolder = 2007,
    eMixerParamType_SessionTemplateFolder = 2008,
    eMixerParamType_SessionTemplateNote = 2009,
    eMixerParamType_SessionTemplateDetails = 2010,
    eMixerParamType_SessionHistoryListChanged = 2011,
    eMixerParamType_SessionHistoryNote = 2012,
    eMixerParamType_SessionHistoryDetails = 2013,
    eMixerParamType_SessionHistoryList = 2014,
    eMixerParamType_AllSessionTemplates = 2015,
    eMixerParamType_SessionSelectedTemplate = 2016,
    eMixerParamType_MatchingSessionTemplates = 2017,
    eMixerParamType_SessionDefaultTemplate = 2018,
    eMixerParamType_SessionDirty = 2019,
    eMixerParamType_SessionVersion = 2020,
    eMixerParamType_SessionFileInfo = 2021,
    eMixerParamType_MixerStateDirtyForMirroring = 2022,

    // Group 3: presets.
    eMixerParamType_PresetsListChanged = 3000,
    eMixerParamType_PresetsFactoryPresetNames = 3001,
    eMixerParamType_PresetsUser = 3002,
    eMixerParamType_PresetsFile = 3003,
    eMixerParamType_PresetsCurrentPresetInfo = 3004,
    eMixerParamType_PresetsName = 3005,
    eMixerParamType_PresetsDirty = 3006,
    eMixerParamType_PresetsCurrentChannelName = 3007,
    eMixerParamType_PresetsFactoryPreset = 3009,

    // Group 4: mixer settings.
    eMixerParamType_MixerSettingMainBusMode = 4001,
    eMixerParamType_MixerSettingDelayGroupScheme = 4002,
    eMixerParamType_MixerSettingUsePluginsDelayComp = 4003,
    eMixerParamType_MixerSettingAutoSave = 4004,
    eMixerParamType_MixerSettingAutoSaveOnSnapShotEdit = 4005,
    eMixerParamType_MixerSettingAutoSaveInterval = 4006,
    eMixerParamType_MixerSettingLaunchFullScreen = 4007,
    eMixerParamType_MixerSettingLaunchSeparate = 4008,
    eMixerParamType_MixerSettingLockOptions = 4009,
    eMixerParamType_MixerSettingRecovery = 4010,
    eMixerParamType_MixerSettingSessionLoadOption = 4011,
    eMixerParamType_MixerSettingMaxCalvermints = 4012,
    eMixerParamType_MixerSettingVerboseLogging = 4013,
    eMixerParamType_MixerSettingSoloMode = 4014,
    eMixerParamType_MixerSettingMuteMode = 4015,
    eMixerParamType_MixerSettingShowMessageInPatchTab = 4017,
    eMixerParamType_MixerSettingCueAlternate = 4018,
    eMixerParamType_MixerSettingTempo = 4019,
    // The name's prefix does not tell the group, only the number does: 4020 / 1000 is 4, so this
    // belongs to the mixer settings although its name lacks MixerSetting.
    eMixerParamType_YJSettingsHistoryFiles = 4020,
    eMixerParamType_DeleteScenesWarning = 4021,
    eMixerParamType_YJSystemMonitorLogs = 4022,
    eMixerParamType_YJApplicationRecovery = 4023,
    eMixerParamType_MixerSettingEnableAutoWizard = 4025,
    eMixerParamType_MixerSettingsLatchModifiers = 4026,
    eMixerParamType_MixerSettingSyncTempo = 4027,
    eMixerParamType_MixerSettingAutoLaunchOnStartUp = 4028,
    eMixerParamType_MixerSettingAutoAssignDaw = 4029,
    eMixerParamType_MixerSettingInpPbSyncToDaw = 4030,

    // Group 5: user-interface settings.
    eMixerParamType_UiSettingMeterBehavior = 5001,
    eMixerParamType_UiSettingMeterScale = 5002,
    eMixerParamType_UiSettingCalibrationValue = 5003,

    // Group 6: system inventory.
    eMixerParamType_SysInvNetworkInterfaces = 6000,
    eMixerParamType_SysInvClockSourceDevice = 6001,
    eMixerParamType_SysInvClockOption = 6002,
    eMixerParamType_SysInvVNSBufferMode = 6003,
    eMixerParamType_SysInvSampleRate = 6004,
    eMixerParamType_SysInvUserSelectedSampleRate = 6005,
    eMixerParamType_SysInvVNSBufferAvailModes = 6007,
    eMixerParamType_SysInvSystemSampleRates = 6008,
    eMixerParamType_SysInvVNDeviceName = 6009,
    eMixerParamType_SysInvSOEMasterSupported = 6010,
    eMixerParamType_SysInvIsVirtualIOBox = 6011,
    eMixerParamType_SysInvAudioParams = 6012,
    eMixerParamType_SysInvLinkSpeed = 6013,
    eMixerParamType_SysInvCPUUsage = 6014,
    eMixerParamType_SysInvIOBankConfig = 6015,
    eMixerParamType_SysInvDriverBufferAvailModes = 6016,
    eMixerParamType_SysInvDriverASIOBufferSizes = 6017,
    eMixerParamType_SysInvFWFolderPath = 6018,
    eMixerParamType_SysInvNewFirmwareVersion = 6019,
    eMixerParamType_SysInvSRMode = 6020,
    eMixerParamType_SysInvAssignToProxy = 6021,
    eMixerParamType_SysInvIOModeChanged = 6022,
    eMixerParamType_SysInvIOMIncompatible = 6023,
    eMixerParamType_SysInvDAWChannelCount = 6024,
    eMixerParamType_SysInvSetMIDIDeviceForDriver = 6025,
    eMixerParamType_SysInvVNSDropCount = 6026,
    eMixerParamType_DevicesPriorityInfo = 6027,
    eMixerParamType_SysInvOfflineDevicesInfo = 6029,
    eMixerParamType_VNTemperature = 6030,
    eMixerParamType_VNAvailableMemory = 6031,
    eMixerParamType_VNRoutingMemory = 6032,
    // The spelling is part of the table: the row's name is pasted onto the prefix to find this
    // enumerator and is also stored as text. Renaming it means changing the row as well, and the
    // text in m_EnumName changes with it.
    eMixerParamType_VNIOStaus = 6033,
    eMixerParamType_SysInvDisplayCtrlPanelSupport = 6035,
    eMixerParamType_SysInvCPUUsageByCore = 6036,
    eMixerParamType_VNAudioStatistics = 6037,
    eMixerParamType_StorageDevicesForReflash = 6038,
    eMixerParamType_PrivateVNNetwork = 6039,
    eMixerParamType_SysInvDAWChannelNames = 6040,
    eMixerParamType_SysInvDriverBufferMode = 6041,
    eMixerParamType_SysInvBlockSize = 6042,
    eMixerParamType_SysInvNativeBufferAvailSizes = 6043,
    eMixerParamType_SysInvAllMemoryAndCPUUsageData = 6044,
    eMixerParamType_RequestedOwnership = 6045,

    // Group 7: application and engine state.
    eMixerParamType_DriverConfig = 7000,
    eMixerParamType_CuesOnOff = 7002,
    eMixerParamType_MixerConfig = 7003,
    eMixerParamType_VeldranetStatus = 7004,
    eMixerParamType_MIDITimeCode = 7005,
    eMixerParamType_MIDITimeCodeSetting = 7006,
    eMixerParamType_MIDIFollowProgramChange = 7007,
    eMixerParamType_DoesPreferencesFileExist = 7008,
    eMixerParamType_AvailableSurfaceTypesInfo = 7009,
    eMixerParamType_CreatedSurfaceTypesInfo = 7010,
    eMixerParamType_IdentifySurface = 7011,
    eMixerParamType_IdentifyDevice = 7012,
    eMixerParamType_PreviewMode = 7013,
    eMixerParamType_DelayOutOfRange = 7014,
    eMixerParamType_DeviceAbsAssignIndex = 7015,
    eMixerParamType_TrackTypeName = 7016,
    eMixerParamType_NumTracksOfType = 7017,
    eMixerParamType_LocalDAWAssignment = 7018,
    eMixerParamType_MainDAWAssignment = 7019,
    eMixerParamType_CalvermintVoices = 7020,
    eMixerParamType_AppView = 7021,
    eMixerParamType_ErrorEvents = 7022,
    // The header value of this parameter is a ZEBroadcastMessageType, which decides how long the
    // top bar shows the message: 5 and 6 wait to be shown once more, while 22 stays until another
    // message replaces it.
    eMixerParamType_BroadcastMessage = 7023,
    eMixerParamType_TrackTypes = 7024,
    eMixerParamType_AssignmentRulesBatch = 7025,
    eMixerParamType_Versions = 7026,
    eMixerParamType_AppType = 7027,
    eMixerParamType_QueryPrivateInterface = 7028,
    eMixerParamType_BroadcastPrivateInterface = 7029,
    eMixerParamType_MixerLockStatus = 7030,
    eMixerParamType_SurfaceStatus = 7031,
    eMixerParamType_ControlsBatch = 7033,
    eMixerParamType_MetersBatch = 7034,
    eMixerParamType_ModifierAlt = 7035,
    eMixerParamType_ModifierPrimary = 7036,
    eMixerParamType_AppName = 7037,
    eMixerParamType_HotPluginsList = 7038,
    eMixerParamType_supportHotPlugin = 7039,
    eMixerParamType_SurfaceData = 7040,
    eMixerParamType_OnScreen_Keyboard = 7041,
    eMixerParamType_EnableNetworkScan = 7042,
    eMixerParamType_DoByGroup = 7043,
    eMixerParamType_OffLoadPipe = 7044,
    // The next free id of this group is 7046. Its row would go between this one and List, moving
    // the rows of groups 8 and 9 down by one while their ids stay the same, so a row position must
    // not be kept in place of an id.
    eMixerParamType_ColorPalette = 7045,

    // Group 8: lists.
    eMixerParamType_List = 8000,
    // Counts as group 8 despite its name, so a test for 4000 to 4999 does not catch it along with
    // the other mixer settings.
    eMixerParamType_MixerSettingDisableAllPlugins = 8001,

    // Group 9: network inventory and devices.
    eMixerParamType_FullInventory = 9000,
    eMixerParamType_AssignedInventory = 9001,
    eMixerParamType_DeviceChannelInfoChanged = 9002,
    eMixerParamType_DeviceChannelsInfo = 9003,
    eMixerParamType_VNBuffering = 9004,
    eMixerParamType_MaxNumOfVNSSupported = 9005,
    eMixerParamType_DevicesOutConnMapReceived = 9006,
    eMixerParamType_ThisHostsUUID = 9007,
    eMixerParamType_ConnConflictsMsg = 9008,
    eMixerParamType_SOEMaster = 9009,
    eMixerParamType_IOMChunk = 9010,
    eMixerParamType_OwnershipInfo = 9011,
    eMixerParamType_IOSharingInfo = 9012,
    eMixerParamType_SharePreamp = 9013,
    eMixerParamType_AllVaildSOEMasters = 9014,
    eMixerParamType_NetworkCongenstion = 9015,
    eMixerParamType_HBFriendlyName = 9016,
    // An enumerator added after this one without a table row still compiles, since the checks run
    // over the rows and not over the enumerators; the type would simply be absent from the table.
    eMixerParamType_ListOfDeviceUsers = 9017,
};

// One row of the type-id table: the id, its enumerator and record names, and the attribute pair
// and bytes that its type record carries.
struct ZSMixerParamTypeRow
{
    // The key to search by. The rows ascend by id but have gaps, so an id cannot serve as an index
    // into them.
    int32_t m_Type;
    // The full enumerator name with its prefix, such as "eMixerParamType_SceneName". It points to
    // a string literal, so it stays valid for the whole run and must not be freed.
    const char* m_EnumName;
    // The row's record argument turned into text as written, without a prefix; building the table
    // does not check that such a type exists.
    const char* m_StructName;
    // Rows are filled by position, so the order of these fields must match the row macro. Swapping
    // the two attributes would still compile, as both are int32_t, and would exchange their values
    // in each row.
    int32_t m_Attr1;
    int32_t m_Attr2;
    // Holds the row's f0 to f4 in that order, f0 at index 0.
    uint8_t m_Flags[5];
};

// The whole table in id order (185 rows); the registry registers exactly these.
const ZSMixerParamTypeRow* GetMixerParamTypeRows(std::size_t& count);

}  // namespace tqMixerNS
