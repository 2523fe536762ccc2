// The command types of the mixer command record (ZSMixerCommand::m_CommandType) that the program
// sends, one row per type: senders and the simulated console name them from here instead of each
// keeping a number of its own. What the engine does for each is the engine's affair.
#pragma once

#include <cstdint>

namespace tqMixerNS {

enum ZEMixerCommandType : int32_t
{
    eMixerCommandType_StoreScene = 0,
    eMixerCommandType_SceneNew = 1,     // the 1,089-byte form: position and name
    eMixerCommandType_RecallScene = 2,  // +1 or -1 and flag 1 for a relative step
    eMixerCommandType_SceneUndo = 5,
    eMixerCommandType_PasteScenes = 6,   // the 134,125-byte operation list
    eMixerCommandType_DeleteScenes = 7,  // the 134,125-byte operation list
    eMixerCommandType_UpdatePluginStateToScenes = 9,
    eMixerCommandType_UpdateTrackStateToScenes = 10,
    eMixerCommandType_SceneMove = 12,  // the 5,097-byte form: rows and target row
    eMixerCommandType_SaveSession = 2001,
    eMixerCommandType_SaveSessionAs = 2002,
    eMixerCommandType_LoadSession = 2004,
    eMixerCommandType_EndRecoveryMode = 2011,
    eMixerCommandType_SaveSessionTemplate = 2013,
    eMixerCommandType_CompareSessionIO = 2014,
    eMixerCommandType_DriverInUse = 2015,  // m_Arg2 answers: not 0 when a workstation uses it
    eMixerCommandType_ConvertSession = 2017,
    eMixerCommandType_PresetsLoadFromFile = 3001,  // the load form: path, name, selectors
    eMixerCommandType_PresetsLoadFactory = 3002,   // the name form: title and user data
    eMixerCommandType_PresetsLoadUser = 3003,      // the load form: name, selectors
    eMixerCommandType_PresetsDeleteUser = 3004,    // the name in the text
    eMixerCommandType_PresetsSaveToFile = 3005,    // the name form: the file's path
    eMixerCommandType_PresetsExportUser = 3006,    // the name form: the file's path
    eMixerCommandType_PresetsExportAll = 3007,     // the name form: the file's path
    eMixerCommandType_PresetsImportToUser = 3008,  // the load form: the file's path
    eMixerCommandType_PresetInfo = 3009,           // save the current preset (the name form)
    eMixerCommandType_PresetsSaveAsNew = 3010,     // the name form: the new name
    eMixerCommandType_Presets = 3012,              // copy the channel's preset
    eMixerCommandType_PresetsPaste = 3013,
    eMixerCommandType_PresetsCopyPlugin = 3014,
    eMixerCommandType_PresetsPastePlugin = 3015,
    eMixerCommandType_PresetsPasteFiltered = 3016,  // the paste form: selectors
    eMixerCommandType_UpdateCurrentScene = 3017,
    eMixerCommandType_UpdateSceneFromList = 3018,  // the scene in m_Arg2
    eMixerCommandType_UpdateAllScenes = 3019,
    eMixerCommandType_CopyMainMixToAux = 3020,        // the 1,101-byte form: source and aux track
    eMixerCommandType_AddSurfaceDriver = 4001,        // the 1,150-byte form: the driver's name
    eMixerCommandType_RemoveSurfaceDriver = 4002,     // the 1,150-byte form: the driver's name
    eMixerCommandType_ShowSurfaceDriverPanel = 4003,  // the 1,150-byte form: the driver's name
    eMixerCommandType_PutBackUpdatedDevice = 4008,
    eMixerCommandType_StartFirmwareUpdate = 4009,
    eMixerCommandType_RescanFirmwareFolder = 4010,
    eMixerCommandType_AskServerUpdate = 4011,  // m_Result answers whether to open the update
    eMixerCommandType_DumpRack = 4018,
    eMixerCommandType_ShowIODeviceSettings = 4019,
    eMixerCommandType_MainWindowHandle = 4024,  // the 1,093-byte form: the window's native handle
    eMixerCommandType_MainViewShown = 4026,
    eMixerCommandType_ChannelViewShown = 4027,
    eMixerCommandType_SwapServers = 4028,             // the active and the standby DSP server
    eMixerCommandType_ApplyAssignmentActions = 4032,  // the 1,101-byte form: track and the set's address
    eMixerCommandType_Notification = 4034,            // the answer to an engine's question
    eMixerCommandType_WizardDialog = 4035,
    eMixerCommandType_ToastAnswer = 4036,
    eMixerCommandType_MixerReadyAnswer = 4038,    // also the reconfigure answer
    eMixerCommandType_ReconfigureDevices = 4038,  // the request in the answer's 1,115-byte form: its mode
    eMixerCommandType_ReflashProgress = 4039,     // the 1,989-byte list of devices and their results
    // Before the program ends: the engine writes at once what it could not save yet and answers in
    // m_Result how many of its files are still not saved, in m_Text one line each. What m_Arg1 asks
    // and the answer's form are zsunsavedstate.h.
    eMixerCommandType_WriteUnsavedState = 4040,
};

}  // namespace tqMixerNS
