// The fixed data behind the scope and recall-safe selector: which control ids each section button
// stands for, the section buttons of the form, the track types the selector addresses and the
// routing categories the Route button stands for.
#pragma once

#include <cstdint>

#include "zsmixerparam.h"

// One section control id and the section button it belongs to.
struct ZSSectionControlRecord
{
    int32_t m_ButtonId;
    ZSControlID m_ControlID;
};

// A section button of the form: its object name, its id in the section-button group, its place,
// and the caption its face shows (the images carry no words).
struct ZSSectionButtonDescriptor
{
    const char* m_ObjectName;
    int m_Id;
    int m_X;
    int m_Y;
    const char* m_Caption;
};

// A (source track type, destination track type) pair of the routing list.
struct ZSRoutingCategory
{
    int32_t m_SourceType;
    int32_t m_DestinationType;
};

namespace ZSSectionTable {

constexpr int kRouteButtonId = 20;
constexpr int kSectionRecordCount = 243;
constexpr int kSectionButtonCount = 25;
constexpr int kRoutingCategoryCount = 15;
constexpr int kTrackTypeCount = 8;

// The section control ids: the records of one button together, in the buttons' table order.
const ZSSectionControlRecord* Records();
// The 25 section buttons in the order the section-button group takes them.
const ZSSectionButtonDescriptor* Buttons();
const ZSRoutingCategory* RoutingCategories();
// The track types whose tracks are channels of the selector, in the order All/None sends them.
const int32_t* TrackTypes();

}  // namespace ZSSectionTable
