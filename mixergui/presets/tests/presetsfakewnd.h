// A main window for the preset tests: keeps the bytes of every command and parameter write, answers
// the reads the presets make from a small state, and lets a test set each command's result.
#pragma once

#include <QMenu>

#include <cstring>
#include <map>
#include <vector>

#include "isceneactionadder.h"
#include "zcfakemainwnd.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"

// Answers from public fields and logs into public vectors, with no console behind it: a test fills
// the fields, runs the preset code, then inspects the vectors. The two sides are not connected, so
// a recorded command adds nothing to m_UserNames and a recorded colour write leaves m_Colours as
// it was. Commands, parameter writes and struct writes are kept as raw bytes, which At and TextAt
// read back by byte offset. Entries stand in call order and pile up until the test clears them.
class ZCPresetsFakeWnd : public ZCFakeMainWnd
{
public:
    using ZTBytes = std::vector<uint8_t>;

    int SendMixerCommand(tqMixerNS::ZSMixerCommand* command) override
    {
        const auto* b = reinterpret_cast<const uint8_t*>(command);
        // Copied before m_Result is set below, so the recorded bytes show that field as the caller
        // left it. The length comes from m_Size, which takes in the fields of a derived command
        // too.
        m_Commands.emplace_back(b, b + command->m_Size);
        auto it = m_Results.find(command->m_CommandType);
        // The result goes into the record and the return value alike: with m_Results[type] = -19
        // the caller sees -19 in both. A type without an entry succeeds with 0.
        command->m_Result = it != m_Results.end() ? it->second : 0;
        return command->m_Result;
    }
    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override
    {
        if (param->m_Type == 3002 || param->m_Type == 3003)
        {
            auto* names = static_cast<tqMixerNS::ZSMixerParamPresetName*>(param);
            // The request carries the path in the first name slot, which the loop below
            // overwrites, so it has to be taken first.
            if (param->m_Type == 3003)
                m_ListedPaths.push_back(names->m_Names[0].c_str());
            const std::vector<std::string>& list = param->m_Type == 3002 ? m_UserNames : m_FileNames;
            names->m_Count = static_cast<int32_t>(list.size());
            for (std::size_t i = 0; i < list.size(); ++i)
                names->m_Names[i] = list[i].c_str();
            return 0;
        }
        if (param->m_Type == 3001)
        {
            auto* tree = static_cast<tqMixerNS::ZSMixerParamMemObj*>(param);
            tree->m_Data.Assign(m_FactoryYaml.data(), m_FactoryYaml.size());
            return 0;
        }
        // When m_CurrentRead is not 0 the record stays untouched and the caller gets only that
        // code. Types not handled here answer 0, also with the record untouched.
        if (param->m_Type == 3004 && m_CurrentRead == 0)
        {
            auto* info = static_cast<tqMixerNS::ZSMixerParamStr*>(param);
            info->m_Str = m_CurrentName.c_str();
            info->m_Value = m_CurrentState;
        }
        return param->m_Type == 3004 ? m_CurrentRead : 0;
    }
    int SetMixerParam(tqMixerNS::ZSMixerParam* param) override
    {
        const auto* b = reinterpret_cast<const uint8_t*>(param);
        // The length is the test's m_ParamSize, not one read from the record, so it must not
        // exceed the size of the object passed in.
        m_ParamWrites.emplace_back(b, b + m_ParamSize);
        return 0;
    }
    int GetCurrentChannelTrackID(tqMixerNS::ZSTrackID& track) override
    {
        // Filled in even when m_TrackRead reports a failure.
        track = m_Track;
        return m_TrackRead;
    }
    bool IsPresetFilterSupported() override { return m_bFilter; }
    int PrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool, const QString&) override
    {
        for (std::size_t i = 0; i < m_Scenes.size(); ++i)
            adder->AddSceneAction(menu, m_Scenes[i], static_cast<int>(i));
        return 0;
    }
    void StepCurrentChannel(int step) override { m_Steps.push_back(step); }
    int GetSceneCount() override { return static_cast<int>(m_Scenes.size()); }
    bool IsCurrentChannelRecallSafe() override { return m_bRecallSafe; }
    void GetSessionFolderPath(QString& path) override { path = m_SessionFolder; }
    void GetCurrentSessionName(int, QString& name, bool& dirty) override
    {
        name = m_SessionName;
        dirty = false;
    }

    // Reads of the colour picker: the palette, the current track's colour, default and name.
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        if (record->m_Kind == tqMixerNS::eMixerStructKind_Param)
        {
            // Any record of the parameter kind is taken for the palette, and it is filled whatever
            // m_PaletteRead then answers.
            auto* palette = static_cast<tqMixerNS::ZSMixerParamColorPalette*>(record);
            palette->m_Count = static_cast<uint32_t>(m_Palette.size());
            for (std::size_t i = 0; i < m_Palette.size(); ++i)
            {
                palette->m_Colors[i].m_Red = m_Palette[i][0];
                palette->m_Colors[i].m_Green = m_Palette[i][1];
                palette->m_Colors[i].m_Blue = m_Palette[i][2];
            }
            return m_PaletteRead;
        }
        auto* control = static_cast<tqMixerNS::ZSMixerControl*>(record);
        // One name serves all tracks; m_Value is not written on this path.
        if (control->m_ControlRef.m_Section == 8)
        {
            tqMixerNS::CopyTextField(control->m_Text, sizeof control->m_Text, m_TrackName.c_str());
            return 0;
        }
        const auto colour = m_Colours.find({control->m_ControlRef.m_TrackType, control->m_ControlRef.m_TrackIndex});
        // Selector 2 wins over the map. With m_Colours holding 7.0 for {1, 4}, that track reads
        // 7.0, {1, 5} reads 0.0, and either reads m_DefaultColour under selector 2.
        control->m_Value = control->m_ValueSelector == 2 ? m_DefaultColour
                           : colour != m_Colours.end()   ? colour->second
                                                         : 0.0;
        return 0;
    }
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        if (m_SetResult != 0)
            return m_SetResult;
        const auto* control = static_cast<const tqMixerNS::ZSMixerControl*>(record);
        // Each accepted write adds one entry here and one to m_StructWrites, so the same index in
        // both means the same write.
        m_ColourWrites.push_back({control->m_Value, control->m_Extra1 == 8});
        const auto* b = reinterpret_cast<const uint8_t*>(record);
        m_StructWrites.emplace_back(b, b + record->m_Size);
        return 0;
    }

    struct ZSColourWrite
    {
        double m_Index;
        bool m_bPreview;
        bool operator==(const ZSColourWrite& o) const { return m_Index == o.m_Index && m_bPreview == o.m_bPreview; }
    };

    int m_SetResult = 0;  // what SetMixerStruct answers; not 0 writes nothing
    std::vector<ZTBytes> m_Commands;
    std::map<int, int> m_Results;
    std::vector<ZTBytes> m_ParamWrites;
    std::size_t m_ParamSize = 41;
    std::vector<ZTBytes> m_StructWrites;
    std::vector<ZSColourWrite> m_ColourWrites;
    std::vector<int> m_Steps;
    std::string m_CurrentName;
    int m_CurrentState = 0;
    int m_CurrentRead = 0;
    tqMixerNS::ZSTrackID m_Track{0, 0};
    int m_TrackRead = 0;
    bool m_bFilter = true;
    std::vector<QString> m_Scenes;
    std::vector<std::array<uint8_t, 3>> m_Palette;
    int m_PaletteRead = 0;
    std::map<std::pair<int32_t, int32_t>, double> m_Colours;
    double m_DefaultColour = 0.0;
    std::string m_TrackName;
    std::vector<std::string> m_UserNames;
    std::vector<std::string> m_FileNames;
    std::vector<std::string> m_ListedPaths;
    std::string m_FactoryYaml;
    bool m_bRecallSafe = false;
    QString m_SessionFolder = QStringLiteral("/tmp");
    QString m_SessionName;
};

// Reads a field of a recorded record.
template <typename T>
T At(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    T value{};
    // A field that does not fit whole reads as zero: in 8 bytes an int32_t at offset 4 is read, at
    // offset 5 it gives 0. Copying the bytes also allows unaligned offsets.
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

inline std::string TextAt(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t width)
{
    // Keeps the subtraction below from wrapping round.
    if (offset >= bytes.size())
        return std::string();
    const char* p = reinterpret_cast<const char*>(bytes.data() + offset);
    // Ends at the first null, the field's width or the record's end, whichever comes first: offset
    // 6 of 10 bytes with width 16 looks at 4 bytes.
    return std::string(p, strnlen(p, std::min(width, bytes.size() - offset)));
}
