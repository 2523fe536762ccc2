// Looks flags up in the feature-flag file's YAML text.
#include "fm/zcfeatureflagsreader.h"

#include <yaml-cpp/yaml.h>

#include "zyamlbound.h"

namespace tqTarnoV12_3_0_112 {

bool ReadFeatureFlagValues(const char* data, size_t size, std::map<std::string, std::string>& values, std::string* why)
{
    values.clear();
    if (!data)
        return false;
    const auto refuse = [why](const YAML::Mark& at, const std::string& reason) {
        if (why != nullptr)
            *why = at.is_null() ? reason
                                : std::to_string(at.line + 1) + ":" + std::to_string(at.column + 1) + ": " + reason;
        return false;
    };
    try
    {
        // Aliases expanding past what a file of this size holds, a name given twice, a quote left
        // open: the file counts as broken. UTF-16 or UTF-32 with its byte-order mark is YAML too.
        YAML::Node root;
        YamlBound_Load(YamlBound_Utf8(std::string(data, size)), YamlBound_ForFile(size), "feature-flag file", root);
        if (!root.IsMap())
            return refuse(root.Mark(), "not a map with the key FeatureFlags");
        const YAML::Node flags = root["FeatureFlags"];
        if (!flags.IsDefined() || !flags.IsMap())
            return refuse(flags.IsDefined() ? flags.Mark() : root.Mark(), "FeatureFlags: not a map of flags");
        for (const auto& entry : flags)
            if (entry.first.IsScalar() && entry.second.IsScalar())
                values.emplace(entry.first.Scalar(), entry.second.Scalar());
        return true;
    }
    catch (const std::exception& e)
    {
        // Parse errors, invalid nodes, anything else: the caller keeps its defaults.
        values.clear();
        const auto* yaml = dynamic_cast<const YAML::Exception*>(&e);
        return refuse(yaml != nullptr ? yaml->mark : YAML::Mark::null_mark(), YamlBound_Reason(e));
    }
}

bool ReadFeatureFlagValue(const char* data, size_t size, const char* name, std::string& value)
{
    if (!data || !name)
        return false;
    std::map<std::string, std::string> values;
    if (!ReadFeatureFlagValues(data, size, values))
        return false;
    return FindFeatureFlagValue(values, name, value);
}

bool FindFeatureFlagValue(const std::map<std::string, std::string>& values, const char* name, std::string& value)
{
    if (!name)
        return false;
    const auto it = values.find(name);
    if (it == values.end())
        return false;
    value = it->second;
    return true;
}

}  // namespace tqTarnoV12_3_0_112
