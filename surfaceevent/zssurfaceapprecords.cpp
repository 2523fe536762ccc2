// Application surface records: defaults and the copy rules, some of which deliberately keep or
// rebuild the base part.
#include "zssurfaceapprecords.h"

#include <cstring>
#include <utility>

namespace {

// Copies at most width - 1 characters and forces a terminator in the last byte.
void CopyCut(char* dst, const char* src, std::size_t width)
{
    std::size_t n = 0;
    // Testing n + 1 < width leaves room for the terminator and cannot wrap when width is 0. With
    // width 4, "ABCDEF" becomes "ABC" and a zero byte.
    while (n + 1 < width && src[n] != '\0')
    {
        dst[n] = src[n];
        ++n;
    }
    // Zeroing the entire rest, not just one byte, keeps remains of a longer earlier text out of
    // the record.
    std::memset(dst + n, 0, width - n);
}

}  // namespace

ZSSurfaceDeviceChannelAssignmentPairsInfo::ZSSurfaceDeviceChannelAssignmentPairsInfo()
{
    // Written in the body, after the base constructor has run, so this value is the one that
    // stands.
    m_Size = 224;
}

ZSSurfaceAssignmentEvent_App::ZSSurfaceAssignmentEvent_App()
{
    // Only the first three path elements are set here; the others stay as the base constructor
    // left them.
    m_ControlID.m_Path[0] = 1;
    m_ControlID.m_Path[1] = 3;
    m_ControlID.m_Path[2] = 5;
    m_Size = 96;
}

// The base part is copied, since other is an lvalue here, and only m_Pairs is moved. The explicit
// clear guarantees that the source ends with no pairs, whatever the move left in it.
ZSSurfaceAssignmentEvent_App::ZSSurfaceAssignmentEvent_App(ZSSurfaceAssignmentEvent_App&& other) noexcept
    : ZSSurfaceEvent(other),
      m_Pairs(std::move(other.m_Pairs))
{
    other.m_Pairs.clear();
}

ZSSurfaceAssignmentEvent_App& ZSSurfaceAssignmentEvent_App::operator=(ZSSurfaceAssignmentEvent_App&& other) noexcept
{
    // Without this test, assigning an event to itself would end in the clear below and lose its
    // pairs.
    if (this != &other)
    {
        ZSSurfaceEvent::operator=(other);
        m_Pairs = std::move(other.m_Pairs);
        other.m_Pairs.clear();
    }
    return *this;
}

ZSSurfaceChannelAssignmentInfo::ZSSurfaceChannelAssignmentInfo() : m_ValueA(0), m_ValueB(0), m_ValueC(-1)
{
    // Zeroes the full width of the text, so it starts as an empty string with no undefined bytes
    // behind it.
    std::memset(m_Text, 0, sizeof m_Text);
}

ZSShowWindowEvent_App::ZSShowWindowEvent_App() : m_WindowData(0)
{
    m_Size = 80;
}

ZSSurfaceChannelEvent_App::ZSSurfaceChannelEvent_App()
{
    m_Size = 80;
}

ZSPatchViewTrackDescription::ZSPatchViewTrackDescription()
    : m_FirstValue(0),
      m_Values{-1, -1, -1, -1, -1, -1},
      m_ByteA(0),
      m_ByteB(0)
{
    // Built empty, then zeroed over: a default description names strip (0, 0).
    m_StripID = ZSStripID(0, 0);
    std::memset(m_Name, 0, sizeof m_Name);
    std::memset(m_Reserved, 0, sizeof m_Reserved);
    // Cleared before the default text goes in, so the bytes after "0.0" are defined; assignment
    // copies this field whole.
    std::memset(m_DisplayText, 0, sizeof m_DisplayText);
    std::strcpy(m_DisplayText, "0.0");
}

ZSPatchViewTrackDescription& ZSPatchViewTrackDescription::operator=(const ZSPatchViewTrackDescription& other)
{
    if (this == &other)
        return *this;
    m_StripID = other.m_StripID;
    // The name is cut and zero-filled to its width, so the copy is terminated even if the source
    // is not. m_DisplayText below is copied byte for byte instead.
    CopyCut(m_Name, other.m_Name, sizeof m_Name);
    std::memcpy(m_Reserved, other.m_Reserved, sizeof m_Reserved);
    m_FirstValue = other.m_FirstValue;
    std::memcpy(m_Values, other.m_Values, sizeof m_Values);
    m_ByteA = other.m_ByteA;
    m_ByteB = other.m_ByteB;
    std::memcpy(m_DisplayText, other.m_DisplayText, sizeof m_DisplayText);
    return *this;
}

ZSSurfaceChannelAttributeEvent_App::ZSSurfaceChannelAttributeEvent_App()
{
    m_ControlID.m_Path[0] = 1;
    m_ControlID.m_Path[1] = 2;
    m_Size = 384;
}

ZSSurfaceCInfoPatchView::ZSSurfaceCInfoPatchView() : m_PatchValue(0)
{
    m_Size = 232;
}

// The base part is built fresh rather than copied, and only the control id is then taken over from
// other. Any other base field has its default value in the copy.
ZSSurfaceCInfoPatchView::ZSSurfaceCInfoPatchView(const ZSSurfaceCInfoPatchView& other)
    : ZSSurfaceControlInfo(),
      m_Tracks(other.m_Tracks),
      m_PatchValue(other.m_PatchValue)
{
    m_ControlID = other.m_ControlID;
    m_Size = 232;
}

ZSSurfaceCInfoPatchView& ZSSurfaceCInfoPatchView::operator=(const ZSSurfaceCInfoPatchView& other)
{
    // The base part is left alone: the target keeps its own m_ControlID, whereas the copy
    // constructor takes the source's.
    if (this != &other)
    {
        m_Tracks = other.m_Tracks;
        m_PatchValue = other.m_PatchValue;
    }
    return *this;
}

ZSDeviceOutConnections::ZSDeviceOutConnections() : m_ValueA(-1), m_ValueB(0)
{
    // Every connection starts at -1, so a stored 0 differs from the default.
    for (int32_t& c : m_Connections)
        c = -1;
}

ZSSurfaceCInfoDevicesOutConnData::ZSSurfaceCInfoDevicesOutConnData() : m_DevicesValue(0)
{
    m_Size = 9424;
}

// The base part is built fresh and, unlike in ZSSurfaceCInfoPatchView, the control id is not taken
// over either.
ZSSurfaceCInfoDevicesOutConnData::ZSSurfaceCInfoDevicesOutConnData(const ZSSurfaceCInfoDevicesOutConnData& other)
    : ZSSurfaceControlInfo(),
      m_DevicesValue(other.m_DevicesValue)
{
    // All kMaxDevices entries are copied, whatever m_DevicesValue holds.
    for (int i = 0; i < kMaxDevices; ++i)
        m_Devices[i] = other.m_Devices[i];
    m_Size = 9424;
}

ZSSurfaceCInfoDevicesOutConnData&
ZSSurfaceCInfoDevicesOutConnData::operator=(const ZSSurfaceCInfoDevicesOutConnData& other)
{
    // Only the device entries and m_DevicesValue are assigned; the target's base part, its control
    // id included, stays.
    if (this != &other)
    {
        for (int i = 0; i < kMaxDevices; ++i)
            m_Devices[i] = other.m_Devices[i];
        m_DevicesValue = other.m_DevicesValue;
    }
    return *this;
}

ZSControlBarControlInfo::ZSControlBarControlInfo() : m_Control(0), m_Padding{0, 0}, m_Data(0)
{
    std::memset(m_Text, 0, sizeof m_Text);
}

ZSSurfaceControlBarInfo_App::ZSSurfaceControlBarInfo_App()
{
    m_ControlID.m_Path[0] = 1;
    m_Size = 264;
}

ZSSurfaceBufferSizeInfo_App::ZSSurfaceBufferSizeInfo_App() : m_SelectedBufferSize(0xFFFF)
{
    m_Size = 232;
}

ZSSurfaceSurfaceTypeInfo::ZSSurfaceSurfaceTypeInfo() : m_Value(0)
{
    std::memset(m_TextA, 0, sizeof m_TextA);
    std::memset(m_TextB, 0, sizeof m_TextB);
    std::memset(m_TextC, 0, sizeof m_TextC);
}

// A null pointer gives the default record with three empty texts and value 0. Otherwise the copy
// goes through operator=, after the delegated constructor has set every field.
ZSSurfaceSurfaceTypeInfo::ZSSurfaceSurfaceTypeInfo(const ZSSurfaceSurfaceTypeInfo* other) : ZSSurfaceSurfaceTypeInfo()
{
    if (other != nullptr)
        *this = *other;
}

// Passes the address on, so both constructors follow the copy rule of operator=.
ZSSurfaceSurfaceTypeInfo::ZSSurfaceSurfaceTypeInfo(const ZSSurfaceSurfaceTypeInfo& other)
    : ZSSurfaceSurfaceTypeInfo(&other)
{}

ZSSurfaceSurfaceTypeInfo& ZSSurfaceSurfaceTypeInfo::operator=(const ZSSurfaceSurfaceTypeInfo& other)
{
    if (this != &other)
    {
        // Each text is cut to its own field and zero-filled, so the target's texts are terminated
        // even when a source text fills its field.
        CopyCut(m_TextA, other.m_TextA, sizeof m_TextA);
        CopyCut(m_TextB, other.m_TextB, sizeof m_TextB);
        CopyCut(m_TextC, other.m_TextC, sizeof m_TextC);
        m_Value = other.m_Value;
    }
    return *this;
}

ZSSurfaceSurfaceTypeInfo::~ZSSurfaceSurfaceTypeInfo() = default;

// Only m_TextA and m_TextB decide: records that differ just in m_TextC or m_Value are equal. The
// compare stops at the terminator or the field's end, so leftover bytes behind a text do not
// matter.
bool operator==(const ZSSurfaceSurfaceTypeInfo& a, const ZSSurfaceSurfaceTypeInfo& b)
{
    return std::strncmp(a.m_TextA, b.m_TextA, sizeof a.m_TextA) == 0 &&
           std::strncmp(a.m_TextB, b.m_TextB, sizeof a.m_TextB) == 0;
}

ZSSurfaceEvent_App_UserKeyData::ZSSurfaceEvent_App_UserKeyData() : m_FunctionIndex(0), m_KeyValues{-1, -1, -1}
{
    // Both names are zeroed first, so only zero bytes follow "None".
    std::memset(m_LongName, 0, sizeof m_LongName);
    std::memset(m_ShortName, 0, sizeof m_ShortName);
    std::strcpy(m_LongName, "None");
    std::strcpy(m_ShortName, "None");
    m_ValueType = 11;
    m_Size = 224;
}
