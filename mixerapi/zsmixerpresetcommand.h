// The longer forms of the mixer command that channel-preset requests use: the filtered paste, the
// load (from a file or the user presets) and the name command, and the 16-byte control selector
// that a filtered request lists. The menu that sends them and the engine that reads them share
// these layouts byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "zsmixercommand.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// Names mixer controls as a control record does with its section, bank, channel and control
// number; -1 in a field matches any value there.
struct ZSControlSelector
{
    int32_t m_Control = -1;
    int32_t m_First = -1;
    int32_t m_Second = -1;
    int32_t m_Third = -1;

    bool operator==(const ZSControlSelector& o) const
    {
        return m_Control == o.m_Control && m_First == o.m_First && m_Second == o.m_Second && m_Third == o.m_Third;
    }
    bool operator!=(const ZSControlSelector& o) const { return !(*this == o); }
    // Whether a control at (section, bank, channel, number) is named by this selector.
    bool Matches(int32_t section, int32_t bank, int32_t channel, int32_t number) const
    {
        return (m_Control == -1 || m_Control == section) && (m_First == -1 || m_First == bank) &&
               (m_Second == -1 || m_Second == channel) && (m_Third == -1 || m_Third == number);
    }
};

// A paste of the copied preset that leaves the listed controls alone (1,090 bytes, then the
// selectors).
struct ZSMixerPresetPasteCommand : ZSMixerCommand
{
    static constexpr int32_t kSize = 1090;

    uint8_t m_KeepRouting;  // 1 leaves the channel's routing as it is
    int32_t m_Count;        // selectors that follow the record

    ZSMixerPresetPasteCommand(int32_t commandType, int32_t size);
};

// A load from a preset file or the user presets, or a copy of a file into the user presets
// (2,371 bytes, then the selectors).
struct ZSMixerPresetLoadCommand : ZSMixerCommand
{
    static constexpr int32_t kSize = 2371;
    static constexpr int kPathSize = 256;   // at most 255 bytes of UTF-8 and a NUL
    static constexpr int kNameSize = 1025;  // at most 1,024 bytes of UTF-8 and a NUL

    char m_Path[kPathSize];
    char m_Name[kNameSize];
    uint8_t m_KeepRouting;
    int32_t m_Count;

    ZSMixerPresetLoadCommand(int32_t commandType, int32_t size);
};

// A request that names a preset or a file (3,159 bytes): factory loads, saves, exports.
struct ZSMixerPresetNameCommand : ZSMixerCommand
{
    // A bare number after a field is the value the field always carries.
    static constexpr int32_t kSize = 3159;
    static constexpr int kNameSize = 1025;

    int64_t m_Form;  // 9
    char m_Name[kNameSize];
    char m_Text2[kNameSize];
    int32_t m_Zero1;
    int32_t m_Zero2;
    int64_t m_Extra;  // a factory preset's user data

    explicit ZSMixerPresetNameCommand(int32_t commandType);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSControlSelector, 16);
ZS_ASSERT_SIZE(ZSMixerPresetPasteCommand, 1090);
ZS_ASSERT_OFFSET(ZSMixerPresetPasteCommand, m_KeepRouting, 1085)
ZS_ASSERT_OFFSET(ZSMixerPresetPasteCommand, m_Count, 1086)
ZS_ASSERT_SIZE(ZSMixerPresetLoadCommand, 2371);
ZS_ASSERT_OFFSET(ZSMixerPresetLoadCommand, m_Path, 1085)
ZS_ASSERT_OFFSET(ZSMixerPresetLoadCommand, m_Name, 1341)
ZS_ASSERT_OFFSET(ZSMixerPresetLoadCommand, m_KeepRouting, 2366)
ZS_ASSERT_OFFSET(ZSMixerPresetLoadCommand, m_Count, 2367)
ZS_ASSERT_SIZE(ZSMixerPresetNameCommand, 3159);
ZS_ASSERT_OFFSET(ZSMixerPresetNameCommand, m_Form, 1085)
ZS_ASSERT_OFFSET(ZSMixerPresetNameCommand, m_Name, 1093)
ZS_ASSERT_OFFSET(ZSMixerPresetNameCommand, m_Text2, 2118)
ZS_ASSERT_OFFSET(ZSMixerPresetNameCommand, m_Zero1, 3143)
ZS_ASSERT_OFFSET(ZSMixerPresetNameCommand, m_Zero2, 3147)
ZS_ASSERT_OFFSET(ZSMixerPresetNameCommand, m_Extra, 3151)

// A paste or load record with room for `room` selectors behind it, in one zeroed heap block: the
// engine reads the selectors in place after the record. The count is set from `selectors`.
template <typename T>
struct ZSPresetCommandBlock
{
    struct Free
    {
        void operator()(T* p) const
        {
            p->~T();
            std::free(p);
        }
    };
    using Pointer = std::unique_ptr<T, Free>;

    static Pointer Make(int32_t commandType, const ZSControlSelector* selectors, std::size_t count, std::size_t room)
    {
        if (room < count)
            room = count;
        const std::size_t size = T::kSize + room * sizeof(ZSControlSelector);
        void* block = std::calloc(1, size);
        if (block == nullptr)
            return Pointer(nullptr);
        Pointer command(new (block) T(commandType, static_cast<int32_t>(size)));
        command->m_Count = static_cast<int32_t>(count);
        for (std::size_t i = 0; i < count; ++i)
            Selectors(*command)[i] = selectors[i];
        return command;
    }
    // The selectors behind a record of this form.
    static ZSControlSelector* Selectors(T& command)
    {
        return reinterpret_cast<ZSControlSelector*>(reinterpret_cast<uint8_t*>(&command) + T::kSize);
    }
    static const ZSControlSelector* Selectors(const T& command)
    {
        return reinterpret_cast<const ZSControlSelector*>(reinterpret_cast<const uint8_t*>(&command) + T::kSize);
    }
    // How many selectors the record's size leaves room for; 0 when the size is below the form's.
    static std::size_t Room(const T& command)
    {
        return command.m_Size < T::kSize
                   ? 0
                   : static_cast<std::size_t>(command.m_Size - T::kSize) / sizeof(ZSControlSelector);
    }
};

}  // namespace tqMixerNS
