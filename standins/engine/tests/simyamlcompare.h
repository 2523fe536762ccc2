// Compares the simulated console's compact YAML document with yaml-cpp's own tree of the same text:
// the structure, the marks, the scalars and every conversion of a scalar, and the error each parse
// threw. Shared by the document's unit test and its fuzz target, which report a difference each in
// its own way.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>

#include <yaml-cpp/yaml.h>

#include "zcsimyamldoc.h"
#include "zyamlbound.h"

namespace SimYamlCompare {

// What a conversion gave: its value as text (doubles by their bits), or that it threw.
template <class T>
std::string Converted(const std::function<T()>& convert)
{
    try
    {
        const T value = convert();
        if constexpr (std::is_same<T, double>::value)
        {
            if (std::isnan(value))
                return "nan";
            uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            return std::to_string(bits);
        }
        else if constexpr (std::is_same<T, std::string>::value)
            return "'" + value + "'";
        else
            return std::to_string(value);
    }
    catch (const YAML::Exception& e)
    {
        return "threw " + e.msg + " at " + std::to_string(e.mark.line) + ":" + std::to_string(e.mark.column);
    }
}

// Told of each difference: where in the tree, what differs, and the two answers.
using ZFDiffer = std::function<void(const std::string& where, const char* what, const std::string& expected,
                                    const std::string& got)>;

// Walks both trees side by side (at most `depth` levels, and at most `visits` nodes in all, for
// documents whose aliases loop or name each other many times over). A node whose kind or size
// differs is not walked further.
inline void Compare(const YAML::Node& expected, const ZCSimYamlDoc::ZCNode& node, const std::string& where, int depth,
                    const ZFDiffer& differ, std::size_t& visits)
{
    if (visits == 0)
        return;
    --visits;
    const auto check = [&](const char* what, const std::string& want, const std::string& got) {
        if (want != got)
            differ(where, what, want, got);
        return want == got;
    };
    const auto flag = [](bool value) { return std::string(value ? "yes" : "no"); };
    if (!check("defined", flag(static_cast<bool>(expected)), flag(static_cast<bool>(node))) || !expected)
        return;
    const auto kind = [](bool null, bool scalar, bool sequence, bool map) {
        return std::string(null ? "null" : scalar ? "scalar" : sequence ? "sequence" : map ? "map" : "undefined");
    };
    if (!check("kind", kind(expected.IsNull(), expected.IsScalar(), expected.IsSequence(), expected.IsMap()),
               kind(node.IsNull(), node.IsScalar(), node.IsSequence(), node.IsMap())))
        return;
    check("mark", std::to_string(expected.Mark().line) + ":" + std::to_string(expected.Mark().column),
          std::to_string(node.Mark().line) + ":" + std::to_string(node.Mark().column));
    check("mark is null", flag(expected.Mark().is_null()), flag(node.Mark().is_null()));
    check("scalar", expected.Scalar(), node.Scalar());
    // A scalar longer than any number is refused as one, where yaml-cpp's conversion would read on.
    if (expected.IsScalar() && expected.Scalar().size() > ZCSimYamlDoc::kMaxNumberLength)
    {
        const std::string refused = "threw " + std::to_string(expected.Scalar().size()) +
                                    " characters where a number belongs, more than the " +
                                    std::to_string(ZCSimYamlDoc::kMaxNumberLength) + " a number may take at " +
                                    std::to_string(expected.Mark().line) + ":" + std::to_string(expected.Mark().column);
        check("as int32", refused, Converted<int32_t>([&] { return node.as<int32_t>(); }));
        check("as double", refused, Converted<double>([&] { return node.as<double>(); }));
    }
    else
    {
        check("as int32", Converted<int32_t>([&] { return expected.as<int32_t>(); }),
              Converted<int32_t>([&] { return node.as<int32_t>(); }));
        check("as double", Converted<double>([&] { return expected.as<double>(); }),
              Converted<double>([&] { return node.as<double>(); }));
    }
    check("as bool", Converted<bool>([&] { return expected.as<bool>(); }),
          Converted<bool>([&] { return node.as<bool>(); }));
    check("as string", Converted<std::string>([&] { return expected.as<std::string>(); }),
          Converted<std::string>([&] { return node.as<std::string>(); }));
    if (!check("size", std::to_string(expected.size()), std::to_string(node.size())) || depth == 0)
        return;
    if (expected.IsSequence())
        for (std::size_t i = 0; i < expected.size(); ++i)
            Compare(expected[i], node[i], where + "[" + std::to_string(i) + "]", depth - 1, differ, visits);
    if (expected.IsMap())
    {
        std::size_t i = 0;
        for (const auto& kv : expected)
        {
            Compare(kv.first, node.Key(i), where + ".key" + std::to_string(i), depth - 1, differ, visits);
            Compare(kv.second, node.Value(i), where + ".value" + std::to_string(i), depth - 1, differ, visits);
            // A lookup by the key's text finds what yaml-cpp's finds (the first of equal keys).
            if (kv.first.IsScalar())
                Compare(expected[kv.first.Scalar()], node[kv.first.Scalar()], where + "[key]", 0, differ, visits);
            ++i;
        }
        Compare(expected["no such key"], node["no such key"], where + "[missing]", 0, differ, visits);
    }
}

// Walks yaml-cpp's tree as a reader that copies all it meets would, counting its values and the
// bytes of its scalars (keys too), until either passes its limit: true when one did. A walk deeper
// than the parser nests goes round a loop of aliases, which has no end.
inline bool WalkPasses(const YAML::Node& node, std::size_t maxValues, std::size_t maxTextBytes, std::size_t& values,
                       std::size_t& bytes, int depth = 0)
{
    if (++values > maxValues || depth > 4000)
        return true;
    if (node.IsScalar() && (bytes += node.Scalar().size()) > maxTextBytes)
        return true;
    if (node.IsSequence())
        for (const YAML::Node& child : node)
            if (WalkPasses(child, maxValues, maxTextBytes, values, bytes, depth + 1))
                return true;
    if (node.IsMap())
        for (const auto& kv : node)
            if (WalkPasses(kv.first, maxValues, maxTextBytes, values, bytes, depth + 1) ||
                WalkPasses(kv.second, maxValues, maxTextBytes, values, bytes, depth + 1))
                return true;
    return false;
}

// Parses the text both ways, at most maxValues values and maxTextBytes of text in the compact
// document, and compares the errors they threw or, where neither threw, the trees. yaml-cpp's side
// is YamlBound_Load, which holds the text to the rules every reader of a file from outside holds it
// to, so the compact document must refuse what it refuses, with the same words and place. A
// document the compact one refuses as past its limits (an alias counted as all it names) is one
// whose whole walk passes them, or one yaml-cpp refuses as well. A tree YamlBound_Load's walk cannot
// finish within those limits (it counts otherwise, and goes round an alias within the node it
// names) is compared as YAML::Load reads it, and a refusal by the rules is then taken on trust.
inline void CompareDocument(const std::string& text, std::size_t maxValues, std::size_t maxTextBytes, int depth,
                            const ZFDiffer& differ)
{
    std::string expectedError;
    bool unwalked = false;
    YAML::Node expected;
    try
    {
        YamlBound_Load(text, {maxValues, maxTextBytes}, "document", expected);
    }
    catch (const ZCYamlOverBudget&)
    {
        unwalked = true;
        expected.reset(YAML::Load(text));
    }
    catch (const YAML::Exception& e)
    {
        expectedError = e.what();
    }
    std::string error;
    ZCSimYamlDoc doc;
    try
    {
        doc.Parse(text, maxValues, maxTextBytes);
    }
    catch (const ZCSimYamlTooMany& e)
    {
        std::size_t values = 0;
        std::size_t bytes = 0;
        if (expectedError.empty() && !WalkPasses(expected, maxValues, maxTextBytes, values, bytes))
            differ("root", "error", "none: the whole tree is within the limits", e.what());
        return;
    }
    catch (const YAML::Exception& e)
    {
        if (unwalked)
            return;
        error = e.what();
    }
    if (expectedError != error)
        differ("root", "error", expectedError, error);
    else if (error.empty())
    {
        std::size_t visits = 1u << 13;
        Compare(expected, doc.Root(), "root", depth, differ, visits);
    }
}

}  // namespace SimYamlCompare
