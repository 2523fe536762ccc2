// The traits of one record type: how to create, copy and serialise a T, and which type id and
// names they stand for. The registry makes one object per registered type id.
#pragma once

#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "zcapiparamtraits.h"
#include "zcmixerapiparamtraitsregistry.h"
#include "zsmixerparam.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamcontrolsbatch.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamroutinginformation.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamscope.h"
#include "zsmixerparamserialview.h"
#include "zsmixerparamsurfacestatus.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"

namespace tqMixerNS {

// How a record type travels as a string.
enum class ZEMixerParamSerialForm
{
    eNone,        // does not serialise
    eWhole,       // the whole record as bytes
    ePalette,     // whole, then every colour name re-pointed at the new record's own buffer
    eControlIDs,  // the head and the used control identifiers
    eParams,      // the head and the used parameter entries
    eText,        // the header, then the text tail
    eMemObj,      // the header, then the control identifier and the memory object's bytes
    eScenes,      // the header, then the scene-list tail
};

// Per-record-type choices; the defaults fit most records (created with the type id or without
// arguments, copied by their own copy rules, not serialised).
template <class T>
struct ZSMixerParamTraitsPolicy
{
    static constexpr bool kCreatable = true;
    static constexpr ZEMixerParamSerialForm kForm = ZEMixerParamSerialForm::eNone;
};

#define KQ4_PARAM_POLICY(T, creatable, form)                                                                           \
    template <>                                                                                                        \
    struct ZSMixerParamTraitsPolicy<T>                                                                                 \
    {                                                                                                                  \
        static constexpr bool kCreatable = creatable;                                                                  \
        static constexpr ZEMixerParamSerialForm kForm = ZEMixerParamSerialForm::form;                                  \
    };

// The records that need arguments only their user knows.
KQ4_PARAM_POLICY(ZSMixerParamControlsBatch, false, eNone)
KQ4_PARAM_POLICY(ZSMixerParamIdentifyDevice, false, eNone)
KQ4_PARAM_POLICY(ZSMixerParamMeterInfoBatch, false, eNone)
KQ4_PARAM_POLICY(ZSMixerParamSessionConfig, false, eNone)
KQ4_PARAM_POLICY(ZSMixerParamSessionTemplates, false, eNone)
KQ4_PARAM_POLICY(ZSMixerParamDeviceAbsAssignIndex, false, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamTrackTypes, false, eWhole)

// The records that serialise.
KQ4_PARAM_POLICY(ZSMixerParam, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamAudioParams, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamCIDsScope, true, eControlIDs)
KQ4_PARAM_POLICY(ZSMixerParamCPUUsage, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamColorPalette, true, ePalette)
KQ4_PARAM_POLICY(ZSMixerParamDoByGroup, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamDouble, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamDriverConfig, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamHotPluginsList, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamHotScene, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamIdentifySurface, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamLockOptions, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamMIDITimeCode, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamMemObj, true, eMemObj)
KQ4_PARAM_POLICY(ZSMixerParamNumTracksOfType, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamOfflineDevicesInfo, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamParsScope, true, eParams)
KQ4_PARAM_POLICY(ZSMixerParamSceneRemoteID, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamScenesList, true, eScenes)
KQ4_PARAM_POLICY(ZSMixerParamSessionVersion, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamStr, true, eText)
KQ4_PARAM_POLICY(ZSMixerParamTrack, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamUserSampleRate, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamVNAudioStatistics, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamVNBuffering, true, eWhole)
KQ4_PARAM_POLICY(ZSMixerParamVoices, true, eWhole)

#undef KQ4_PARAM_POLICY

namespace ParamTraitsDetail {

// Whether `new T(int)` compiles. Heap-only records have no public destructor, which the standard
// constructibility test counts against them, so the new-expression itself is asked.
template <class T, class = void>
struct NewableFromInt : std::false_type
{};
template <class T>
struct NewableFromInt<T, std::void_t<decltype(new T(std::declval<int>()))>> : std::true_type
{};

// A header made as the header's copy constructor makes it, over a freshly built record: the
// source's fields, m_Extra2 0, and the fresh record's own free callback.
inline void CopyHeaderAsConstruction(ZSMixerParam& destination, const ZSMixerParam& source)
{
    destination = source;
    destination.m_Type = source.m_Type;
    destination.m_Extra2 = 0;
}

inline std::size_t OffsetIn(const void* record, const void* member)
{
    return static_cast<std::size_t>(static_cast<const char*>(member) - static_cast<const char*>(record));
}

template <class E, std::size_t N>
void CopyFirst(E (&destination)[N], const E (&source)[N], std::size_t count)
{
    for (std::size_t i = 0; i < count && i < N; ++i)
        destination[i] = source[i];
}

// The list records whose clone takes only the used entries (the rest keep their defaults).
template <class T>
struct PartialClone : std::false_type
{};
template <>
struct PartialClone<ZSMixerParamCIDsScope> : std::true_type
{
    static void Copy(ZSMixerParamCIDsScope& d, const ZSMixerParamCIDsScope& s)
    {
        d.m_Operation = s.m_Operation;
        d.m_Count = s.m_Count;
        d.m_Recalled = s.m_Recalled;
        CopyFirst(d.m_ControlIDs, s.m_ControlIDs, s.GetNumEntries());
    }
};
template <>
struct PartialClone<ZSMixerParamAsgsScope> : std::true_type
{
    static void Copy(ZSMixerParamAsgsScope& d, const ZSMixerParamAsgsScope& s)
    {
        d.m_Operation = s.m_Operation;
        d.m_Count = s.m_Count;
        d.m_Recalled = s.m_Recalled;
        CopyFirst(d.m_Assignments, s.m_Assignments, s.GetNumEntries());
    }
};
template <>
struct PartialClone<ZSMixerParamParsScope> : std::true_type
{
    static void Copy(ZSMixerParamParsScope& d, const ZSMixerParamParsScope& s)
    {
        d.m_Operation = s.m_Operation;
        d.m_Count = s.m_Count;
        CopyFirst(d.m_Params, s.m_Params, s.GetNumEntries());
    }
};
template <>
struct PartialClone<ZSMixerParamScenesList> : std::true_type
{
    static void Copy(ZSMixerParamScenesList& d, const ZSMixerParamScenesList& s)
    {
        d.m_Count = s.m_Count;
        CopyFirst(d.m_Scenes, s.m_Scenes, s.GetNumScenes());
        d.m_ListInfo = s.m_ListInfo;
    }
};
template <>
struct PartialClone<ZSMixerParamPresetName> : std::true_type
{
    static void Copy(ZSMixerParamPresetName& d, const ZSMixerParamPresetName& s)
    {
        d.m_Name = s.m_Name;
        d.m_Count = s.m_Count;
        CopyFirst(d.m_Names, s.m_Names, static_cast<std::size_t>(s.GetNumNames()));
    }
};

// The bytes that a form may copy raw over a new record: never past a member that holds addresses
// (fixed strings, a memory object), except the palette's names, which the reader rebuilds.
template <class T>
constexpr std::size_t MaxRawLength()
{
    constexpr ZEMixerParamSerialForm form = ZSMixerParamTraitsPolicy<T>::kForm;
    if (form == ZEMixerParamSerialForm::eText)
        return sizeof(ZSMixerParam);
    if (form == ZEMixerParamSerialForm::eMemObj)
        return 73;  // header and control identifier; the memory object at 73 stays the record's
    if (form == ZEMixerParamSerialForm::eScenes)
        return 45;  // header and count; the scenes hold fixed strings
    return sizeof(T);
}

// Re-points every colour name of a palette copied as bytes at its own buffer, with the stored text
// and length. False when a stored name is not one of this record's (wrong capacity, length past
// it); every name is well formed afterwards either way.
bool RebuildPaletteNames(ZSMixerParamColorPalette& palette);

}  // namespace ParamTraitsDetail

template <class T>
class ZCMixerApiParamTraitsImpl : public ZCApiParamTraits
{
    using Policy = ZSMixerParamTraitsPolicy<T>;
    static constexpr ZEMixerParamSerialForm kForm = Policy::kForm;

public:
    explicit ZCMixerApiParamTraitsImpl(const ZSMixerParamTypeInfo& info) : m_TypeInfo(info) {}
    ~ZCMixerApiParamTraitsImpl() override = default;

    ZTMixerParamPtr Create() const override
    {
        if constexpr (!Policy::kCreatable)
        {
            return ZTMixerParamPtr();
        }
        else
        {
            ZTMixerParamPtr record(NewRecord(m_TypeInfo.m_Type));
            record->m_Type = m_TypeInfo.m_Type;
            return record;
        }
    }

    ZTMixerParamSharedPtr CreateShared() const override
    {
        ZTMixerParamPtr record = Create();
        if (!record)
            return ZTMixerParamSharedPtr();
        // When the control block cannot be allocated the deleter releases the record first.
        return ZTMixerParamSharedPtr(record.release(), ZSMixerParamHeaderDeleter());
    }

    ZTMixerParamPtr Clone(const ZSMixerParam& source) const override
    {
        const T& from = static_cast<const T&>(source);
        if constexpr (ParamTraitsDetail::PartialClone<T>::value)
        {
            ZTMixerParamPtr record(new T(from.m_Type));
            ParamTraitsDetail::CopyHeaderAsConstruction(*record, from);
            ParamTraitsDetail::PartialClone<T>::Copy(static_cast<T&>(*record), from);
            return record;
        }
        else
        {
            T* copy = new T(from);
            ZTMixerParamPtr record(copy);
            if constexpr (std::is_same<T, ZSMixerParam_PreviewMode>::value)
                copy->m_Reserved = -1;  // not carried by a copy
            return record;
        }
    }

    void CopyInto(ZSMixerParam& destination, const ZSMixerParam& source) const override
    {
        if (&destination == &source)
            return;
        T& to = static_cast<T&>(destination);
        const T& from = static_cast<const T&>(source);
        if constexpr (std::is_same<T, ZSMixerParam_PreviewMode>::value)
        {
            const int64_t kept = to.m_Reserved;
            to = from;
            to.m_Reserved = kept;
        }
        else
        {
            to = from;
        }
    }

    std::string Serialize(const ZSMixerParam& record) const override
    {
        std::string out;
        if constexpr (kForm != ZEMixerParamSerialForm::eNone)
        {
            const T& from = static_cast<const T&>(record);
            const std::size_t n = SerialLength(from);
            out.reserve(ZSMixerParamSerialLayout::kPrefixSize + n + TailSize(from));
            ZSMixerParamSerialWriter::Begin(out, from, n);
            WriteTail(out, from);
        }
        return out;
    }

    ZTMixerParamPtr Deserialize(const std::string& text) const override
    {
        if constexpr (kForm == ZEMixerParamSerialForm::eNone)
        {
            (void)text;
            return ZTMixerParamPtr();
        }
        else
        {
            ZSMixerParamSerialView view = ParseSerialized(text);
            if (!view.m_Valid)
                return ZTMixerParamPtr();
            // The record is made by the string's own type id; its type must be this traits' type
            // so that the tail below reads into the record it was written for.
            const ZCApiParamTraits* traits = ZCMixerApiParamTraitsRegistry::GetInstance().GetTraits(view.GetType());
            if (dynamic_cast<const ZCMixerApiParamTraitsImpl<T>*>(traits) == nullptr)
                return ZTMixerParamPtr();
            const uint64_t n = view.GetRecordLength();
            if (n < sizeof(ZSMixerParam) || n > ParamTraitsDetail::MaxRawLength<T>())
                return ZTMixerParamPtr();
            const uint8_t* bytes = view.Take(static_cast<std::size_t>(n));
            if (bytes == nullptr)
                return ZTMixerParamPtr();
            ZTMixerParamPtr record = traits->Create();
            if (!record)
                return ZTMixerParamPtr();
            CopyMixerParamBytes(record.get(), bytes, static_cast<std::size_t>(n));
            if (!ReadTail(view, static_cast<T&>(*record)))
                return ZTMixerParamPtr();
            return record;
        }
    }

    int32_t GetTypeId() const override { return m_TypeInfo.m_Type; }
    const std::string& GetStructName() const override { return m_TypeInfo.m_StructName; }
    const std::string& GetEnumName() const override { return m_TypeInfo.m_EnumName; }

    const ZSMixerParamTypeInfo& GetTypeInfo() const { return m_TypeInfo; }

    // The read view over a serialised string, valid when the string may be read at all.
    static ZSMixerParamSerialView ParseSerialized(const std::string& text)
    {
        return ZSMixerParamSerialView::Parse(text);
    }

private:
    static T* NewRecord(int typeId)
    {
        // The entry counts of these start at 0; the track type is the caller's to set.
        if constexpr (std::is_same<T, ZSMixerParam_PreviewMode>::value ||
                      std::is_same<T, ZSMixerParamRoutingInformation>::value ||
                      std::is_same<T, ZSMixerParamAssignmentRulesBatch>::value)
            return new T(0u);
        else if constexpr (std::is_same<T, ZSMixerParamNumTracksOfType>::value)
            return new T(-1);
        else if constexpr (ParamTraitsDetail::NewableFromInt<T>::value)
            return new T(typeId);
        else
            return new T();
    }

    static std::size_t SerialLength(const T& record)
    {
        if constexpr (kForm == ZEMixerParamSerialForm::eControlIDs)
            return ParamTraitsDetail::OffsetIn(&record, record.m_ControlIDs) +
                   sizeof(record.m_ControlIDs[0]) * record.GetNumEntries();
        else if constexpr (kForm == ZEMixerParamSerialForm::eParams)
            return ParamTraitsDetail::OffsetIn(&record, record.m_Params) +
                   sizeof(record.m_Params[0]) * record.GetNumEntries();
        else if constexpr (kForm == ZEMixerParamSerialForm::eText || kForm == ZEMixerParamSerialForm::eMemObj ||
                           kForm == ZEMixerParamSerialForm::eScenes)
            return sizeof(ZSMixerParam);
        else
            return sizeof(T);
    }

    static std::size_t TailSize(const T& record)
    {
        if constexpr (kForm == ZEMixerParamSerialForm::eText)
            return 8 + record.m_Str.size() + 1;
        else if constexpr (kForm == ZEMixerParamSerialForm::eMemObj)
            return 24 + 8 + record.m_Data.GetPtrSize();
        else if constexpr (kForm == ZEMixerParamSerialForm::eScenes)
        {
            std::size_t size = 8;
            for (uint32_t i = 0; i < record.GetNumScenes(); ++i)
                size += 21 + record.m_Scenes[i].m_Name.size();
            return size;
        }
        else
        {
            (void)record;
            return 0;
        }
    }

    static void WriteTail(std::string& out, const T& record)
    {
        if constexpr (kForm == ZEMixerParamSerialForm::eText)
        {
            ZSMixerParamSerialWriter::AppendText(out, record.m_Str);
        }
        else if constexpr (kForm == ZEMixerParamSerialForm::eMemObj)
        {
            const char* ids = reinterpret_cast<const char*>(&record.m_ControlID.m_TrackType);
            out.append(ids, 24);
            ZSMixerParamSerialWriter::AppendU64(out, record.m_Data.GetPtrSize());
            if (record.m_Data.GetPtrSize() != 0)
                out.append(static_cast<const char*>(record.m_Data.GetPtr()), record.m_Data.GetPtrSize());
        }
        else if constexpr (kForm == ZEMixerParamSerialForm::eScenes)
        {
            ZSMixerParamSerialWriter::AppendI32(out, record.m_ListInfo);
            ZSMixerParamSerialWriter::AppendU32(out, record.m_Count);
            for (uint32_t i = 0; i < record.GetNumScenes(); ++i)
            {
                const ZSSceneEntry& scene = record.m_Scenes[i];
                ZSMixerParamSerialWriter::AppendText(out, scene.m_Name);
                ZSMixerParamSerialWriter::AppendI32(out, scene.m_SceneInfo);
                ZSMixerParamSerialWriter::AppendI32(out, scene.m_SceneInfo2);
                ZSMixerParamSerialWriter::AppendI32(out, scene.m_SceneInfo3);
            }
        }
        else
        {
            (void)out;
            (void)record;
        }
    }

    // Reads what follows the record bytes; false refuses the string.
    static bool ReadTail(ZSMixerParamSerialView& view, T& record)
    {
        if constexpr (kForm == ZEMixerParamSerialForm::eText)
        {
            return view.ReadText(record.m_Str);
        }
        else if constexpr (kForm == ZEMixerParamSerialForm::eMemObj)
        {
            const uint8_t* ids = view.Take(24);
            uint64_t size = 0;
            if (ids == nullptr || !view.ReadU64(size))
                return false;
            const uint8_t* data = view.Take(static_cast<std::size_t>(size));
            if (data == nullptr)
                return false;
            std::memcpy(&record.m_ControlID.m_TrackType, ids, 24);
            if (record.m_Data.Assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)) != 0)
                throw std::bad_alloc();
            return true;
        }
        else if constexpr (kForm == ZEMixerParamSerialForm::eScenes)
        {
            int32_t listInfo = 0;
            uint32_t count = 0;
            if (!view.ReadI32(listInfo) || !view.ReadU32(count))
                return false;
            record.m_ListInfo = listInfo;
            record.m_Count = count < ZSMixerParamScenesList::kMaxScenes ? count : ZSMixerParamScenesList::kMaxScenes;
            for (uint32_t i = 0; i < record.m_Count; ++i)
            {
                ZSSceneEntry& scene = record.m_Scenes[i];
                if (!view.ReadText(scene.m_Name, 12) || !view.ReadI32(scene.m_SceneInfo) ||
                    !view.ReadI32(scene.m_SceneInfo2) || !view.ReadI32(scene.m_SceneInfo3))
                    return false;
            }
            return true;
        }
        else if constexpr (kForm == ZEMixerParamSerialForm::ePalette)
        {
            (void)view;
            return ParamTraitsDetail::RebuildPaletteNames(record);
        }
        else
        {
            (void)view;
            (void)record;
            return true;
        }
    }

    ZSMixerParamTypeInfo m_TypeInfo;
};

}  // namespace tqMixerNS
