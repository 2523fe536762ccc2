// The console's user-interface settings (zcsimsetupview.h).
#include "zcsimsetupview.h"

#include <cmath>
#include <map>

#include <yaml-cpp/yaml.h>

#include "zcsimstatefile.h"
#include "zssurfaceevent.h"
#include "zyamlbound.h"

namespace {

constexpr int kSetupStateVersion = 1;
constexpr uint16_t kEmpty = 0xFFFF;
constexpr double kSpeedMin = 250.0;
constexpr double kSpeedMax = 450.0;
constexpr int kSpeedOfSound = 36;

// The page's controls with the values a new console has: inputs metered before the trim, outputs
// after their faders, the input meters shown, clip at -3 dB held 2 s, peaks held 2 s, delays in
// milliseconds at 343 m/s, every switch off.
const std::map<int, double>& Defaults()
{
    static const std::map<int, double> defaults = {
        {0, 1.0},  {1, 0.0},  {2, 1.0},  {3, 0.0},  {4, 0.0},    {5, 1.0},  {6, 0.0},  {7, 1.0},
        {8, 0.0},  {9, 1.0},  {10, 0.0}, {11, 1.0}, {12, -3.0},  {13, 2.0}, {14, 2.0}, {31, 0.0},
        {32, 0.0}, {33, 1.0}, {34, 0.0}, {35, 0.0}, {36, 343.0}, {37, 0.0}, {38, 0.0}, {39, 0.0},
    };
    return defaults;
}

// The exclusive sets: choosing one member clears the others.
const std::vector<std::vector<int>>& ExclusiveSets()
{
    static const std::vector<std::vector<int>> sets = {
        {0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {32, 33, 34, 35},
    };
    return sets;
}

const std::vector<int>* SetOf(int index)
{
    for (const auto& set : ExclusiveSets())
        for (int member : set)
            if (member == index)
                return &set;
    return nullptr;
}

// Whether a value is one the control can hold.
bool Acceptable(int index, double value)
{
    if (!std::isfinite(value))
        return false;
    if (index == kSpeedOfSound)
        return value >= kSpeedMin && value <= kSpeedMax;
    if (index == 12)
        return value <= 0.0 && value >= -18.0;
    if (index == 13 || index == 14)
        return (value >= 0.0 && value <= 5.0) || value == 4294967295.0;
    return value == 0.0 || value == 1.0;
}

}  // namespace

void ZCSimSetupView::Reset(const std::string& stateFile, std::string& error)
{
    m_StateFile = stateFile;
    m_Values = Defaults();
    m_SaveError.clear();
    error.clear();
    std::string text;
    if (!SimState_Read(m_StateFile, text, error))
        return;  // nowhere to keep them, or a first run; or refused (error says why)
    std::map<int, double> read = m_Values;
    try
    {
        YAML::Node root;
        YamlBound_Load(text, YamlBound_ForFile(kSimStateMaxBytes), "setup state", root);
        if (!root.IsMap() || !root["simsetup"] || YamlBound_As<int>(root["simsetup"]) != kSetupStateVersion ||
            !root["ui"] || !root["ui"].IsMap())
        {
            error = YamlBound_Error(m_StateFile, root.Mark(),
                                    "not a setup state of version " + std::to_string(kSetupStateVersion));
            return;
        }
        ZCYamlGivenOnce<int> given;
        for (const auto& kv : root["ui"])
        {
            // Bytes that are not UTF-8 are told as such, not as a number the conversion missed.
            if (kv.first.IsScalar() && !SimFile_IsUtf8(kv.first.Scalar()))
            {
                error = YamlBound_Error(m_StateFile, kv.first.Mark(), "ui: a key that is not UTF-8 text");
                return;
            }
            if (kv.second.IsScalar() && !SimFile_IsUtf8(kv.second.Scalar()))
            {
                error = YamlBound_Error(m_StateFile, kv.second.Mark(),
                                        "ui." + kv.first.Scalar() + ": not UTF-8 text, where a number belongs");
                return;
            }
            const int index = YamlBound_As<int>(kv.first);
            const double value = YamlBound_As<double>(kv.second);
            if (Defaults().count(index) == 0 || !Acceptable(index, value))
            {
                error = YamlBound_Error(m_StateFile, kv.second.Mark(),
                                        "control " + std::to_string(index) + " cannot hold " + kv.second.Scalar());
                return;
            }
            // Two texts of one number ("12", "+12") are one control: the second would silently win.
            const std::string path = "ui." + kv.first.Scalar();
            if (const ZSYamlFirstGiven* first = given.Add(index, path, kv.first.Mark()))
            {
                error = YamlBound_Error(m_StateFile, kv.first.Mark(),
                                        path + ": " +
                                            ZCYamlGivenOnce<int>::Refusal("control " + std::to_string(index), *first));
                return;
            }
            read[index] = value;
        }
    }
    catch (const std::exception& e)
    {
        // One form with the other state files' refusals: the file and the place, never the
        // library's own text; whatever failed, memory included, refuses the file.
        error = YamlBound_Error(m_StateFile, e);
        return;
    }
    m_Values = read;
}

bool ZCSimSetupView::OnEvent(const ZSSurfaceEvent& event, std::vector<ZTAnswer>& answers)
{
    const auto& id = event.m_ControlID;
    if (id.m_ViewID.m_View != kView)
        return false;
    // The setup tab's report of the page it shows: the page's values follow.
    if (id.m_Path[0] == kPageReport && event.m_Value == kSubView)
    {
        for (const auto& kv : m_Values)
            answers.push_back(kv);
        return true;
    }
    if (id.m_ViewID.m_SubView != kSubView || id.m_Path[0] != kSettingsControl || event.m_ValueType == kUserKeyValueKind)
        return false;
    const int index = id.m_Path[4] == kEmpty ? -1 : id.m_Path[4];
    const auto found = m_Values.find(index);
    if (found == m_Values.end() || !Acceptable(index, event.m_Value))
        return true;
    found->second = event.m_Value;
    if (const std::vector<int>* set = SetOf(index))
    {
        // A member chosen clears the others; a member cleared leaves the set as the page shows it.
        for (int member : *set)
        {
            if (member != index && event.m_Value == 1.0)
                m_Values[member] = 0.0;
            answers.push_back({member, m_Values[member]});
        }
    }
    else
    {
        answers.push_back({index, event.m_Value});
    }
    Save();
    return true;
}

bool ZCSimSetupView::Value(int index, double& value) const
{
    const auto found = m_Values.find(index);
    if (found == m_Values.end())
        return false;
    value = found->second;
    return true;
}

void ZCSimSetupView::Save()
{
    if (m_StateFile.empty())
        return;
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << "simsetup" << YAML::Value << kSetupStateVersion;
    out << YAML::Key << "ui" << YAML::Value << YAML::BeginMap;
    for (const auto& kv : m_Values)
        out << YAML::Key << kv.first << YAML::Value << SimFile_Number(kv.second);
    out << YAML::EndMap << YAML::EndMap;
    const std::string text = std::string(out.c_str()) + "\n";
    m_SaveError = m_Write ? m_Write(m_StateFile, text) : SimState_Write(m_StateFile, text);
}
