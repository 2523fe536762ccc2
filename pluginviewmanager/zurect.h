// ZURect: the rectangle value type (top, left, bottom, right) of the plug-in view manager.
#pragma once

#include <cstdint>
#include <type_traits>

// Holds a rectangle as four edges, with sizes computed from them on demand. Edges are not ordered
// or checked, so an inverted short rectangle with left 10 and right 5 reports a width of 65531.
template <typename T>
class ZURect
{
public:
    // Width and height are unsigned 16-bit for the short rectangle, T otherwise.
    using Extent = std::conditional_t<std::is_same<T, short>::value, std::uint16_t, T>;

    T top;
    T left;
    T bottom;
    T right;

    ZURect() : top(0), left(0), bottom(0), right(0) {}
    // Takes short values even when T is wider; larger int coordinates go in through the int
    // overload of Set.
    ZURect(short inTop, short inLeft, short inBottom, short inRight)
        : top(static_cast<T>(inTop)),
          left(static_cast<T>(inLeft)),
          bottom(static_cast<T>(inBottom)),
          right(static_cast<T>(inRight))
    {}

    void Set(short inTop, short inLeft, short inBottom, short inRight)
    {
        top = static_cast<T>(inTop);
        left = static_cast<T>(inLeft);
        bottom = static_cast<T>(inBottom);
        right = static_cast<T>(inRight);
    }
    void Set(int inTop, int inLeft, int inBottom, int inRight)
    {
        top = static_cast<T>(inTop);
        left = static_cast<T>(inLeft);
        bottom = static_cast<T>(inBottom);
        right = static_cast<T>(inRight);
    }

    // Unsigned for short edges: from -30000 to 30000 the width is 60000, beyond a short.
    Extent Width() const { return static_cast<Extent>(right - left); }
    Extent Height() const { return static_cast<Extent>(bottom - top); }

    void SetWidthHeight(short width, short height)
    {
        bottom = static_cast<T>(top + height);
        right = static_cast<T>(left + width);
    }
    void Offset(short dx, short dy)
    {
        top = static_cast<T>(top + dy);
        bottom = static_cast<T>(bottom + dy);
        left = static_cast<T>(left + dx);
        right = static_cast<T>(right + dx);
    }
    // Each edge is scaled separately, and integer edges truncate towards zero: 1 and 4 at 0.5
    // become 0 and 2.
    void Scale(double factor)
    {
        top = static_cast<T>(top * factor);
        left = static_cast<T>(left * factor);
        bottom = static_cast<T>(bottom * factor);
        right = static_cast<T>(right * factor);
    }
    // True unless left < right and top < bottom.
    template <typename U = T, std::enable_if_t<std::is_same<U, int>::value, int> = 0>
    bool IsEmpty() const
    {
        return !(left < right && top < bottom);
    }
};

// These suppress implicit instantiation; zvaluetypes.cpp supplies the matching definitions.
extern template class ZURect<short>;
extern template class ZURect<int>;
extern template class ZURect<double>;
