// Compile-time checks of the order of an interface's virtual operations, for interfaces that a
// separately built module implements or calls: the module reaches each operation by its place in
// the virtual table, so the order in the header is the contract.
//
// Each operation carries a marker on its own declaration line:
//     virtual int GetMixerParam(ZSMixerParam* param) = 0;  ZC_SLOT(GetMixerParam);
// and a static_assert lists the markers in the contract's order:
//     static_assert(ZCSlotOrder::InOrder(I::kSlot_Destructor, I::kSlot_GetMixerParam, ...), "...");
// Moving a declaration moves its marker, so a reordered header fails to compile. Whether an
// operation was added or removed is checked by a class that overrides every listed operation and
// must not be abstract (see ZCSlotOrder::IsComplete).
#pragma once

#include <cstddef>
#include <type_traits>

// The source line of an operation's declaration, as a static constant of the interface (no data
// in its objects).
#define ZC_SLOT(name) static constexpr int kSlot_##name = __LINE__

namespace ZCSlotOrder {

// True when the markers' lines rise strictly in the order given.
template <typename... Lines>
constexpr bool InOrder(Lines... lines)
{
    const int line[] = {static_cast<int>(lines)...};
    for (std::size_t i = 1; i < sizeof...(Lines); ++i)
        if (line[i - 1] >= line[i])
            return false;
    return true;
}

// True when Probe, which overrides exactly the listed operations of its interface, can be made:
// an operation added to the interface would leave it abstract.
template <typename Probe>
constexpr bool IsComplete()
{
    return !std::is_abstract<Probe>::value;
}

}  // namespace ZCSlotOrder
