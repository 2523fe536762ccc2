// Reads one section of a fixture: maps with their known keys, scalars of a type, ranges and lists,
// each fault reported at its node with the key path. The sections of the simulated console that
// parse themselves share it.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include <yaml-cpp/yaml.h>

// Reports one error of a fixture at a node, with the key path.
using ZTSimFixtureError =
    std::function<void(const YAML::Node& at, const std::string& path, const std::string& message)>;

class ZCSimFixtureSection
{
public:
    explicit ZCSimFixtureSection(const ZTSimFixtureError& error) : m_Error(error) {}

    bool Map(const YAML::Node& node, const std::string& path, std::initializer_list<const char*> known)
    {
        if (!node.IsMap())
        {
            m_Error(node, path, "expected a map");
            return false;
        }
        for (const auto& kv : node)
        {
            const std::string key = kv.first.Scalar();
            if (std::none_of(known.begin(), known.end(), [&key](const char* k) { return key == k; }))
                m_Error(kv.first, path + "." + key, "unknown key");
        }
        return true;
    }
    template <class T>
    bool Read(const YAML::Node& node, const std::string& path, T& out, const char* what)
    {
        try
        {
            if (!node.IsScalar())
                throw YAML::Exception(node.Mark(), "not a scalar");
            out = node.as<T>();
            return true;
        }
        catch (const YAML::Exception&)
        {
            m_Error(node, path, std::string("expected ") + what);
            return false;
        }
    }
    // An optional key of a map.
    template <class T>
    void Opt(const YAML::Node& map, const std::string& path, const char* key, T& out, const char* what)
    {
        if (const YAML::Node n = map[key])
            Read(n, path + "." + key, out, what);
    }
    bool Range(const YAML::Node& at, const std::string& path, long long value, long long low, long long high)
    {
        if (value >= low && value <= high)
            return true;
        m_Error(at, path, std::to_string(value) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
        return false;
    }
    // A real value within low to high; NaN, infinities and values that only round into the range
    // (-0.9 for a low of 0) are outside it.
    bool RangeReal(const YAML::Node& at, const std::string& path, double value, double low, double high)
    {
        if (value >= low && value <= high)
            return true;
        std::ostringstream text;
        text << value << " is outside " << low << " to " << high;
        m_Error(at, path, text.str());
        return false;
    }
    bool Sequence(const YAML::Node& node, const std::string& path, std::size_t max)
    {
        if (!node.IsSequence())
        {
            m_Error(node, path, "expected a list");
            return false;
        }
        if (node.size() > max)
        {
            m_Error(node, path, "more than " + std::to_string(max) + " entries");
            return false;
        }
        return true;
    }
    void Error(const YAML::Node& at, const std::string& path, const std::string& message)
    {
        m_Error(at, path, message);
    }

private:
    const ZTSimFixtureError& m_Error;
};
