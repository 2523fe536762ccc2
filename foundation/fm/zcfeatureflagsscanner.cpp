// Feature flags from the user's "FeatureFlags.yaml".
#include "fm/zcfeatureflagsscanner.h"

#include "utils/zlog.h"

#include "fm/zcfeatureflagsreader.h"
#include "fm/zcfilesystem.h"
#include "fm/zcstfile.h"

#include <string>
#include <strings.h>
#include <utility>

namespace tqTarnoV12_3_0_112 {

namespace {

const char* const kOnWords[] = {"True", "Yes", "On"};
const char* const kOffWords[] = {"False", "No", "Off"};

bool IsOneOf(const ZCFixedStringBase& value, const char* const (&words)[3])
{
    for (const char* word : words)
        if (strcasecmp(value.c_str(), word) == 0)
            return true;
    return false;
}

}  // namespace

ZCFeatureFlagsScanner::ZCFeatureFlagsScanner() : m_FileExists(false), m_PathSet(false) {}

ZCFeatureFlagsScanner::ZCFeatureFlagsScanner(const ZCFeatureFlagsScanner& other)
    : m_FilePath(other.m_FilePath),
      m_FileExists(other.m_FileExists),
      m_PathSet(other.m_PathSet)
{}

ZCFeatureFlagsScanner::ZCFeatureFlagsScanner(ZCFeatureFlagsScanner&& other) noexcept
    : m_FilePath(std::move(other.m_FilePath)),
      m_FileExists(other.m_FileExists),
      m_PathSet(other.m_PathSet)
{}

ZCFeatureFlagsScanner& ZCFeatureFlagsScanner::operator=(const ZCFeatureFlagsScanner& other)
{
    m_FilePath = other.m_FilePath;
    m_FileExists = other.m_FileExists;
    m_PathSet = other.m_PathSet;
    return *this;
}

ZCFeatureFlagsScanner& ZCFeatureFlagsScanner::operator=(ZCFeatureFlagsScanner&& other) noexcept
{
    m_FilePath = std::move(other.m_FilePath);
    m_FileExists = other.m_FileExists;
    m_PathSet = other.m_PathSet;
    return *this;
}

ZCFeatureFlagsScanner::~ZCFeatureFlagsScanner() = default;

bool ZCFeatureFlagsScanner::IsFeatureFlagEnabled(const char* name, bool defaultValue)
{
    if (!m_PathSet)
    {
        SetFeatureFlagFilePath();
        m_PathSet = true;
    }
    const ZCFixedString<63> value = GetFeatureValue(name, defaultValue ? "True" : "False");
    if (IsOneOf(value, kOffWords))
        return false;
    if (IsOneOf(value, kOnWords))
        return true;
    return defaultValue;
}

ZCFixedString<63> ZCFeatureFlagsScanner::GetFeatureValue(const char* name, const char* defaultValue)
{
    ZCFixedString<63> result(defaultValue);
    if (!m_FileExists || !name)
        return result;
    try
    {
        FM::ZCStFileRead file(m_FilePath);
        if (!file.IsValid())
            return result;
        std::string text;
        if (file.ReadToStdString(text) != eNoErr)
            return result;
        std::string value;
        if (ReadFeatureFlagValue(text.data(), text.size(), name, value))
            result = value.c_str();
    }
    catch (const std::exception& e)
    {
        // Whatever went wrong, the default stands.
        ZLOG(5, "feature flag " << name << " not read: " << e.what());
    }
    return result;
}

int ZCFeatureFlagsScanner::SetFeatureFlagFilePath()
{
    FM::ZCStPath path(FM::eUserDomain, FM::eTarnoPreferencesFolder);
    if (!path.IsValid())
        return path.GetError();
    FM::CreateFolder(path);
    path.Append("FeatureFlags.yaml");
    if (!path.IsValid())
        return path.GetError();
    m_FilePath = std::move(path);
    m_FileExists = m_FilePath.IsExist();
    return eNoErr;
}

}  // namespace tqTarnoV12_3_0_112
