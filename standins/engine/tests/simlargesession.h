// A large console's session for the scene tests: the input strips' controls, control i on input
// i % 31 (input 32 is recall safe), its number past every control the fixture names, each value its
// own, so that a store, a restart and a recall can be checked control by control.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace SimLargeSession {

using ZTKey = std::array<int32_t, 6>;

inline ZTKey Control(std::size_t i)
{
    return {0, static_cast<int32_t>(i % 31), 7, -1, -1, 1000 + static_cast<int32_t>(i / 31)};
}

// Eighths, which the session's six decimals give exactly.
inline double Value(std::size_t i, int variant)
{
    return static_cast<double>(i % 997) * 0.125 + variant;
}

// A session file of `count` such controls, each at its value of the variant.
inline std::string Text(std::size_t count, int variant)
{
    std::string text = "qrv: 2\nproduct: KQ4\nconfig: {inputs: 32}\ncontrols:\n";
    text.reserve(count * 48);
    for (std::size_t i = 0; i < count; ++i)
    {
        const ZTKey key = Control(i);
        text += "- [" + std::to_string(key[0]) + ", " + std::to_string(key[1]) + ", 7, -1, -1, " +
                std::to_string(key[5]) + ", " + std::to_string(Value(i, variant)) + ", '']\n";
    }
    return text;
}

// Whether each of the first `count` such controls (every step-th, and the last) holds its value of
// the variant, as `valueOf` reads a control's value from the console.
template <typename ZTValueOf>
::testing::AssertionResult HoldsValues(std::size_t count, int variant, std::size_t step, ZTValueOf valueOf)
{
    std::vector<std::size_t> looked;
    for (std::size_t i = 0; i < count; i += step)
        looked.push_back(i);
    looked.push_back(count - 1);
    for (std::size_t i : looked)
        if (valueOf(Control(i)) != Value(i, variant))
            return ::testing::AssertionFailure()
                   << "control " << i << " holds " << valueOf(Control(i)) << ", not " << Value(i, variant);
    return ::testing::AssertionSuccess();
}

}  // namespace SimLargeSession
