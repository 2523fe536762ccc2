#include "zcsavedpositions.h"

#include <yaml-cpp/yaml.h>

#include "zyamlbound.h"

ZSSavedPosition ReadSavedPosition(const YAML::Node& entry)
{
    ZSSavedPosition saved;
    try
    {
        if (!entry["x"])
            return saved;
        saved.m_X = YamlBound_As<int>(entry["x"]);
        if (!entry["y"])
            return saved;
        saved.m_Y = YamlBound_As<int>(entry["y"]);
    }
    catch (const YAML::Exception&)
    {
        saved.m_bMalformed = true;
        return saved;
    }
    saved.m_bFound = true;
    try
    {
        if (entry["fullScreen"])
            saved.m_bFullScreen = entry["fullScreen"].as<std::string>() == "true";
    }
    catch (const YAML::Exception&)
    {
        saved.m_bMalformed = true;  // the position still holds
    }
    return saved;
}

namespace {

// The name the refusals give the document: the setting it is kept under.
const char kSavedPositionsSetting[] = "Positions";

}  // namespace

ZSSavedPositions ReadSavedPositions(const std::string& text)
{
    ZSSavedPositions saved;
    YAML::Node root;
    try
    {
        // Aliases expanding past what the text holds would detach a window for each use.
        YamlBound_Load(text, YamlBound_ForFile(text.size()), "saved positions", root);
    }
    catch (const std::exception& e)
    {
        // Not YAML, past its bound or out of memory: nothing is restored.
        saved.m_bMalformed = true;
        saved.m_Reason = YamlBound_Error(kSavedPositionsSetting, e);
        return saved;
    }
    if (!root.IsMap())
        return saved;
    const YAML::Node main = root[kSavedPositionsMainKey];
    if (main)
    {
        saved.m_bHasMain = true;
        saved.m_Main = ReadSavedPosition(main);
    }
    ZCYamlGivenOnce<int> given;
    for (const auto& item : root)
    {
        // A key is a view id when it reads as one, as a lookup by number would take it.
        int view = 0;
        if (!YamlBound_Decode(item.first, view))
            continue;
        // One view under two texts of its number: one entry would place the window and the other
        // be lost without a word. Refused whole, as any damaged document is.
        if (const ZSYamlFirstGiven* first = given.Add(view, item.first.Scalar(), item.first.Mark()))
        {
            ZSSavedPositions refused;
            refused.m_bMalformed = true;
            refused.m_Reason = YamlBound_Error(
                kSavedPositionsSetting, item.first.Mark(),
                item.first.Scalar() + ": " + ZCYamlGivenOnce<int>::Refusal("view " + std::to_string(view), *first));
            return refused;
        }
        saved.m_Views.emplace(view, ReadSavedPosition(item.second));
    }
    return saved;
}
