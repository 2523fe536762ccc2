// Looks one flag up in the feature-flag file's YAML text.
#include "fm/zcfeatureflagsreader.h"

#include <yaml-cpp/yaml.h>

namespace tqTarnoV12_3_0_112 {

bool ReadFeatureFlagValue(const char* data, size_t size, const char* name, std::string& value)
{
    if (!data || !name)
        return false;
    try
    {
        const YAML::Node root = YAML::Load(std::string(data, size));
        if (!root.IsMap())
            return false;
        const YAML::Node flags = root["FeatureFlags"];
        if (!flags.IsDefined() || !flags.IsMap())
            return false;
        const YAML::Node flag = flags[name];
        if (!flag.IsDefined() || !flag.IsScalar())
            return false;
        value = flag.Scalar();
        return true;
    }
    catch (...)
    {
        // Parse errors, invalid nodes, anything else: the caller keeps its default.
        return false;
    }
}

}  // namespace tqTarnoV12_3_0_112
