// Looks flags up in the feature-flag file's YAML text.
#include "fm/zcfeatureflagsreader.h"

#include <yaml-cpp/yaml.h>

#include "zyamlbound.h"

namespace tqTarnoV12_3_0_112 {

bool ReadFeatureFlagValues(const char* data, size_t size, std::map<std::string, std::string>& values)
{
    values.clear();
    if (!data)
        return false;
    try
    {
        // Aliases expanding past what a file of this size holds, a name given twice, a quote left
        // open: the file counts as broken.
        YAML::Node root;
        YamlBound_Load(std::string(data, size), YamlBound_ForFile(size), "feature-flag file", root);
        if (!root.IsMap())
            return false;
        const YAML::Node flags = root["FeatureFlags"];
        if (!flags.IsDefined() || !flags.IsMap())
            return false;
        for (const auto& entry : flags)
            if (entry.first.IsScalar() && entry.second.IsScalar())
                values.emplace(entry.first.Scalar(), entry.second.Scalar());
        return true;
    }
    catch (...)
    {
        // Parse errors, invalid nodes, anything else: the caller keeps its defaults.
        values.clear();
        return false;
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
