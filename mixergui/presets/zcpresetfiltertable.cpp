// The 243 rows of the preset filter table, built once from the group list below, which follows
// the groups in table order.
#include "zcpresetfiltertable.h"

#include <vector>

namespace {
constexpr int32_t kAny = -1;
// The send levels' third sub-index, in the table's order.
constexpr int32_t kSendOrder[] = {0, 2, 3, 6, 7, 4, 5, 8};

std::vector<ZSPresetFilterRow> Build()
{
    std::vector<ZSPresetFilterRow> rows;
    auto add = [&](int32_t group, int32_t control, int32_t first, int32_t second, int32_t third,
                   int32_t trackType = kAny) {
        rows.push_back(ZSPresetFilterRow{group, 32, 0, trackType, kAny, {control, first, second, third}});
    };
    // Group 0, control 0: the preamp.
    add(0, 0, 0, 0, 0);
    add(0, 0, 0, 1, 0);
    add(0, 0, 1, 0, 0);
    add(0, 0, 1, 1, 0);
    for (int32_t t = 1; t <= 4; ++t)
        for (int32_t s = 0; s <= 1; ++s)
            add(0, 0, kAny, s, t);
    for (int32_t u = 0; u <= 1; ++u)
        for (int32_t s = 0; s <= 1; ++s)
            add(0, 0, u, s, 18);
    // Group 4, control 0: the input.
    add(4, 0, kAny, 0, 7);
    add(4, 0, kAny, 1, 7);
    add(4, 0, kAny, kAny, 8);
    add(4, 0, kAny, 0, 9);
    add(4, 0, kAny, 1, 9);
    add(4, 0, kAny, 0, 10);
    add(4, 0, kAny, 1, 10);
    add(4, 0, kAny, 0, 5);
    add(4, 0, kAny, 1, 5);
    // Group 6, control 13: the matrix input.
    add(6, 13, kAny, kAny, 2);
    add(6, 13, kAny, kAny, 1);
    add(15, 1, kAny, kAny, kAny);
    add(5, 2, kAny, kAny, kAny);
    add(1, 3, kAny, kAny, kAny);
    // Groups 7 to 14: the rack's eight slots.
    for (int32_t n = 0; n < 8; ++n)
        add(7 + n, 4, n, kAny, kAny);
    // Group 16, control 7: the pan.
    for (int32_t t = 2; t <= 6; ++t)
        add(16, 7, kAny, kAny, t);
    add(18, 7, kAny, kAny, 11);  // mute
    add(19, 7, kAny, kAny, 0);   // fader
    // Groups 2 and 3, control 5: the sends to buses 0 to 7 and 8 to 23.
    for (int32_t third : kSendOrder)
        for (int32_t first = 0; first <= 7; ++first)
            add(2, 5, first, kAny, third);
    for (int32_t third : kSendOrder)
        for (int32_t first = 8; first <= 23; ++first)
            add(3, 5, first, kAny, third);
    add(17, 8, kAny, kAny, kAny);   // the name
    add(17, 18, kAny, kAny, kAny);  // the colour
    add(21, 16, kAny, kAny, kAny);
    add(31, kAny, kAny, kAny, kAny, 13);
    add(23, kAny, kAny, kAny, kAny, 11);
    add(24, 19, kAny, kAny, kAny);
    return rows;
}
}  // namespace

const ZSPresetFilterRow* ZCPresetFilterTable::Rows()
{
    static const std::vector<ZSPresetFilterRow> rows = Build();
    return rows.data();
}
