// Tests of the surface events, control-information records and application surface records:
// layouts and defaults (offsets measured at run time), the size fields that forwarders copy by,
// walking a packed list, and each record's copy rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "recordtesthelpers.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

using recordtest::AllBytes;
using recordtest::CheckRows;
using recordtest::FieldRow;

// Constructs the surface records, compares their fields with fixed offsets and start values, then
// copies, assigns, orders and clones them to show which fields travel. Events and control infos
// start with a table pointer and keep m_Size at offset 8; nextPtr steps by that field, and a byte
// copy takes as many bytes as it says. Copy and assignment differ between records, and sometimes
// within one record, so the tests treat them separately. For mixer messages, CloneMixerMsg picks
// the record from the kind and DeleteMixerMsg releases the result.
TEST(SurfaceRecordLayout, EventsHaveTheirOffsetsAndDefaults)
{
    ZSSurfaceEvent ev;
    ZSSurfaceEvent_Icon icon;
    ZSSurfaceEvent_MenuData menu;
    ZSSurfaceEvent_String str;
    ZSSurfaceEvent_App_UserKeyData key;
    ZSSurfaceAssignmentEvent_App asg;
    ZSShowWindowEvent_App show;
    ZSSurfaceChannelEvent_App chan;
    ZSSurfaceChannelAttributeEvent_App attr;
    // The control identifier starts at 12, so its view is at 12 + 16 = 28 and its last path
    // element at 12 + 28 = 40. The base event ends at 72, where the derived fields begin. In the
    // user key event the values end at 88 and the long name takes 65 bytes, which puts the short
    // name at 153.
    CheckRows({
        RECORD_FIELD(ev, m_Size, 8, uint32_t, 72),
        RECORD_OFFSET(ev, m_ControlID, 12),
        RECORD_FIELD(ev, m_ControlID.m_ViewID.m_View, 28, uint16_t, 0xFFFF),
        RECORD_FIELD(ev, m_ControlID.m_Path[4], 40, uint16_t, 0xFFFF),
        RECORD_FIELD(ev, m_ValueType, 44, uint16_t, 0xFFFF),
        RECORD_FIELD(ev, m_IntValue, 48, uint32_t, 0),
        RECORD_FIELD(ev, m_Value, 56, double, 0.0),
        RECORD_FIELD(ev, m_ExtraValue, 64, double, 0.0),
        RECORD_FIELD(icon, m_Size, 8, uint32_t, 80),
        RECORD_FIELD(icon, m_Icon, 72, int32_t, 0xFFFF),
        RECORD_FIELD(menu, m_Size, 8, uint32_t, 96),
        RECORD_FIELD(menu, m_MenuData[0], 72, int32_t, 0xFFFF),
        RECORD_FIELD(menu, m_MenuData[3], 84, int32_t, 0xFFFF),
        RECORD_OFFSET(menu, m_MenuDataLast, 88),
        RECORD_FIELD(str, m_Size, 8, uint32_t, 208),
        RECORD_FIELD(str, m_Capacity, 72, int32_t, 127),
        RECORD_OFFSET(str, m_Text, 76),
        RECORD_FIELD(key, m_Size, 8, uint32_t, 224),
        RECORD_FIELD(key, m_ValueType, 44, uint16_t, 11),
        RECORD_FIELD(key, m_FunctionIndex, 72, int32_t, 0),
        RECORD_FIELD(key, m_KeyValues[0], 76, int32_t, -1),
        RECORD_FIELD(key, m_KeyValues[2], 84, int32_t, -1),
        RECORD_OFFSET(key, m_LongName, 88),
        RECORD_OFFSET(key, m_ShortName, 153),
        RECORD_FIELD(asg, m_Size, 8, uint32_t, 96),
        RECORD_FIELD(asg, m_ControlID.m_Path[0], 32, uint16_t, 1),
        RECORD_FIELD(asg, m_ControlID.m_Path[1], 34, uint16_t, 3),
        RECORD_FIELD(asg, m_ControlID.m_Path[2], 36, uint16_t, 5),
        RECORD_FIELD(asg, m_ControlID.m_Path[3], 38, uint16_t, 0xFFFF),
        RECORD_OFFSET(asg, m_Pairs, 72),
        RECORD_FIELD(show, m_Size, 8, uint32_t, 80),
        RECORD_FIELD(show, m_WindowData, 72, uint64_t, 0),
        RECORD_FIELD(chan, m_Size, 8, uint32_t, 80),
        RECORD_FIELD(chan, m_StripID.m_Layer, 72, uint16_t, 0xFFFF),
        RECORD_FIELD(chan, m_StripID.m_Strip, 74, uint16_t, 0xFFFF),
        RECORD_FIELD(attr, m_Size, 8, uint32_t, 384),
        RECORD_FIELD(attr, m_ControlID.m_Path[0], 32, uint16_t, 1),
        RECORD_FIELD(attr, m_ControlID.m_Path[1], 34, uint16_t, 2),
        RECORD_FIELD(attr, m_ControlID.m_Path[2], 36, uint16_t, 0xFFFF),
        RECORD_OFFSET(attr, m_Description, 72),
    });
    // Checks 127 of the 128 text bytes; the last one, at offset 203, is not covered.
    EXPECT_TRUE(AllBytes(&str, 76, 127, 0));
    EXPECT_STREQ(key.m_LongName, "None");
    EXPECT_STREQ(key.m_ShortName, "None");
    // The gaps are bytes 46 and 47 after m_ValueType and 52 to 55 before m_Value. A copy made by
    // size carries them too, so their content matters.
    EXPECT_TRUE(AllBytes(&icon, 46, 2, 0) && AllBytes(&icon, 52, 4, 0)) << "padding zero-filled";
}

TEST(SurfaceRecordLayout, ControlInfosHaveTheirOffsetsAndDefaults)
{
    ZSSurfaceControlInfo ci;
    ZSMeterSurfaceControlInfo meter;
    ZSMirrorSurfaceStatusControlInfo mirror;
    ZSSurfaceControlInfoMenu menu;
    ZSSurfaceControlInfoProperties props;
    ZSSurfaceControlScopeRecallSafe scope;
    ZSFloatingWindowsSurfaceControlInfo fw;
    ZSGraphsPtrSurfaceControlInfo graphs;
    ZSSurfaceControlInfoSession session;
    ZSSettingsForRemoteConsoleSurfaceControlInfo remote;
    ZSSurfaceControlBarInfo_App bar;
    ZSSurfaceBufferSizeInfo_App buffers;
    ZSSurfaceCInfoPatchView patch;
    ZSSurfaceDeviceChannelAssignmentPairsInfo pairs;
    // The base has no gaps from 56 on: short value, four flag bytes at 58, mark at 62, 128 text
    // bytes from 63, four more flag bytes at 191 and a mark at 195. It is then rounded up to 200.
    // The flag arrays are read as one uint32_t each. The menu record is not rounded: 200 + 4 + 4 +
    // 1 = 209.
    CheckRows({
        RECORD_FIELD(ci, m_Size, 8, uint32_t, 200),
        RECORD_OFFSET(ci, m_ControlID, 12),
        RECORD_FIELD(ci, m_InfoType, 44, uint16_t, 255),
        RECORD_FIELD(ci, m_Value, 48, double, 0.0),
        RECORD_FIELD(ci, m_ShortValue, 56, uint16_t, 0xFFFF),
        RECORD_FIELD(ci, m_FlagsA, 58, uint32_t, 0),
        RECORD_FIELD(ci, m_MarkA, 62, uint8_t, 0xFF),
        RECORD_OFFSET(ci, m_Text, 63),
        RECORD_FIELD(ci, m_FlagsB, 191, uint32_t, 0),
        RECORD_FIELD(ci, m_MarkB, 195, uint8_t, 0xFF),
        RECORD_FIELD(meter, m_Size, 8, uint32_t, 208),
        RECORD_FIELD(meter, m_Meter, 200, int32_t, 0),
        RECORD_FIELD(meter, m_MeterA, 204, uint8_t, 0),
        RECORD_FIELD(meter, m_MeterB, 205, uint8_t, 0),
        RECORD_FIELD(mirror, m_InfoType, 44, uint16_t, 22),
        RECORD_FIELD(mirror, m_Status, 200, int32_t, -1),
        RECORD_FIELD(mirror, m_Error, 204, int32_t, -1),
        RECORD_FIELD(menu, m_Size, 8, uint32_t, 209),
        RECORD_FIELD(menu, m_MenuA, 200, int32_t, -1),
        RECORD_FIELD(menu, m_MenuB, 204, int32_t, -1),
        RECORD_FIELD(menu, m_MenuFlag, 208, uint8_t, 0),
        RECORD_FIELD(props, m_Size, 8, uint32_t, 232),
        RECORD_FIELD(props, m_PropertyA, 200, uint64_t, 0),
        RECORD_FIELD(props, m_PropertyC, 216, uint64_t, 0),
        RECORD_FIELD(props, m_PropertyValue, 224, double, -1.0),
        RECORD_FIELD(scope, m_Size, 8, uint32_t, 200),
        RECORD_OFFSET(scope, m_SubView, 200),
        RECORD_OFFSET(scope, m_Description, 204),
        RECORD_OFFSET(scope, m_Flag, 208),
        RECORD_FIELD(fw, m_Size, 8, uint32_t, 248),
        RECORD_FIELD(fw, m_FieldA, 200, int32_t, 0),
        RECORD_FIELD(fw, m_FieldB, 204, int32_t, 0),
        RECORD_FIELD(fw, m_FieldC[0], 208, int32_t, -1),
        RECORD_FIELD(fw, m_FieldC[3], 220, int32_t, -1),
        RECORD_FIELD(fw, m_Reference, 224, uint64_t, 0),
        RECORD_FIELD(fw, m_FlagA, 232, uint8_t, 1),
        RECORD_FIELD(fw, m_Pressed, 233, uint8_t, 0),
        RECORD_FIELD(fw, m_AlwaysOnTop, 234, uint8_t, 0),
        RECORD_FIELD(fw, m_WindowKind, 236, uint16_t, 0xFFFF),
        RECORD_FIELD(fw, m_WindowA, 238, int32_t, -1),
        RECORD_FIELD(fw, m_WindowB, 242, int32_t, -1),
        RECORD_FIELD(graphs, m_Size, 8, uint32_t, 272),
        RECORD_FIELD(graphs, m_NumGraphs, 200, int32_t, 0),
        RECORD_FIELD(graphs, m_Graphs[0].m_First, 208, uint64_t, 0),
        RECORD_FIELD(graphs, m_Graphs[3].m_Second, 264, uint64_t, 0),
        RECORD_FIELD(session, m_Size, 8, uint32_t, 464),
        RECORD_FIELD(session, m_LoadFlags, 200, uint64_t, 0x0001010101010101ULL),
        RECORD_OFFSET(session, m_TextA, 208),
        RECORD_OFFSET(session, m_TextB, 336),
        RECORD_FIELD(remote, m_Size, 8, uint32_t, 496),
        RECORD_FIELD(remote, m_FieldA, 200, uint64_t, 0),
        RECORD_OFFSET(remote, m_TextA, 208),
        RECORD_FIELD(remote, m_Options[0], 336, uint8_t, 1),
        RECORD_FIELD(remote, m_Options[10], 346, uint8_t, 1),
        RECORD_FIELD(remote, m_FieldB, 352, uint64_t, 0),
        RECORD_OFFSET(remote, m_TextB, 360),
        RECORD_FIELD(remote, m_ByteA, 488, uint8_t, 1),
        RECORD_FIELD(remote, m_ByteB, 489, uint8_t, 0),
        RECORD_FIELD(bar, m_Size, 8, uint32_t, 264),
        RECORD_FIELD(bar, m_ControlID.m_Path[0], 32, uint16_t, 1),
        RECORD_OFFSET(bar, m_ControlBar, 200),
        RECORD_OFFSET(bar, m_ControlBar.m_Text, 204),
        RECORD_OFFSET(bar, m_ControlBar.m_Data, 256),
        RECORD_FIELD(buffers, m_Size, 8, uint32_t, 232),
        RECORD_FIELD(buffers, m_SelectedBufferSize, 200, int32_t, 0xFFFF),
        RECORD_OFFSET(buffers, m_BufferSizes, 208),
        RECORD_FIELD(patch, m_Size, 8, uint32_t, 232),
        RECORD_OFFSET(patch, m_Tracks, 200),
        RECORD_FIELD(patch, m_PatchValue, 224, int32_t, 0),
        RECORD_FIELD(pairs, m_Size, 8, uint32_t, 224),
        RECORD_OFFSET(pairs, m_Pairs, 200),
    });
    EXPECT_TRUE(AllBytes(&ci, 63, 128, 0));
    // Both texts at once: 208 to 335 and 336 to 463, up to the end of the record.
    EXPECT_TRUE(AllBytes(&session, 208, 256, 0));
}

TEST(SurfaceRecordLayout, LargeControlInfosAndTablesHaveTheirOffsets)
{
    auto list = std::make_unique<ZSSurfaceCCInfoList>();
    auto layers = std::make_unique<ZSSurfaceControlInfoLayers>();
    auto devices = std::make_unique<ZSSurfaceCInfoDevicesOutConnData>();
    ZSSurfaceCInfo_MemObj mem;
    ZSSurfaceControlInfoMenuStructData menuStruct;
    ZSSurfaceControlInfoConfigureData configure;
    const ZSSurfaceCCInfoList& l = *list;
    const ZSSurfaceControlInfoLayers& ly = *layers;
    const ZSSurfaceCInfoDevicesOutConnData& d = *devices;
    // The list holds 256 entries of 200 bytes: 200 + 256 * 200 = 51400 is where m_Count lies. A
    // layer takes 388 bytes with its tracks 128 bytes in, and 32 layers make 12416. A device takes
    // 576 bytes (56 for the name, 512 for 128 connections, 8 for two values), so sixteen end at
    // 200 + 9216 = 9416.
    CheckRows({
        RECORD_FIELD(l, m_Size, 8, uint32_t, 51408),
        RECORD_OFFSET(l, m_Entries[0], 200),
        RECORD_FIELD(l, m_Entries[255].m_Size, 200 + 255 * 200 + 8, uint32_t, 200),
        RECORD_FIELD(l, m_Count, 51400, uint32_t, 0),
        RECORD_FIELD(ly, m_Size, 8, uint32_t, 12624),
        RECORD_OFFSET(ly, m_Layers, 200),
        RECORD_FIELD(ly, m_Layers.m_NumLayers, 200 + 12416, uint32_t, 0),
        RECORD_FIELD(ly, m_Layers.m_Layers[1].m_Tracks[0].m_TrackType, 200 + 388 + 128, int32_t, -1),
        RECORD_FIELD(d, m_Size, 8, uint32_t, 9424),
        RECORD_OFFSET(d, m_Devices[0].m_Name, 200),
        RECORD_FIELD(d, m_Devices[0].m_Connections[0], 256, int32_t, -1),
        RECORD_FIELD(d, m_Devices[0].m_ValueA, 768, int32_t, -1),
        RECORD_FIELD(d, m_Devices[0].m_ValueB, 772, int32_t, 0),
        RECORD_OFFSET(d, m_Devices[15], 200 + 15 * 576),
        RECORD_FIELD(d, m_DevicesValue, 9416, int32_t, 0),
        RECORD_FIELD(mem, m_Size, 8, uint32_t, 224),
        RECORD_OFFSET(mem, m_MemObj, 200),
        RECORD_FIELD(menuStruct, m_Size, 8, uint32_t, 216),
        RECORD_OFFSET(menuStruct, m_pMenuStructData, 200),
        RECORD_FIELD(configure, m_Size, 8, uint32_t, 216),
        RECORD_OFFSET(configure, m_Data, 200),
    });
    EXPECT_TRUE(d.m_Devices[3].m_Name.empty());
    EXPECT_EQ(menuStruct.m_pMenuStructData, nullptr);
}

TEST(SurfaceRecordLayout, PlainAppRecordsHaveTheirOffsetsAndDefaults)
{
    ZSDeviceChannelAssignmentPair pair;
    ZSPatchViewTrackDescription desc;
    ZSSurfaceChannelAssignmentInfo info;
    ZSSurfaceSurfaceTypeInfo type;
    const int32_t source[9] = {32, 0, -1, -1, -1, -1, -1, -1, -1};
    // Differs from the source half in two places: element 4, the tap at 36 + 16 = 52, and element
    // 8, at 36 + 32 = 68, start at 0 and not at -1.
    const int32_t destination[9] = {32, 0, -1, -1, 0, -1, -1, -1, 0};
    const int32_t tail[5] = {-1, -1, 0, 0, 0};
    const char* bytes = static_cast<const char*>(static_cast<const void*>(&pair));
    EXPECT_EQ(std::memcmp(bytes, source, sizeof source), 0);
    EXPECT_EQ(std::memcmp(bytes + 36, destination, sizeof destination), 0);
    // The state byte at 76 pushes the tail to the odd offset 77, so these integers are compared as
    // bytes and not read through an int32_t pointer.
    EXPECT_EQ(std::memcmp(bytes + 77, tail, sizeof tail), 0);
    // Within the channel assignment the pair starts at 140, so its tail5 is at 140 + 77 + 4 * 4 =
    // 233.
    CheckRows({
        RECORD_FIELD(pair, tail0, 72, int32_t, 0),
        RECORD_FIELD(pair, state, 76, uint8_t, 0),
        RECORD_FIELD(pair, destination.tap, 52, int32_t, 0),
        RECORD_FIELD(pair, destination.word8, 68, int32_t, 0),
        RECORD_FIELD(pair, tail3, 85, int32_t, 0),
        RECORD_FIELD(desc, m_StripID.m_Layer, 0, uint16_t, 0),
        RECORD_FIELD(desc, m_StripID.m_Strip, 2, uint16_t, 0),
        RECORD_OFFSET(desc, m_Name, 4),
        RECORD_FIELD(desc, m_FirstValue, 148, int32_t, 0),
        RECORD_FIELD(desc, m_Values[0], 152, int32_t, -1),
        RECORD_FIELD(desc, m_Values[5], 172, int32_t, -1),
        RECORD_FIELD(desc, m_ByteA, 176, uint8_t, 0),
        RECORD_FIELD(desc, m_ByteB, 177, uint8_t, 0),
        RECORD_OFFSET(desc, m_DisplayText, 178),
        RECORD_FIELD(info, m_ValueA, 128, int32_t, 0),
        RECORD_FIELD(info, m_ValueB, 132, int32_t, 0),
        RECORD_FIELD(info, m_ValueC, 136, int32_t, -1),
        RECORD_FIELD(info, m_Pair.source.word0, 140, int32_t, 32),
        RECORD_FIELD(info, m_Pair.tail5, 233, int32_t, 0),
        RECORD_OFFSET(type, m_TextA, 8),
        RECORD_OFFSET(type, m_TextB, 136),
        RECORD_OFFSET(type, m_TextC, 264),
        RECORD_FIELD(type, m_Value, 392, int32_t, 0),
    });
    EXPECT_STREQ(desc.m_DisplayText, "0.0");
    EXPECT_TRUE(AllBytes(&desc, 4, 144, 0)) << "name and reserved bytes zero";
}

// A forwarder copies exactly m_Size bytes from the record's first byte: the size field must
// cover every field of the record and never reach past it.
TEST(SurfaceRecordSizes, SizeFieldMatchesTheRecord)
{
    // Three numbers must agree for each record: the size field of a fresh object, sizeof, and the
    // expected value. A field added without a new size breaks the first match, and unexpected
    // padding breaks the second.
    struct Row
    {
        const char* record;
        uint32_t sizeField;
        std::size_t objectSize;
        uint32_t expected;
    };
    auto list = std::make_unique<ZSSurfaceCCInfoList>();
    auto layers = std::make_unique<ZSSurfaceControlInfoLayers>();
    auto devices = std::make_unique<ZSSurfaceCInfoDevicesOutConnData>();
// Makes a row from a temporary object of the type. The three large records are built on the heap
// above and get their rows written out, so no temporary of 51408 bytes lands on the stack.
#define SIZE_ROW(T, expected)                                                                                          \
    Row                                                                                                                \
    {                                                                                                                  \
#T, T().m_Size, sizeof(T), expected                                                                            \
    }
    const Row rows[] = {
        SIZE_ROW(ZSSurfaceEvent, 72),
        SIZE_ROW(ZSSurfaceEvent_Icon, 80),
        SIZE_ROW(ZSSurfaceEvent_MenuData, 96),
        SIZE_ROW(ZSSurfaceEvent_String, 208),
        SIZE_ROW(ZSSurfaceEvent_App_UserKeyData, 224),
        SIZE_ROW(ZSSurfaceAssignmentEvent_App, 96),
        SIZE_ROW(ZSShowWindowEvent_App, 80),
        SIZE_ROW(ZSSurfaceChannelEvent_App, 80),
        SIZE_ROW(ZSSurfaceChannelAttributeEvent_App, 384),
        SIZE_ROW(ZSSurfaceControlInfo, 200),
        SIZE_ROW(ZSMeterSurfaceControlInfo, 208),
        SIZE_ROW(ZSMirrorSurfaceStatusControlInfo, 208),
        SIZE_ROW(ZSSurfaceControlInfoConfigureData, 216),
        SIZE_ROW(ZSSurfaceControlInfoMenu, 209),
        SIZE_ROW(ZSSurfaceControlInfoMenuStructData, 216),
        SIZE_ROW(ZSSurfaceControlInfoProperties, 232),
        SIZE_ROW(ZSFloatingWindowsSurfaceControlInfo, 248),
        SIZE_ROW(ZSGraphsPtrSurfaceControlInfo, 272),
        SIZE_ROW(ZSSurfaceControlInfoSession, 464),
        SIZE_ROW(ZSSettingsForRemoteConsoleSurfaceControlInfo, 496),
        SIZE_ROW(ZSSurfaceCInfo_MemObj, 224),
        SIZE_ROW(ZSSurfaceDeviceChannelAssignmentPairsInfo, 224),
        SIZE_ROW(ZSSurfaceCInfoPatchView, 232),
        SIZE_ROW(ZSSurfaceControlBarInfo_App, 264),
        SIZE_ROW(ZSSurfaceBufferSizeInfo_App, 232),
        Row{"ZSSurfaceCCInfoList", list->m_Size, sizeof(ZSSurfaceCCInfoList), 51408},
        Row{"ZSSurfaceControlInfoLayers", layers->m_Size, sizeof(ZSSurfaceControlInfoLayers), 12624},
        Row{"ZSSurfaceCInfoDevicesOutConnData", devices->m_Size, sizeof(ZSSurfaceCInfoDevicesOutConnData), 9424},
    };
#undef SIZE_ROW
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.record);
        EXPECT_EQ(r.sizeField, r.expected);
        EXPECT_EQ(r.objectSize, r.expected);
    }
    // The one record whose size field is known to leave its own fields out, kept as the surface
    // drivers read it.
    ZSSurfaceControlScopeRecallSafe scope(3, 4, true);
    EXPECT_EQ(scope.m_Size, 200u);
    EXPECT_EQ(sizeof scope, 216u);
}

TEST(SurfaceRecordSizes, NextPtrWalksAPackedListBySize)
{
    // Room for three records, 200 + 209 + 208 = 617 bytes, and 16 spare. The alignment serves the
    // first two, which are constructed in place at offsets 0 and 200.
    alignas(8) unsigned char buffer[200 + 209 + 208 + 16] = {};
    auto* first = new (buffer) ZSSurfaceControlInfo();
    // Placed exactly m_Size bytes after the first record, since nextPtr adds the size and knows
    // nothing about the type that follows.
    auto* second = new (buffer + 200) ZSSurfaceControlInfoMenu();
    second->m_InfoType = 12;
    // The third record lies at an odd address, as it does in the surface drivers' buffers; only
    // its bytes are written, through a copy made by size.
    ZSMeterSurfaceControlInfo meter;
    meter.m_InfoType = 7;
    std::memcpy(buffer + 409, static_cast<const void*>(&meter), meter.m_Size);

    EXPECT_EQ(reinterpret_cast<unsigned char*>(first->nextPtr()), buffer + 200);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(second->nextPtr()), buffer + 409) << "a menu record is 209 bytes";
    uint16_t infoType = 0;
    // The field is at 409 + 44 = 453, an odd address, so it is copied out: reading it through a
    // uint16_t pointer would be undefined.
    std::memcpy(&infoType, buffer + 409 + 44, sizeof infoType);
    EXPECT_EQ(infoType, 7);
    uint32_t size = 0;
    std::memcpy(&size, buffer + 409 + 8, sizeof size);
    EXPECT_EQ(size, 208u);
    // Placement new took no memory, so the objects are destroyed by explicit calls and nothing is
    // deleted.
    second->~ZSSurfaceControlInfoMenu();
    first->~ZSSurfaceControlInfo();
}

TEST(ControlInfoCopy, CopyResetsTheAFlagsAndAssignmentTakesThem)
{
    ZSSurfaceControlInfo src;
    src.m_ControlID.m_ViewID.m_View = 4;
    src.m_InfoType = 12;
    src.m_Value = 2.5;
    src.m_ShortValue = 9;
    // The two flag groups and the two marks get different values, so a copy that mixed up A and B
    // would be noticed.
    std::memset(src.m_FlagsA, 7, 4);
    src.m_MarkA = 1;
    std::memset(src.m_FlagsB, 8, 4);
    src.m_MarkB = 2;
    std::memset(src.m_Text, 'x', sizeof src.m_Text);

    ZSSurfaceControlInfo copy(src);
    // Equal although the copy has other A flags, another A mark and a shorter text, so equality
    // takes none of these into account.
    EXPECT_TRUE(copy == src);
    EXPECT_TRUE(AllBytes(copy.m_FlagsA, 0, 4, 0));
    EXPECT_EQ(copy.m_MarkA, 0xFF);
    EXPECT_TRUE(AllBytes(copy.m_FlagsB, 0, 4, 8));
    EXPECT_EQ(copy.m_MarkB, 2);
    EXPECT_TRUE(AllBytes(copy.m_Text, 0, 127, 'x'));
    EXPECT_EQ(copy.m_Text[127], '\0') << "only 127 text bytes are copied";

    ZSSurfaceControlInfo assigned;
    assigned = src;
    EXPECT_TRUE(AllBytes(assigned.m_FlagsA, 0, 4, 7));
    EXPECT_EQ(assigned.m_MarkA, 1);
    // Assignment takes all 128 bytes, so an unterminated text stays unterminated, whereas the copy
    // constructor above ends it at index 127.
    EXPECT_TRUE(AllBytes(assigned.m_Text, 0, 128, 'x'));
    EXPECT_EQ(assigned.m_MarkB, 2);
}

TEST(ControlInfoCopy, EqualityAndOrder)
{
    ZSSurfaceControlInfo a, b;
    b.m_Text[0] = 'q';  // text takes no part
    EXPECT_TRUE(a == b);
    b.m_ShortValue = 1;
    EXPECT_FALSE(a == b);
    b = a;
    // The same NaN goes to both sides. All else was made equal by the assignment, so only the
    // value can make the comparison fail.
    b.m_Value = std::numeric_limits<double>::quiet_NaN();
    a.m_Value = b.m_Value;
    EXPECT_FALSE(a == b) << "unordered values are unequal";

    ZSSurfaceControlInfo c, d;
    c.m_ControlID.m_ViewID.m_View = 1;
    d.m_ControlID.m_ViewID.m_View = 1;
    c.m_InfoType = 3;
    d.m_InfoType = 4;
    // A much smaller value does not help d: the info type, 3 against 4, is compared first.
    d.m_Value = -100.0;
    EXPECT_TRUE(c < d);
    d.m_ControlID.m_ViewID.m_View = 0;
    EXPECT_TRUE(d < c) << "control id decides first";
}

TEST(ControlInfoCopy, DerivedRecordsFollowTheirOwnRules)
{
    ZSSurfaceControlScopeRecallSafe scope(3, 4, true);
    ZSSurfaceControlScopeRecallSafe scopeCopy(scope);
    EXPECT_EQ(scopeCopy.m_Size, 200u);
    EXPECT_EQ(scopeCopy.m_SubView, 3);
    EXPECT_EQ(scopeCopy.m_Description, 4);
    EXPECT_EQ(scopeCopy.m_Flag, 1);

    // This record's copy constructor treats its own fields differently: the options and the two
    // bytes are carried over, while both 64-bit fields and both texts start empty again. Fields
    // are set to non-default values here so that each outcome can be told from the other.
    ZSSettingsForRemoteConsoleSurfaceControlInfo remote;
    remote.m_FieldA = 5;
    remote.m_FieldB = 6;
    std::strcpy(remote.m_TextA, "a");
    std::strcpy(remote.m_TextB, "b");
    remote.m_Options[3] = 0;
    remote.m_ByteA = 0;
    remote.m_ByteB = 9;
    ZSSettingsForRemoteConsoleSurfaceControlInfo remoteCopy(remote);
    EXPECT_EQ(remoteCopy.m_FieldA, 0u);
    EXPECT_EQ(remoteCopy.m_FieldB, 0u);
    EXPECT_EQ(remoteCopy.m_TextA[0], '\0');
    EXPECT_EQ(remoteCopy.m_TextB[0], '\0');
    EXPECT_EQ(remoteCopy.m_Options[3], 0);
    EXPECT_EQ(remoteCopy.m_Options[2], 1);
    EXPECT_EQ(remoteCopy.m_ByteA, 0);
    EXPECT_EQ(remoteCopy.m_ByteB, 9);

    auto list = std::make_unique<ZSSurfaceCCInfoList>();
    list->m_Entries[5].m_MarkA = 3;
    list->m_Entries[5].m_InfoType = 77;
    // A count of 6 makes entry 5 the last one counted.
    list->m_Count = 6;
    auto listCopy = std::make_unique<ZSSurfaceCCInfoList>(*list);
    EXPECT_EQ(listCopy->m_Count, 6u);
    EXPECT_EQ(listCopy->m_Entries[5].m_InfoType, 77);
    EXPECT_EQ(listCopy->m_Entries[5].m_MarkA, 0xFF) << "entries copy with the base copy rule";

    // The pointer really addresses an int. It is only compared and counted, never read as a
    // ZSMenuStructData, and the deleter casts back so that delete gets the type that new made.
    auto shared = std::shared_ptr<ZSMenuStructData>(reinterpret_cast<ZSMenuStructData*>(new int(5)),
                                                    [](ZSMenuStructData* p) { delete reinterpret_cast<int*>(p); });
    ZSSurfaceControlInfoMenuStructData withMenu;
    withMenu.m_pMenuStructData = shared;
    {
        ZSSurfaceControlInfoMenuStructData menuCopy(withMenu);
        EXPECT_EQ(menuCopy.m_pMenuStructData, shared);
        // Three owners: shared itself, withMenu and menuCopy. The count falls back to two when the
        // copy leaves its block.
        EXPECT_EQ(shared.use_count(), 3);
    }
    EXPECT_EQ(shared.use_count(), 2);

    ZSSurfaceCInfo_MemObj mem;
    ASSERT_EQ(mem.m_MemObj.Assign("abc", 3), 0);
    ZSSurfaceCInfo_MemObj memCopy(mem);
    // The size is asserted before the bytes are compared: the block was given 3 bytes without a
    // terminator, so it is not a C string.
    ASSERT_EQ(memCopy.m_MemObj.GetPtrSize(), 3u);
    EXPECT_NE(memCopy.m_MemObj.GetPtr(), mem.m_MemObj.GetPtr()) << "a deep copy";
    EXPECT_EQ(std::memcmp(memCopy.m_MemObj.GetPtr(), "abc", 3), 0);

    // The argument is another derived record, taken as its base. The size must be the meter
    // record's own 208 and not the 224 stored in the source.
    ZSMeterSurfaceControlInfo fromBase(mem);
    EXPECT_EQ(fromBase.m_Size, 208u);
    EXPECT_EQ(fromBase.m_Meter, 0);
}

TEST(SurfaceEventCopy, CopiesAndOrder)
{
    ZSSurfaceEvent_Icon src;
    src.m_Icon = 12;
    src.m_Value = 1.5;
    ZSSurfaceEvent_Icon dst;
    dst = src;
    EXPECT_EQ(dst.m_Size, 80u);
    EXPECT_EQ(dst.m_Icon, 12);
    EXPECT_EQ(dst.m_Value, 1.5);
    ZSSurfaceEvent* asBase = &dst;
    // The cast succeeds only if the destination is still an icon event after the assignment.
    EXPECT_NE(dynamic_cast<ZSSurfaceEvent_Icon*>(asBase), nullptr) << "table pointer kept";

    ZSSurfaceEvent_String text;
    text.SetText(std::string(300, 'y').c_str());
    // The capacity is 127 including the terminator, which leaves room for 126 characters out of
    // the 300.
    EXPECT_EQ(std::strlen(text.m_Text), 126u) << "at most capacity - 1 characters";
    // A UTF-8 name too long for the event loses whole letters: 'a' and 70 two-byte letters keep 'a'
    // and 62 of them (125 bytes), not the first byte of the 63rd.
    std::string accented = "a";
    for (int i = 0; i < 70; ++i)
        accented += "\xc3\xa9";
    text.SetText(accented.c_str());
    // One byte for 'a' and 62 * 2 for the letters make 125. The 126th byte would be half a letter,
    // so it stays unused.
    EXPECT_EQ(std::string(text.m_Text), accented.substr(0, 125));
    // A character whose later part starts at or runs across the end of the room (126 bytes) goes
    // whole: the cut sees it to its end.
    const struct
    {
        const char* what;
        std::string text;
        std::size_t kept;
    } cuts[] = {
        {"a flag whose second half starts at the end", std::string(122, 'a') + u8"\U0001F1E9\U0001F1EAz", 122},
        {"an accent that starts at the end", std::string(125, 'a') + u8"e\u0301z", 125},
        {"a skin tone that starts at the end", std::string(122, 'a') + u8"\U0001F44D\U0001F3FDz", 122},
        {"a skin tone across the end", std::string(120, 'a') + u8"\U0001F44D\U0001F3FD", 120},
    };
    for (const auto& c : cuts)
    {
        text.SetText(c.text.c_str());
        EXPECT_EQ(std::string(text.m_Text), c.text.substr(0, c.kept)) << c.what;
    }
    // Index 127 is past the 127 bytes of the capacity, where SetText does not write, so it shows
    // whether the copy takes the array or just the text.
    text.m_Text[127] = 'z';
    ZSSurfaceEvent_String textCopy(text);
    EXPECT_EQ(textCopy.m_Text[127], 'z') << "all 128 text bytes are copied";

    ZSSurfaceEvent a, b;
    // The extra value is the last resort of the ordering: it counts here because everything before
    // it is equal.
    b.m_ExtraValue = 1.0;
    EXPECT_TRUE(a < b) << "equal but for the extra value";
    EXPECT_FALSE(b < a);
    // An icon event has size 80 against 72. Its value type and view are lower than a's defaults of
    // 0xFFFF, and a gets the greater integer value, so size has to be compared before all of
    // these.
    ZSSurfaceEvent_Icon big;
    big.m_ValueType = 0;
    big.m_ControlID.m_ViewID.m_View = 0;
    a.m_IntValue = 1000;
    EXPECT_TRUE(a < big) << "a smaller size is less whatever else";
    // Neither NaN is less than the other, so the comparison moves on and 0.0 against 1.0 in the
    // extra value decides.
    ZSSurfaceEvent nan1, nan2;
    nan1.m_Value = std::nan("");
    nan2.m_Value = std::nan("");
    nan2.m_ExtraValue = 1.0;
    EXPECT_TRUE(nan1 < nan2) << "unordered values let the next field decide";
}

TEST(AppRecordCopy, PatchViewAndTrackDescriptions)
{
    ZSPatchViewTrackDescription d;
    // Fills the name without a terminator; the assignment is expected to keep 127 characters and
    // end the text.
    std::memset(d.m_Name, 'n', sizeof d.m_Name);
    std::strcpy(d.m_DisplayText, "-12.5");
    ZSPatchViewTrackDescription e;
    e = d;
    EXPECT_STREQ(e.m_DisplayText, "-12.5");
    EXPECT_EQ(std::strlen(e.m_Name), 127u);

    ZSSurfaceCInfoPatchView src;
    src.m_ControlID.m_ViewID.m_View = 4;
    src.m_InfoType = 9;
    // A wrong size is planted; the copy must report its own 232.
    src.m_Size = 1;
    src.m_Tracks.resize(3);
    src.m_Tracks[2].m_StripID = ZSStripID(2, 7);
    src.m_PatchValue = 5;
    ZSSurfaceCInfoPatchView copy(src);
    EXPECT_EQ(copy.m_Size, 232u);
    EXPECT_EQ(copy.m_InfoType, 255) << "from its default base";
    // The control identifier is the exception: it is carried over although the info type beside it
    // returns to its default. Assignment below leaves the identifier alone as well, so the two
    // ways of copying do not give the same record.
    EXPECT_TRUE(copy.m_ControlID == src.m_ControlID);
    ASSERT_EQ(copy.m_Tracks.size(), 3u);
    EXPECT_EQ(copy.m_Tracks[2].m_StripID, ZSStripID(2, 7));
    EXPECT_EQ(copy.m_PatchValue, 5);

    ZSSurfaceCInfoPatchView assigned;
    assigned = src;
    EXPECT_EQ(assigned.m_Tracks.size(), 3u);
    EXPECT_EQ(assigned.m_InfoType, 255) << "assignment leaves the base";
    EXPECT_TRUE(assigned.m_ControlID.IsEmpty());
}

TEST(AppRecordCopy, AssignmentEventMovesItsList)
{
    ZSSurfaceAssignmentEvent_App src;
    src.m_Pairs.resize(4);
    src.m_Value = 3.0;
    ZSSurfaceAssignmentEvent_App copy(src);
    EXPECT_EQ(copy.m_Pairs.size(), 4u);
    // The copy is made first because this step empties the source's list. The move takes only the
    // list away: the source keeps its value and its size, and both may still be read.
    ZSSurfaceAssignmentEvent_App moved(std::move(src));
    EXPECT_EQ(moved.m_Pairs.size(), 4u);
    EXPECT_TRUE(src.m_Pairs.empty());
    EXPECT_EQ(src.m_Value, 3.0);
    EXPECT_EQ(src.m_Size, 96u);
    ZSSurfaceAssignmentEvent_App target;
    target = std::move(moved);
    EXPECT_EQ(target.m_Pairs.size(), 4u);
    // Move assignment empties its source just as move construction does.
    EXPECT_TRUE(moved.m_Pairs.empty());
}

TEST(AppRecordCopy, SurfaceTypesCompareByTheFirstTwoTexts)
{
    ZSSurfaceSurfaceTypeInfo a, b;
    std::strcpy(a.m_TextA, "Driver");
    std::strcpy(b.m_TextA, "Driver");
    std::strcpy(a.m_TextC, "one");
    std::strcpy(b.m_TextC, "two");
    // The third text and the value now differ, and the records still have to compare equal; a
    // difference in the second text then ends that.
    b.m_Value = 3;
    EXPECT_TRUE(a == b);
    std::strcpy(b.m_TextB, "x");
    EXPECT_TRUE(a != b);

    // The copy has to stop at 127 characters and add the terminator itself, since the source text
    // has none.
    std::memset(a.m_TextB, 'k', sizeof a.m_TextB);  // no terminator
    ZSSurfaceSurfaceTypeInfo fromPointer(&a);
    EXPECT_EQ(std::strlen(fromPointer.m_TextB), 127u);
    EXPECT_EQ(fromPointer.m_TextB[127], '\0');
    // A null pointer is accepted and gives an empty record.
    ZSSurfaceSurfaceTypeInfo fromNull(nullptr);
    EXPECT_EQ(fromNull.m_TextA[0], '\0');

    auto devices = std::make_unique<ZSSurfaceCInfoDevicesOutConnData>();
    devices->m_Devices[2].m_Name = "Stage Box";
    // Index 127 is the last connection of a device, so the check reaches the end of the array.
    devices->m_Devices[2].m_Connections[127] = 5;
    devices->m_ControlID.m_ViewID.m_View = 3;
    auto copy = std::make_unique<ZSSurfaceCInfoDevicesOutConnData>(*devices);
    EXPECT_STREQ(copy->m_Devices[2].m_Name.c_str(), "Stage Box");
    EXPECT_EQ(copy->m_Devices[2].m_Connections[127], 5);
    EXPECT_TRUE(copy->m_ControlID.IsEmpty()) << "built on a default base";
    EXPECT_EQ(copy->m_Size, 9424u);
}

TEST(MixerMessage, CopiesByTextAndKeepsPayloadsIndependent)
{
    // Each field gets a value of its own, so one that is dropped or swapped shows up. The size,
    // kind and message kind are not set here: they are expected from the record type.
    ZSMixerMsgProgress progress;
    progress.m_Extra1 = 4;
    progress.m_Extra2 = 5;
    progress.m_MsgType = 2017;
    progress.m_MsgValue = 50;
    progress.m_MsgText = "Converting";
    progress.m_MsgParam = 8;
    progress.m_Progress[3] = 99;
    ZSMixerMsgProgress copy(progress);
    EXPECT_EQ(copy.m_Size, 1100);
    EXPECT_EQ(copy.m_Kind, 4);
    EXPECT_EQ(copy.m_Extra1, 4);
    EXPECT_EQ(copy.m_Extra2, 5);
    EXPECT_EQ(copy.m_MsgKind, 2);
    EXPECT_EQ(copy.m_MsgValue, 50);
    EXPECT_STREQ(copy.m_MsgText.c_str(), "Converting");
    // The text is equal but must lie in a buffer of the copy's own.
    EXPECT_NE(copy.m_MsgText.c_str(), progress.m_MsgText.c_str());
    EXPECT_EQ(copy.m_MsgParam, 8);
    EXPECT_EQ(copy.m_Progress[3], 99);

    auto source = std::make_unique<ZSMixerMsgMemObj>();
    ASSERT_EQ(source->m_MemObj.Assign("yaml: 1", 7), 0);
    {
        // The clone is destroyed at the end of this block, before the source is read again. If
        // both held the same block, the source's bytes would already be released then.
        auto clone = std::make_unique<ZSMixerMsgMemObj>(*source);
        EXPECT_EQ(clone->m_Size, 1108);
        EXPECT_EQ(clone->m_MsgType, 4030);
        EXPECT_NE(clone->m_MemObj.GetPtr(), source->m_MemObj.GetPtr());
    }
    ASSERT_EQ(source->m_MemObj.GetPtrSize(), 7u);
    EXPECT_EQ(std::memcmp(source->m_MemObj.GetPtr(), "yaml: 1", 7), 0) << "releasing the clone left the source";
}

TEST(MixerMessage, CloneByKindCopiesEachPayload)
{
    using tqTarnoV12_3_0_112::Utils::ZCStMemObjVec;
    using tqTarnoV12_3_0_112::Utils::ZCStMemObjVecConst;

    ZSMixerMsgStringLists lists;
    lists.m_MsgText = "Choose";
    lists.m_Payload.m_Value1 = 3;
    // The vector object is a temporary wrapped around the list's memory object. push_back stores
    // into that memory, so the strings remain after the wrapper is gone, and the clone's list can
    // be read through a wrapper of its own.
    ZCStMemObjVec<ZCFixedString<1023>>(lists.m_Payload.m_List1).push_back(ZCFixedString<1023>("arg"));
    ZCStMemObjVec<ZCFixedString<1023>>(lists.m_Payload.m_List2).push_back(ZCFixedString<1023>("Yes"));
    ZCStMemObjVec<ZCFixedString<1023>>(lists.m_Payload.m_List2).push_back(ZCFixedString<1023>("No"));
    lists.m_Payload.m_Value2 = 77;

    ZSMixerMsgSurfaceData surface;
    surface.m_Payload.m_Name = "Desk";
    ASSERT_EQ(surface.m_Payload.m_Items.Assign("abcd", 4), 0);
    surface.m_Payload.m_Value = 5;

    ZSMixerMsgTexts texts;
    std::strcpy(texts.m_Texts[4], "00:11:22:33:44:55");
    texts.m_ValueB = 1;
    texts.m_Flag = 1;

    ZSMixerMsgMemObj mem;
    ASSERT_EQ(mem.m_MemObj.Assign("xyz", 3), 0);
    ZSMixerMsgButton button;
    button.m_ButtonID = 9;
    button.m_Enable = 1;
    ZSMixerMsgPair pair;
    pair.m_Values[1] = -4;
    ZSMixerMsgReference ref;
    ref.m_Reference = 0x1234;
    ZSMixerMsg plain;
    // Kind 11 has no payload record here, so it is cloned as the base with 1084 bytes and takes
    // the default branch of the switch.
    plain.m_MsgKind = 11;

    struct Row
    {
        const ZSMixerMsg* source;
        int32_t size;
    };
    // The rows hold addresses of the locals above, so the sources outlive each clone and can be
    // checked again after the loop.
    const Row rows[] = {{&mem, 1108},    {&lists, 1140}, {&surface, 1416}, {&texts, 1733},
                        {&button, 1089}, {&pair, 1092},  {&ref, 1092},     {&plain, 1084}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(::testing::Message() << "kind " << r.source->m_MsgKind);
        EXPECT_EQ(r.source->m_Size, r.size);
        // The size worked out from kind and type has to match the size the record's constructor
        // stored, or a clone would take too much or too little.
        EXPECT_EQ(MixerMsgRecordSize(r.source->m_MsgKind, r.source->m_MsgType), r.size);
        // The clone belongs to the caller and goes back through DeleteMixerMsg at the end of the
        // round.
        ZSMixerMsg* clone = CloneMixerMsg(*r.source);
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->m_Size, r.size);
        EXPECT_EQ(clone->m_MsgKind, r.source->m_MsgKind);
        EXPECT_STREQ(clone->m_MsgText.c_str(), r.source->m_MsgText.c_str());
        // The static casts are unchecked, so each kind must be paired with the record
        // CloneMixerMsg builds for it. A new payload kind needs a row above and a case here;
        // without the case only the base fields are compared.
        switch (clone->m_MsgKind)
        {
        case 1:
        {
            auto* c = static_cast<ZSMixerMsgMemObj*>(clone);
            // Equal content at a different address is what shows a deep copy; either check alone
            // would also accept a shared block or a wrong one.
            EXPECT_NE(c->m_MemObj.GetPtr(), mem.m_MemObj.GetPtr());
            EXPECT_TRUE(c->m_MemObj == mem.m_MemObj);
            break;
        }
        case 10:
        {
            auto* c = static_cast<ZSMixerMsgStringLists*>(clone);
            EXPECT_EQ(c->m_Payload.m_Value1, 3);
            EXPECT_EQ(c->m_Payload.m_Value2, 77);
            ZCStMemObjVecConst<ZCFixedString<1023>> choices(c->m_Payload.m_List2);
            // The count is asserted first because the next check reads the second element.
            ASSERT_EQ(choices.end() - choices.begin(), 2);
            EXPECT_STREQ(choices.begin()[1].c_str(), "No");
            EXPECT_NE(c->m_Payload.m_List2.GetPtr(), lists.m_Payload.m_List2.GetPtr());
            break;
        }
        case 13:
        {
            auto* c = static_cast<ZSMixerMsgSurfaceData*>(clone);
            EXPECT_STREQ(c->m_Payload.m_Name.c_str(), "Desk");
            EXPECT_EQ(c->m_Payload.m_Value, 5);
            EXPECT_NE(c->m_Payload.m_Items.GetPtr(), surface.m_Payload.m_Items.GetPtr());
            break;
        }
        case 14:
            EXPECT_STREQ(static_cast<ZSMixerMsgTexts*>(clone)->m_Texts[4], "00:11:22:33:44:55");
            EXPECT_EQ(static_cast<ZSMixerMsgTexts*>(clone)->m_Flag, 1);
            break;
        case 12:
            EXPECT_EQ(static_cast<ZSMixerMsgButton*>(clone)->m_ButtonID, 9);
            EXPECT_EQ(static_cast<ZSMixerMsgButton*>(clone)->m_Enable, 1);
            break;
        case 9:
            EXPECT_EQ(static_cast<ZSMixerMsgPair*>(clone)->m_Values[1], -4);
            break;
        case 16:
            EXPECT_EQ(static_cast<ZSMixerMsgReference*>(clone)->m_Reference, 0x1234u);
            break;
        default:
            break;
        }
        // Releases the clone's payload before the sources are looked at after the loop, so a block
        // shared by mistake would be gone by then.
        DeleteMixerMsg(clone);
    }
    // Releasing the clones left every source intact.
    EXPECT_EQ(std::memcmp(mem.m_MemObj.GetPtr(), "xyz", 3), 0);
    EXPECT_EQ(surface.m_Payload.m_Items.GetPtrSize(), 4u);
}

TEST(MixerMessage, CloneNeverReadsPastTheSourceSize)
{
    // A message that claims a payload kind but whose size field covers the base only: the clone
    // takes the base and reports the base size.
    ZSMixerMsg shortMessage;
    // Kind 13 normally means a record of 1416 bytes, but this object is a base message with m_Size
    // 1084. Cloning by kind alone would read 332 bytes beyond it.
    shortMessage.m_MsgKind = 13;
    shortMessage.m_MsgText = "short";
    ZSMixerMsg* clone = CloneMixerMsg(shortMessage);
    EXPECT_EQ(clone->m_Size, 1084);
    // The kind is kept although the payload is not, so the size and not the kind tells how much of
    // the clone there is.
    EXPECT_EQ(clone->m_MsgKind, 13);
    EXPECT_STREQ(clone->m_MsgText.c_str(), "short");
    DeleteMixerMsg(clone);

    // A size field larger than the kind's record is not carried into the copy.
    ZSMixerMsgPair big;
    // The clone takes the smaller of the two sizes: 5000 is claimed, the record for this kind has
    // 1092.
    big.m_Size = 5000;
    clone = CloneMixerMsg(big);
    EXPECT_EQ(clone->m_Size, 1092);
    DeleteMixerMsg(clone);
    // Null is accepted and does nothing.
    DeleteMixerMsg(nullptr);
}
