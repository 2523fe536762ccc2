// ZCPoint2D: the position value type of the plug-in view manager's interfaces.
#pragma once

template <typename T>
class ZCPoint2D
{
public:
    T x;
    T y;

    ZCPoint2D() : x(0), y(0) {}
    ZCPoint2D(short inX, short inY) : x(static_cast<T>(inX)), y(static_cast<T>(inY)) {}

    T GetX() const { return x; }
    T GetY() const { return y; }

    ZCPoint2D operator-(const ZCPoint2D& other) const
    {
        ZCPoint2D result;
        result.x = static_cast<T>(x - other.x);
        result.y = static_cast<T>(y - other.y);
        return result;
    }
    ZCPoint2D& operator+=(const ZCPoint2D& other)
    {
        x = static_cast<T>(x + other.x);
        y = static_cast<T>(y + other.y);
        return *this;
    }
    ZCPoint2D& operator-=(const ZCPoint2D& other)
    {
        x = static_cast<T>(x - other.x);
        y = static_cast<T>(y - other.y);
        return *this;
    }
    // Each component multiplied and truncated towards zero.
    void Scale(double factor)
    {
        x = static_cast<T>(x * factor);
        y = static_cast<T>(y * factor);
    }
    // this - other; with flipY the vertical difference is taken the other way round, so that
    // "up" is positive for a y axis that grows downwards.
    ZCPoint2D GetDifference(const ZCPoint2D& other, bool flipY) const
    {
        ZCPoint2D result;
        result.x = static_cast<T>(x - other.x);
        result.y = flipY ? static_cast<T>(other.y - y) : static_cast<T>(y - other.y);
        return result;
    }
};

extern template class ZCPoint2D<short>;
extern template class ZCPoint2D<double>;
