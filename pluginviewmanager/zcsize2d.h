// ZCSize2D: the size value type (width, height) of the plug-in view manager.
#pragma once

template <typename T>
class ZCSize2D
{
public:
    T width;
    T height;

    ZCSize2D() : width(0), height(0) {}
    ZCSize2D(T inWidth, T inHeight) : width(inWidth), height(inHeight) {}
};

extern template class ZCSize2D<short>;
extern template class ZCSize2D<unsigned short>;
