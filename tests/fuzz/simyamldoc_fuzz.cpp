// Fuzz target: arbitrary bytes as a YAML document, read by the simulated console's compact document
// and by yaml-cpp's own tree. Both must give the same answer: the same error, or the same structure,
// marks, scalars and conversions of every scalar (the session and preset readers rely on it to read
// every file as yaml-cpp's tree read it).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include <yaml-cpp/yaml.h>

#include "zcsimyamldoc.h"

namespace {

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

void Same(bool same)
{
    if (!same)
        std::abort();
}

void ExpectSame(const YAML::Node& expected, const ZCSimYamlDoc::ZCNode& node, int depth)
{
    Same(static_cast<bool>(expected) == static_cast<bool>(node));
    if (!expected)
        return;
    Same(expected.IsNull() == node.IsNull() && expected.IsScalar() == node.IsScalar() &&
         expected.IsSequence() == node.IsSequence() && expected.IsMap() == node.IsMap());
    Same(expected.Mark().line == node.Mark().line && expected.Mark().column == node.Mark().column);
    Same(expected.Scalar() == node.Scalar());
    Same(Converted<int32_t>([&] { return expected.as<int32_t>(); }) ==
         Converted<int32_t>([&] { return node.as<int32_t>(); }));
    Same(Converted<double>([&] { return expected.as<double>(); }) ==
         Converted<double>([&] { return node.as<double>(); }));
    Same(Converted<bool>([&] { return expected.as<bool>(); }) == Converted<bool>([&] { return node.as<bool>(); }));
    Same(Converted<std::string>([&] { return expected.as<std::string>(); }) ==
         Converted<std::string>([&] { return node.as<std::string>(); }));
    Same(expected.size() == node.size());
    if (depth == 0)
        return;
    if (expected.IsSequence())
        for (std::size_t i = 0; i < expected.size(); ++i)
            ExpectSame(expected[i], node[i], depth - 1);
    if (expected.IsMap())
    {
        std::size_t i = 0;
        for (const auto& kv : expected)
        {
            ExpectSame(kv.first, node.Key(i), depth - 1);
            ExpectSame(kv.second, node.Value(i), depth - 1);
            if (kv.first.IsScalar())
                ExpectSame(expected[kv.first.Scalar()], node[kv.first.Scalar()], 0);
            ++i;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string expectedError;
    YAML::Node expected;
    try
    {
        expected = YAML::Load(text);
    }
    catch (const YAML::Exception& e)
    {
        expectedError = e.what();
    }
    std::string error;
    ZCSimYamlDoc doc;
    try
    {
        std::istringstream in(text);
        doc.Parse(in, 1u << 20);
    }
    catch (const YAML::Exception& e)
    {
        error = e.what();
    }
    Same(expectedError == error);
    if (error.empty())
        ExpectSame(expected, doc.Root(), 16);
    return 0;
}
