// How a refusal lists the values a field can take, in one form for every reader: "16, 32 or 64".
#pragma once

#include <string>
#include <vector>

// The texts joined by ", " with " or " before the last; "" for none.
inline std::string SimWords_OneOf(const std::vector<std::string>& values)
{
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i)
        joined += (i == 0 ? "" : i + 1 == values.size() ? " or " : ", ") + values[i];
    return joined;
}
