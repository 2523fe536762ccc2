// Scene, session and preset parameter records. Packed wire records shared with the engine; the
// scene list holds up to 1000 scenes and the hot-scene record eight slots. The history list and
// the template list own heap blocks and release them once.
#pragma once

#include <cstdint>

#include "zcfixedstring.h"
#include "zsmixerparam.h"
#include "zsvndevice.h"

// The eight hot-scene slots: a scene index or -1 each. The hot-scene record carries them, and the
// main window hands them on as one value.
struct ZSAuiHotScens
{
    static constexpr int kNumSlots = 8;

    int32_t m_Scenes[kNumSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};

    int32_t& operator[](int slot) { return m_Scenes[slot]; }
    int32_t operator[](int slot) const { return m_Scenes[slot]; }
    int32_t* begin() { return m_Scenes; }
    int32_t* end() { return m_Scenes + kNumSlots; }
    const int32_t* begin() const { return m_Scenes; }
    const int32_t* end() const { return m_Scenes + kNumSlots; }
};
static_assert(sizeof(ZSAuiHotScens) == 32, "ZSAuiHotScens is 32 bytes");

namespace tqMixerNS {

#pragma pack(push, 1)

// One scene of the scene list.
struct ZSSceneEntry
{
    ZCFixedString<127> m_Name;  // UTF-8
    int32_t m_SceneInfo = -1;
    int32_t m_SceneValue = -1;  // handed to the scenes table with the scene
    int32_t m_SceneInfo2 = -1;
    int32_t m_SceneInfo3 = -1;
};

struct ZSMixerParamScenesList : ZSMixerParam
{
    static constexpr uint32_t kMaxScenes = 1000;

    uint32_t m_Count = 0;
    ZSSceneEntry m_Scenes[kMaxScenes];
    int32_t m_ListInfo = -1;

    explicit ZSMixerParamScenesList(int type);

    // The valid scenes: m_Count, never more than the list holds.
    uint32_t GetNumScenes() const { return m_Count < kMaxScenes ? m_Count : kMaxScenes; }
    // The scene at an index below GetNumScenes(), otherwise null.
    const ZSSceneEntry* GetScene(uint32_t index) const;
};

// A scene's name; the scene index travels in m_Value.
struct ZSMixerParamSceneName : ZSMixerParam
{
    ZCFixedString<1023> m_Name;
    uint8_t m_Flag = 0;

    ZSMixerParamSceneName();
};

// A scene's remote identifier; the scene index travels in m_Value.
struct ZSMixerParamSceneRemoteID : ZSMixerParam
{
    int32_t m_RemoteID = -1;

    explicit ZSMixerParamSceneRemoteID(int type);
};

// The eight hot-scene slots, each a scene index or -1.
struct ZSMixerParamHotScene : ZSMixerParam
{
    static constexpr int kNumSlots = ZSAuiHotScens::kNumSlots;

    int32_t m_Reserved = 0;
    ZSAuiHotScens m_HotScenes;

    ZSMixerParamHotScene();

    // The scene held by a slot (0 to 7), or -1 for an empty slot or a slot outside the eight.
    int32_t GetHotScene(int slot) const;
    // Puts a scene (0 to 999, or -1 to empty the slot) into a slot, first removing it from any
    // other slot so that a scene occupies at most one. -19 for a slot or scene out of range.
    int SetHotScene(int slot, int32_t sceneIndex);
};

struct ZSMixerParamSessionConfig : ZSMixerParam
{
    ZCFixedString<1023> m_Path;
    int32_t m_NumInputs = 0;
    uint8_t m_ConfigData[92] = {};
    uint8_t m_HasIOConfig = 0;
    uint8_t m_ConfigTail[23] = {};

    ZSMixerParamSessionConfig();
};

struct ZSMixerParamSessionFileInfo : ZSMixerParam
{
    // The file asked about; when it exists and cannot be loaded, an engine may answer why here
    // instead (one that does not leaves the path).
    ZCFixedString<1023> m_Path;
    uint8_t m_Exists = 0;
    uint8_t m_IsLoadable = 0;
    uint8_t m_UseFullLoad = 0;

    ZSMixerParamSessionFileInfo();
};

struct ZSMixerParamSessionNote : ZSMixerParam
{
    ZCFixedString<1023> m_Str;
    ZCFixedString<127> m_SessionPath;  // cut at 127 characters
    ZCFixedString<127> m_Note;

    ZSMixerParamSessionNote();
};

struct ZSMixerParamRenameSession : ZSMixerParam
{
    ZCFixedString<1023> m_Str;
    ZCFixedString<127> m_OldPath;
    ZCFixedString<127> m_NewPath;

    ZSMixerParamRenameSession();
};

struct ZSMixerParamSessionVersion : ZSMixerParam
{
    int64_t m_Version = -1;

    explicit ZSMixerParamSessionVersion(int type = eMixerParamType_SessionVersion);
};

// An engine-defined block of history entries, owned by the record.
struct ZSMixerParamHistorySessionList : ZSMixerParam
{
    uint8_t* m_pData = nullptr;  // process heap
    uint32_t m_DataSize = 0;

    explicit ZSMixerParamHistorySessionList(int type = eMixerParamType_SessionHistoryList);
    ZSMixerParamHistorySessionList(const ZSMixerParamHistorySessionList& other);
    ZSMixerParamHistorySessionList& operator=(const ZSMixerParamHistorySessionList& other);
    ~ZSMixerParamHistorySessionList();

    // Replaces the block with a copy of `size` bytes. Returns 0, or -4009 when the heap refuses
    // (the record then holds no block).
    int SetData(const void* data, uint32_t size);

    static int Release(ZSMixerParam* record);

private:
    void ReleaseData() noexcept;
};

// One session template: its path, its name and the devices of its inventory.
struct ZSSessionTemplateEntry
{
    static constexpr int kNumDevices = 16;

    ZCFixedString<255> m_Path;
    ZCFixedString<63> m_Name;
    int32_t m_Info = 0;
    ZSVNDevice m_Devices[kNumDevices];

    ZSSessionTemplateEntry();
    ZSSessionTemplateEntry(const ZSSessionTemplateEntry& other);
    ZSSessionTemplateEntry& operator=(const ZSSessionTemplateEntry& other);
};

struct ZSMixerParamSessionTemplateList : ZSMixerParam
{
    uint32_t m_Count = 0;
    ZSSessionTemplateEntry* m_pEntries = nullptr;  // process heap, m_Count entries

    explicit ZSMixerParamSessionTemplateList(int type = eMixerParamType_AllSessionTemplates);
    ZSMixerParamSessionTemplateList(const ZSMixerParamSessionTemplateList& other);
    ZSMixerParamSessionTemplateList& operator=(const ZSMixerParamSessionTemplateList& other);
    ~ZSMixerParamSessionTemplateList();

    // Replaces the entries with `count` new ones. Returns 0, or -4009 when the heap refuses (the
    // record is then empty).
    int SetCount(uint32_t count);

    static int Release(ZSMixerParam* record);

private:
    void ReleaseEntries() noexcept;
    int CopyEntries(const ZSMixerParamSessionTemplateList& other);
};

struct ZSMixerParamSessionTemplates : ZSMixerParam
{
    ZSVNInventory m_Inventory;
    ZCFixedString<1023> m_Path;

    explicit ZSMixerParamSessionTemplates(int type);
};

struct ZSMixerParamHistoryFiles : ZSMixerParam
{
    ZCFixedString<255> m_Path;

    explicit ZSMixerParamHistoryFiles(int type = eMixerParamType_YJSettingsHistoryFiles);
};

// A factory preset, opaque to the application.
struct ZSMixerParamFactoryPreset : ZSMixerParam
{
    static constexpr uint32_t kDataSize = 786336;

    uint8_t m_Data[kDataSize];

    explicit ZSMixerParamFactoryPreset(int type = eMixerParamType_PresetsFactoryPreset);
};

// Preset names. A preset file's list (eMixerParamType_PresetsFile) asks with the file's path in
// m_Names[0]; a file the console refuses comes back with its reason (and place) in m_Name.
struct ZSMixerParamPresetName : ZSMixerParam
{
    static constexpr int32_t kMaxNames = 256;

    ZCFixedString<1023> m_Name;
    int32_t m_Count = kMaxNames;
    ZCFixedString<127> m_Names[kMaxNames];

    explicit ZSMixerParamPresetName(int type);

    // The valid names: m_Count kept within 0 and 256.
    int32_t GetNumNames() const;
    // The name at an index below GetNumNames(), otherwise null.
    const ZCFixedString<127>* GetName(int32_t index) const;
};

struct ZSMixerParamRenamePreset : ZSMixerParam
{
    ZCFixedString<127> m_OldName;
    ZCFixedString<127> m_NewName;

    ZSMixerParamRenamePreset();
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSSceneEntry, 168);
ZS_ASSERT_OFFSET(ZSSceneEntry, m_SceneInfo, 152)
ZS_ASSERT_OFFSET(ZSSceneEntry, m_SceneValue, 156)
ZS_ASSERT_OFFSET(ZSSceneEntry, m_SceneInfo2, 160)
ZS_ASSERT_OFFSET(ZSSceneEntry, m_SceneInfo3, 164)
ZS_ASSERT_SIZE(ZSMixerParamScenesList, 168049);
ZS_ASSERT_OFFSET(ZSMixerParamScenesList, m_Count, 41)
ZS_ASSERT_OFFSET(ZSMixerParamScenesList, m_Scenes, 45)
ZS_ASSERT_OFFSET(ZSMixerParamScenesList, m_ListInfo, 168045)
ZS_ASSERT_SIZE(ZSMixerParamSceneName, 1090);
ZS_ASSERT_OFFSET(ZSMixerParamSceneName, m_Name, 41)
ZS_ASSERT_OFFSET(ZSMixerParamSceneName, m_Flag, 1089)
ZS_ASSERT_SIZE(ZSMixerParamSceneRemoteID, 45);
ZS_ASSERT_OFFSET(ZSMixerParamSceneRemoteID, m_RemoteID, 41)
ZS_ASSERT_SIZE(ZSMixerParamHotScene, 77);
ZS_ASSERT_OFFSET(ZSMixerParamHotScene, m_Reserved, 41)
ZS_ASSERT_OFFSET(ZSMixerParamHotScene, m_HotScenes, 45)
ZS_ASSERT_SIZE(ZSMixerParamSessionConfig, 1209);
ZS_ASSERT_OFFSET(ZSMixerParamSessionConfig, m_Path, 41)
ZS_ASSERT_OFFSET(ZSMixerParamSessionConfig, m_NumInputs, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamSessionConfig, m_ConfigData, 1093)
ZS_ASSERT_OFFSET(ZSMixerParamSessionConfig, m_HasIOConfig, 1185)
ZS_ASSERT_OFFSET(ZSMixerParamSessionConfig, m_ConfigTail, 1186)
ZS_ASSERT_SIZE(ZSMixerParamSessionFileInfo, 1092);
ZS_ASSERT_OFFSET(ZSMixerParamSessionFileInfo, m_Exists, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamSessionFileInfo, m_IsLoadable, 1090)
ZS_ASSERT_OFFSET(ZSMixerParamSessionFileInfo, m_UseFullLoad, 1091)
ZS_ASSERT_SIZE(ZSMixerParamSessionNote, 1393);
ZS_ASSERT_OFFSET(ZSMixerParamSessionNote, m_SessionPath, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamSessionNote, m_Note, 1241)
ZS_ASSERT_SIZE(ZSMixerParamRenameSession, 1393);
ZS_ASSERT_OFFSET(ZSMixerParamRenameSession, m_OldPath, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamRenameSession, m_NewPath, 1241)
ZS_ASSERT_SIZE(ZSMixerParamSessionVersion, 49);
ZS_ASSERT_OFFSET(ZSMixerParamSessionVersion, m_Version, 41)
ZS_ASSERT_SIZE(ZSMixerParamHistorySessionList, 53);
ZS_ASSERT_OFFSET(ZSMixerParamHistorySessionList, m_pData, 41)
ZS_ASSERT_OFFSET(ZSMixerParamHistorySessionList, m_DataSize, 49)
ZS_ASSERT_SIZE(ZSSessionTemplateEntry, 38948);
ZS_ASSERT_OFFSET(ZSSessionTemplateEntry, m_Name, 280)
ZS_ASSERT_OFFSET(ZSSessionTemplateEntry, m_Info, 368)
ZS_ASSERT_OFFSET(ZSSessionTemplateEntry, m_Devices, 372)
ZS_ASSERT_SIZE(ZSMixerParamSessionTemplateList, 53);
ZS_ASSERT_OFFSET(ZSMixerParamSessionTemplateList, m_Count, 41)
ZS_ASSERT_OFFSET(ZSMixerParamSessionTemplateList, m_pEntries, 45)
ZS_ASSERT_SIZE(ZSMixerParamSessionTemplates, 155397);
ZS_ASSERT_OFFSET(ZSMixerParamSessionTemplates, m_Inventory, 41)
ZS_ASSERT_OFFSET(ZSMixerParamSessionTemplates, m_Path, 154349)
ZS_ASSERT_SIZE(ZSMixerParamHistoryFiles, 321);
ZS_ASSERT_OFFSET(ZSMixerParamHistoryFiles, m_Path, 41)
ZS_ASSERT_SIZE(ZSMixerParamFactoryPreset, 786377);
ZS_ASSERT_OFFSET(ZSMixerParamFactoryPreset, m_Data, 41)
ZS_ASSERT_SIZE(ZSMixerParamPresetName, 40005);
ZS_ASSERT_OFFSET(ZSMixerParamPresetName, m_Name, 41)
ZS_ASSERT_OFFSET(ZSMixerParamPresetName, m_Count, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamPresetName, m_Names, 1093)
ZS_ASSERT_SIZE(ZSMixerParamRenamePreset, 345);
ZS_ASSERT_OFFSET(ZSMixerParamRenamePreset, m_OldName, 41)
ZS_ASSERT_OFFSET(ZSMixerParamRenamePreset, m_NewName, 193)

}  // namespace tqMixerNS
