// The bounded walk over a yaml-cpp tree and the one form of a reader's refusal (zyamlbound.h).
#include "zyamlbound.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// Steps between two looks at the stop flag: often enough to end within a moment, rarely enough to
// cost nothing.
constexpr std::size_t kStepsPerStopCheck = 4096;

// One container being walked: where the walk is in it and where it ends. The frames are as many as
// the document is deep, however many values the containers hold.
struct ZSFrame
{
    YAML::const_iterator m_Next;
    YAML::const_iterator m_End;
    bool m_bMap = false;
};

class ZCBoundedWalk
{
public:
    ZCBoundedWalk(const ZSYamlBudget& budget, const std::string& what, const std::atomic<bool>* stop)
        : m_Budget(budget),
          m_What(what),
          m_pStop(stop)
    {}

    bool Walk(const YAML::Node& root)
    {
        if (!Enter(root, root.Mark()))
            return false;
        while (!m_Frames.empty())
        {
            ZSFrame& frame = m_Frames.back();
            if (frame.m_Next == frame.m_End)
            {
                m_Frames.pop_back();
                continue;
            }
            // Copies: entering a child may grow m_Frames and move the frame.
            const bool map = frame.m_bMap;
            const YAML::Node key = map ? YAML::Node(frame.m_Next->first) : YAML::Node();
            const YAML::Node value = map ? YAML::Node(frame.m_Next->second) : YAML::Node(*frame.m_Next);
            ++frame.m_Next;
            if (++m_Values > m_Budget.m_MaxValues)
                throw ZCYamlOverBudget(map ? key.Mark() : value.Mark(), "more than " +
                                                                            std::to_string(m_Budget.m_MaxValues) +
                                                                            " values in the " + m_What);
            // A value past the budget is told where its key is: an alias's own node carries the
            // place of the text it names, not of this use.
            if ((map && !Enter(key, key.Mark())) || !Enter(value, map ? key.Mark() : value.Mark()))
                return false;
        }
        return true;
    }

private:
    // Counts a scalar's text, or opens a container; false once the stop is set.
    bool Enter(const YAML::Node& node, const YAML::Mark& place)
    {
        if (m_pStop != nullptr && ++m_Steps % kStepsPerStopCheck == 0 && m_pStop->load())
            return false;
        if (node.IsScalar())
        {
            const std::size_t size = node.Scalar().size();
            if (size > m_Budget.m_MaxBytes - m_Bytes)
                throw ZCYamlOverBudget(place, "more than " + std::to_string(m_Budget.m_MaxBytes) +
                                                  " bytes of text in the " + m_What);
            m_Bytes += size;
        }
        else if (node.IsMap() || node.IsSequence())
        {
            if (m_Frames.size() >= kYamlMaxDepth)
                throw ZCYamlOverBudget(place, "values nested more than " + std::to_string(kYamlMaxDepth) +
                                                  " levels deep in the " + m_What);
            m_Frames.push_back({node.begin(), node.end(), node.IsMap()});
        }
        return true;
    }

    const ZSYamlBudget m_Budget;
    const std::string m_What;
    const std::atomic<bool>* m_pStop;
    std::vector<ZSFrame> m_Frames;
    std::size_t m_Values = 0;
    std::size_t m_Bytes = 0;
    std::size_t m_Steps = 0;
};

}  // namespace

ZSYamlBudget YamlBound_ForFile(std::size_t maxFileBytes)
{
    ZSYamlBudget budget;
    budget.m_MaxValues = std::max(maxFileBytes, kYamlMinBudget);
    budget.m_MaxBytes = budget.m_MaxValues;
    return budget;
}

bool YamlBound_Check(const YAML::Node& root, const ZSYamlBudget& budget, const std::string& what,
                     const std::atomic<bool>* stop)
{
    ZCBoundedWalk walk(budget, what, stop);
    return walk.Walk(root);
}

std::string YamlBound_Error(const std::string& file, const YAML::Mark& mark, const std::string& message)
{
    if (mark.is_null())
        return file + ": " + message;
    return file + ":" + std::to_string(mark.line + 1) + ":" + std::to_string(mark.column + 1) + ": " + message;
}

std::string YamlBound_Reason(const std::exception& failure)
{
    if (const auto* yaml = dynamic_cast<const YAML::Exception*>(&failure))
        return yaml->msg;
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr ||
        dynamic_cast<const std::length_error*>(&failure) != nullptr)
        return "too large to read in the memory there is";
    return failure.what();
}

std::string YamlBound_Error(const std::string& file, const std::exception& failure)
{
    const auto* yaml = dynamic_cast<const YAML::Exception*>(&failure);
    return YamlBound_Error(file, yaml != nullptr ? yaml->mark : YAML::Mark::null_mark(), YamlBound_Reason(failure));
}
