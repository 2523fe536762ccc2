// Reading the factory-preset menu description (see zcpresetmenudescription.h).
#include "zcpresetmenudescription.h"

#include "zutf8cut.h"
#include "zyamlbound.h"

#include <limits>
#include <stdexcept>

#include <yaml-cpp/yaml.h>

namespace {
// A conversion the YAML library refuses, or a value outside the key's range, ends the read.
template <typename T>
T Convert(const YAML::Node& node, const char* key)
{
    if constexpr (std::numeric_limits<T>::is_signed)
    {
        const long long wide = YamlBound_As<long long>(node);
        // The check runs on the wide value because the cast alone would wrap: a menuID of 40000 is
        // above the int16_t limit of 32767, so it throws instead of becoming -25536.
        if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max())
            throw std::range_error(std::string(key) + " out of range");
        return static_cast<T>(wide);
    }
    else
    {
        // The library would read "-1" as a huge unsigned number.
        const std::string& text = node.Scalar();
        if (text.find('-') != std::string::npos)
            throw std::range_error(std::string(key) + " is negative");
        const unsigned long long wide = YamlBound_As<unsigned long long>(node);
        // For uint32_t this refuses 4294967296 and up; for uint64_t it can't be true, so a number
        // beyond 64 bits is left to YamlBound_As.
        if (wide > std::numeric_limits<T>::max())
            throw std::range_error(std::string(key) + " out of range");
        return static_cast<T>(wide);
    }
}

// A key whose node is present but not a scalar keeps its default.
template <typename T>
void ReadScalar(const YAML::Node& entry, const char* key, T& out)
{
    // Indexing a const node doesn't add the key: a missing one gives a node that tests false, and
    // out keeps its default.
    const YAML::Node node = entry[key];
    if (node && node.IsScalar())
        out = Convert<T>(node, key);
}

// Reads one level and calls itself for each sub-menu, the root being depth 0. where is rewritten
// before an element's keys are read, so when a conversion throws it names that entry, counted from
// 1 within its level.
void ReadLevel(const YAML::Node& sequence, int depth, std::vector<ZSPresetMenuEntry>& out, std::string& where)
{
    if (depth > ZCPresetMenuDescription::kMaxDepth)
        throw std::range_error("sub-menus nested too deeply");
    for (std::size_t i = 0; i < sequence.size(); ++i)
    {
        where = "entry " + std::to_string(i + 1) + " at depth " + std::to_string(depth);
        const YAML::Node element = sequence[i];
        // An element that isn't a map is skipped without an error, but it still counts in the
        // reported position.
        if (!element.IsMap())
            continue;
        ZSPresetMenuEntry entry;
        const YAML::Node title = element["title"];
        if (title && title.IsScalar())
            entry.m_Title = Utf8Cut(title.Scalar(), ZSPresetMenuEntry::kMaxTitleBytes);
        ReadScalar(element, "index", entry.m_Index);
        ReadScalar(element, "menuID", entry.m_MenuID);
        ReadScalar(element, "userData", entry.m_UserData);
        ReadScalar(element, "flags", entry.m_Flags);
        const YAML::Node sub = element["subMenu"];
        entry.m_bSubMenu = sub && sub.IsSequence();
        // Appended before its sub-menu is read, so children read ahead of a failure stay in the
        // tree. A bad index or flags value throws earlier and leaves this entry out. The recursion
        // appends to m_Children, not to out, so the reference from back() stays valid.
        out.push_back(entry);
        if (entry.m_bSubMenu)
            ReadLevel(sub, depth + 1, out.back().m_Children, where);
    }
}
}  // namespace

int ZCPresetMenuDescription::Read(const char* data, std::size_t size, std::vector<ZSPresetMenuEntry>& entries,
                                  std::string& error)
{
    entries.clear();
    YAML::Node root;
    try
    {
        // Aliases expanding past what the text holds would build a menu entry for each use.
        YamlBound_Load(YamlBound_Utf8(std::string(data != nullptr ? data : "", data != nullptr ? size : 0)),
                       YamlBound_ForFile(data != nullptr ? size : 0), "description", root);
    }
    catch (const std::exception& e)
    {
        error = YamlBound_Error("the description", e);
        return -1;
    }
    if (!root.IsSequence())
    {
        error = "the description is not a sequence";
        return -1;
    }
    std::string where;
    try
    {
        ReadLevel(root, 0, entries, where);
    }
    catch (const std::exception& e)
    {
        error = where + ": " + YamlBound_Reason(e);
        return -2;
    }
    return 0;
}
