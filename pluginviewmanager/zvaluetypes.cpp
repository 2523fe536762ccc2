// The exported instances of the plug-in view manager's value types.
#include "zcpoint2d.h"
#include "zcsize2d.h"
#include "zurect.h"

template class ZCPoint2D<short>;
template class ZCPoint2D<double>;
template class ZURect<short>;
template class ZURect<int>;
template class ZURect<double>;
template class ZCSize2D<short>;
template class ZCSize2D<unsigned short>;
