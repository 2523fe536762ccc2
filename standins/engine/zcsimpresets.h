// The simulated console's channel presets: the factory tree, the user presets (at most 256, kept in
// a preset file under the sessions folder), preset files, each channel's current preset with its
// dirty state, and the copy buffer. A preset is the controls of one channel except its name and
// colour. Touched only under the console's engine lock; the console's road is
// zcsimconsole_presets.cpp.
//
// Preset files (".xps") are YAML of ours, written atomically:
//
//   xps: 1
//   presets:
//     - name: Lead Vocal
//       controls:
//         - {at: [0, 0, 0, 0], value: 0.45}           # section, bank, channel, control number
//         - {at: [7, 0, -1, 0], value: 0.8, text: ""}
//
// A file of another version or without the list is refused whole; so is a file with a malformed
// entry when it is imported. The user presets' own file keeps its good entries: the damaged file is
// kept aside under a name of its own, its good presets are written back, and the user is told once.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zcsimstores.h"
#include "zemixercontrolids.h"
#include "zsmixerpresetcommand.h"
#include "zssurfaceids.h"

struct ZSSimPreset
{
    using ZTAt = std::array<int32_t, 4>;  // section, bank, channel, control number

    std::string m_Name;
    std::map<ZTAt, ZCSimControlStore::ZSEntry> m_Controls;

    bool operator==(const ZSSimPreset& o) const { return m_Name == o.m_Name && m_Controls == o.m_Controls; }
};

// One entry of the factory tree: a preset (no children) or a sub-menu.
struct ZSSimFactoryNode
{
    std::string m_Title;
    int32_t m_Index = -1;
    uint64_t m_UserData = ~uint64_t{0};
    std::vector<ZSSimFactoryNode> m_Children;
};

// Where a channel's current preset came from, and whether the channel changed since.
struct ZSSimChannelPreset
{
    std::string m_Name;
    int32_t m_State = 0;  // 0 none, 1 factory, 2 user
    bool m_bDirty = false;
};

class ZCSimPresets
{
public:
    static constexpr std::size_t kMaxUserPresets = 256;
    static constexpr std::size_t kMaxNameBytes = 127;
    static constexpr int32_t kNameSection = tqMixerNS::eSection_ChannelName;
    static constexpr int32_t kColourSection = tqMixerNS::eSection_Colour;
    // Files larger than this are refused unread, and none is written: the 256 user presets, each
    // with a channel's 256 controls (as in the largest session) written at their widest, take about
    // 4 MB.
    static constexpr long long kMaxFileBytes = 8 * 1024 * 1024;
    // The most controls a preset file holds, all its presets together: every control of the
    // largest console (512 tracks of 256 controls), which the 256 user presets of a channel's
    // controls each stay well within. A file with more is refused, and none is written.
    static constexpr std::size_t kMaxControls = 512 * 256;
    // The most values (each scalar, list and map, an alias counted as all it names) a preset file's
    // parse builds: eleven for each of kMaxControls controls written as the console writes them
    // ({at: [four ids], value: v, text: t}), and room for the presets' names and lists.
    static constexpr std::size_t kMaxValues = kMaxControls * 11 + 65536;
    // The most bytes of text its parse takes, an alias counted as the text it names: a file of
    // kMaxFileBytes with every escape that widens as it is read, and room. A few lines that name one
    // long text in every control of every preset are refused as they are parsed.
    static constexpr std::size_t kMaxTextBytes = 2 * static_cast<std::size_t>(kMaxFileBytes);

    static constexpr int kUnreadable = -1;
    static constexpr int kNoPreset = -9;
    static constexpr int kTaken = -17;
    static constexpr int kFull = -19;
    static constexpr int kUnknown = -29;
    static constexpr int kMissing = -1002;
    static constexpr int kNotWritable = -1006;
    static constexpr int kBadArgument = -1017;

    // A new console run: the built-in factory tree, no channel state, and the user presets read
    // from userFile ("" keeps them in memory only; a missing file starts empty). A damaged file is
    // kept aside before anything is written and its good presets stay; notice then tells the user
    // what happened (else it is empty).
    void Reset(const std::string& userFile, std::string& notice);
    void Reset(const std::string& userFile)
    {
        std::string notice;
        Reset(userFile, notice);
    }
    // The user presets file as ReadUserFile found it, for AdoptUserFile.
    struct ZSUserFileRead
    {
        int m_Result = kMissing;  // as ReadFile answers, or kSimReadStopped
        std::vector<ZSSimPreset> m_Presets;
        std::string m_Error;
        std::vector<std::string> m_Skipped;
    };
    // Reads the user presets file with its malformed entries left out; stop ends the parse. Touches
    // nothing of a console: any thread, without its lock (the file may be as large as a session).
    static ZSUserFileRead ReadUserFile(const std::string& path, const std::atomic<bool>* stop = nullptr);
    // From now on the user presets are kept in userFile, and they are what was read from it (a
    // missing file: none). A damaged file is then kept aside before anything is written and its
    // good presets are written back; notice tells the user what happened (else it is empty). Not
    // for a read that was stopped.
    void AdoptUserFile(const std::string& userFile, ZSUserFileRead read, std::string& notice);

    // The factory tree as the YAML sequence the menu reads (title, index, menuID, userData, flags,
    // subMenu), or the text a test put in its place.
    std::string FactoryYaml() const;
    void OverrideFactoryYaml(const std::string& text, bool on);
    // The factory preset of the tree with that user data, else the one with that title; null when
    // neither is found.
    const ZSSimPreset* FindFactory(uint64_t userData, const std::string& title) const;

    std::vector<std::string> UserNames() const;
    const ZSSimPreset* FindUser(const std::string& name) const;
    // Stores a user preset: replaces the one of that name, or adds it (kFull past 256). With
    // mustBeNew a name in use answers kTaken. kBadArgument for an empty name, one over 127 bytes or
    // one the console could not keep (SimText_WhyNotKept).
    int SaveUser(const ZSSimPreset& preset, bool mustBeNew);
    int DeleteUser(const std::string& name);
    // No channel carries a preset any more.
    void ForgetChannels() { m_Channels.clear(); }
    // kUnknown for an unknown old name, kTaken when the new one is in use, kBadArgument for a new
    // name SaveUser refuses.
    int RenameUser(const std::string& oldName, const std::string& newName);
    // Adds the presets to the user presets (same names replace); kFull, with nothing added, when
    // they would not fit.
    int AddUsers(const std::vector<ZSSimPreset>& presets);
    const std::vector<ZSSimPreset>& Users() const { return m_Users; }
    // Every factory preset, in tree order.
    std::vector<ZSSimPreset> FactoryPresets() const;

    // Preset files. Read: 0, kMissing, kUnreadable (error says why). Write: 0 or kNotWritable.
    static std::string RenderFile(const std::vector<ZSSimPreset>& presets);
    // With `skipped` a malformed entry is left out and described there, and the others are read;
    // without it the file is refused whole. Every refusal reads "<file>:<line>:<column>: <field>:
    // <why>" (YamlBound_Error), or "<file>: <why>" where there is no place.
    // A set stop ends the parse: kSimReadStopped, which says nothing of the file.
    static int ParseFile(const std::string& text, const std::string& file, std::vector<ZSSimPreset>& out,
                         std::string& error, std::vector<std::string>* skipped = nullptr,
                         const std::atomic<bool>* stop = nullptr);
    // The bytes RenderFile writes for the presets, or a count of at most `within` when they surely
    // take no more than that (counted without rendering). A file whose presets would not be written
    // again within kMaxFileBytes is refused when it is read.
    static std::size_t SavedSize(const std::vector<ZSSimPreset>& presets, std::size_t within);
    static int ReadFile(const std::string& path, std::vector<ZSSimPreset>& out, std::string& error,
                        std::vector<std::string>* skipped = nullptr, const std::atomic<bool>* stop = nullptr);
    // Writes nothing (kNotWritable, error saying why) past the reader's bounds or with a name or
    // text the reader would refuse as one the console could not keep (SimText_WhyNotKept).
    static int WriteFile(const std::string& path, const std::vector<ZSSimPreset>& presets, std::string& error);
    // Whether a path from the program may name a preset file: absolute, no "." or ".." part.
    static bool IsUsablePath(const std::string& path);

    // The channel's controls as a preset (its name and colour left out).
    static ZSSimPreset Capture(const ZCSimControlStore& controls, const tqMixerNS::ZSTrackID& track,
                               const std::string& name);
    // How much of the channel a preset is put on.
    enum class ZEApply
    {
        // The preset is the channel's sound whole: every control it lacks goes back to its
        // untouched value; the channel's routing (its widths with their layouts, its tap) stays.
        eSoundKeepingRouting,
        // As eSoundKeepingRouting, and the routing is the preset's too: a routing control it
        // lacks goes back to its untouched value as well.
        eSoundAndRouting,
        // Only the preset's own controls change (a plug-in rack's paste); every other control and
        // the routing stay as they are.
        eItsControlsOnly,
    };
    // Puts the preset on the channel as `how` says, except the name, the colour and what a
    // selector in `excluded` names: those stay as they are. The keys whose value changed are
    // returned.
    static std::vector<ZCSimControlStore::ZTKey> Apply(const ZSSimPreset& preset, ZCSimControlStore& controls,
                                                       const tqMixerNS::ZSTrackID& track,
                                                       const std::vector<tqMixerNS::ZSControlSelector>& excluded,
                                                       ZEApply how = ZEApply::eSoundKeepingRouting);

    ZSSimChannelPreset& Channel(const tqMixerNS::ZSTrackID& track);
    // Every channel's preset state the console holds, by track type and index.
    const std::map<std::pair<int32_t, int32_t>, ZSSimChannelPreset>& Channels() const { return m_Channels; }
    // A copy of the current channel's preset for a later paste; empty name when nothing was copied.
    bool HasCopy() const { return m_bHasCopy; }
    const ZSSimPreset& Copy() const { return m_Copy; }
    void SetCopy(const ZSSimPreset& preset);
    // The rack's controls copied for a plug-in paste, apart from the channel copy.
    bool HasRackCopy() const { return m_bHasRackCopy; }
    const ZSSimPreset& RackCopy() const { return m_RackCopy; }
    void SetRackCopy(const ZSSimPreset& preset);
    const std::string& UserFile() const { return m_UserFile; }
    // Writes the user presets to their file (nothing when there is none, or while a damaged file
    // that could not be kept aside is still in its place).
    int PersistUsers(std::string& error) const;

private:
    std::vector<ZSSimFactoryNode> m_Factory;
    std::map<uint64_t, ZSSimPreset> m_FactoryPresets;  // by user data
    std::vector<ZSSimPreset> m_Users;
    std::map<std::pair<int32_t, int32_t>, ZSSimChannelPreset> m_Channels;
    ZSSimPreset m_Copy;
    bool m_bHasCopy = false;
    ZSSimPreset m_RackCopy;
    bool m_bHasRackCopy = false;
    std::string m_UserFile;
    bool m_bUserFileHeld = false;  // a damaged file stays where it is: never written over
    std::string m_FactoryOverride;
    bool m_bFactoryOverride = false;
};
