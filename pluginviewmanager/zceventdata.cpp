// The event records of plug-in views.
#include "zceventdata.h"

#include "nativemessage.h"

#include <cstring>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

// ---- ZCEventMessage

ZCEventMessage::ZCEventMessage() : m_pMessage(new tqNative::Message()) {}

// A deep copy: the new object gets a heap Message of its own, so the two destructors do not delete
// the same block.
ZCEventMessage::ZCEventMessage(const ZCEventMessage& other) : m_pMessage(new tqNative::Message(*other.m_pMessage)) {}

// Overwrites the bytes of the Message already owned instead of replacing the allocation, so a
// pointer obtained earlier from GetOSMessage stays valid and shows the new content.
ZCEventMessage& ZCEventMessage::operator=(const ZCEventMessage& other)
{
    std::memcpy(static_cast<void*>(m_pMessage), other.m_pMessage, sizeof(tqNative::Message));
    return *this;
}

ZCEventMessage::~ZCEventMessage()
{
    delete m_pMessage;
}

// ---- ZCEventData

ZCEventData::ZCEventData()
    : m_Reserved{0, 0, 0, 0},
      m_ControlID(0),
      m_Command(0),
      m_WheelDelta(0),
      m_WheelAxis(eMouseWheelNone),
      m_KeyChar(0),
      m_KeyCode(0),
      m_ClickCount(0),
      m_pParentView(nullptr),
      m_ScaleFactor(1.0),
      m_KeyModifiers{false, false, false, false},
      m_CustomDataType(eCustomDataNone),
      m_pMenuRef(nullptr),
      m_MultiSelectedEvent(false),
      m_ModalWindowOnMouseDown(false),
      m_EventFromOtherWindow(false),
      m_MouseButtons{false, false, false},
      m_Unused(3)
{
    // Repeats many of the initialisers above, but its last step also samples the keyboard: a new
    // record starts with the modifier keys as they are held now, not with all four false.
    Reset();
}

// The default constructor runs first, so m_SystemMsg owns a Message before CopyFrom assigns into
// it. The modifiers it sampled are then replaced by those of other.
ZCEventData::ZCEventData(const ZCEventData& other) : ZCEventData()
{
    CopyFrom(other);
}

ZCEventData& ZCEventData::operator=(const ZCEventData& other)
{
    // CopyFrom uses memcpy on the member arrays, and memcpy does not allow source and destination
    // to overlap, so self-assignment is skipped.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

ZCEventData::~ZCEventData() = default;

// The copy constructor and the assignment both rely on this list, so a field added to the class
// has to be added here too.
void ZCEventData::CopyFrom(const ZCEventData& other)
{
    m_UpdateRect = other.m_UpdateRect;
    std::memcpy(m_Reserved, other.m_Reserved, sizeof m_Reserved);
    m_ControlID = other.m_ControlID;
    m_Command = other.m_Command;
    m_MouseDownLocation = other.m_MouseDownLocation;
    m_CursorReleaseLocation = other.m_CursorReleaseLocation;
    m_MouseLocation = other.m_MouseLocation;
    m_PreviousMouseLocation = other.m_PreviousMouseLocation;
    m_ParentWindowOffset = other.m_ParentWindowOffset;
    m_MouseDelta = other.m_MouseDelta;
    m_HotspotOffset = other.m_HotspotOffset;
    m_WheelDelta = other.m_WheelDelta;
    m_WheelAxis = other.m_WheelAxis;
    m_KeyChar = other.m_KeyChar;
    m_KeyCode = other.m_KeyCode;
    m_ClickCount = other.m_ClickCount;
    // Copied as a plain pointer, like m_pMenuRef below: both records then refer to the same view,
    // which neither of them owns.
    m_pParentView = other.m_pParentView;
    m_ScaleFactor = other.m_ScaleFactor;
    std::memcpy(m_KeyModifiers, other.m_KeyModifiers, sizeof m_KeyModifiers);
    m_SystemMsg = other.m_SystemMsg;
    m_CustomDataType = other.m_CustomDataType;
    m_CustomData = other.m_CustomData;
    m_pMenuRef = other.m_pMenuRef;
    m_MultiSelectedEvent = other.m_MultiSelectedEvent;
    m_ModalWindowOnMouseDown = other.m_ModalWindowOnMouseDown;
    m_EventFromOtherWindow = other.m_EventFromOtherWindow;
    std::memcpy(m_MouseButtons, other.m_MouseButtons, sizeof m_MouseButtons);
    m_DragDrop = other.m_DragDrop;
    m_Unused = other.m_Unused;
}

void ZCEventData::SetCustomData(ECustomDataType type, Utils::ZCStMemObj& data)
{
    m_CustomDataType = type;
    m_CustomData = data;
}

// Null data or a size of 0 drops the held data but still stores the given type, so a type other
// than eCustomDataNone can come with no data.
void ZCEventData::SetCustomData(ECustomDataType type, const char* data, unsigned long long size)
{
    m_CustomDataType = type;
    if (data && size > 0)
        m_CustomData.Assign(data, static_cast<size_t>(size));
    else
        m_CustomData.DisposePtr();
}

void ZCEventData::ClearCustomData()
{
    m_CustomDataType = eCustomDataNone;
    m_CustomData.DisposePtr();
}

// out needs room for four flags, in the order Control, Windows, Shift, Alt. With a null pointer
// nothing is written.
void ZCEventData::GetAllKeyModifiers(bool* out) const
{
    if (out)
        std::memcpy(out, m_KeyModifiers, sizeof m_KeyModifiers);
}

void ZCEventData::SetAllKeyModifiers(bool* in)
{
    if (in)
        std::memcpy(m_KeyModifiers, in, sizeof m_KeyModifiers);
}

void ZCEventData::SetKeyModifier(ZEModifier modifier, bool down)
{
    // Keeps eModifierNone, which is -1, from indexing in front of the array.
    if (modifier >= eModifierControl && modifier <= eModifierAlt)
        m_KeyModifiers[modifier] = down;
}

// All four states must agree, so an additional key counts as a difference: Control with Shift does
// not match Control alone. A null array matches nothing.
bool ZCEventData::CompareKeyModifiers(bool* other) const
{
    if (!other)
        return false;
    for (int i = 0; i < 4; ++i)
        if (m_KeyModifiers[i] != other[i])
            return false;
    return true;
}

void ZCEventData::SetMouseButtonPressed(ZEMouseButton button, bool pressed)
{
    if (button >= eMouseButtonLeft && button <= eMouseButtonRight)
        m_MouseButtons[button] = pressed;
}

void ZCEventData::ResetMouseButtonState()
{
    m_MouseButtons[0] = m_MouseButtons[1] = m_MouseButtons[2] = false;
}

void ZCEventData::SetMouseLocation(ZCPoint2D<short> location)
{
    // Must come before the new location is stored; otherwise both points would be equal and the
    // next CalcMouseDelta would give zero.
    m_PreviousMouseLocation = m_MouseLocation;
    m_MouseLocation = location;
}

void ZCEventData::CalcMouseDelta()
{
    m_MouseDelta.x = static_cast<short>(m_MouseLocation.x - m_PreviousMouseLocation.x);
    // The operands are swapped against the x line because y grows downward: a move from (10, 20)
    // to (13, 15) gives the delta (3, 5).
    m_MouseDelta.y = static_cast<short>(m_PreviousMouseLocation.y - m_MouseLocation.y);
    // Uses the movement up, so a second call without a new location yields (0, 0).
    m_PreviousMouseLocation = m_MouseLocation;
}

// A plain difference, without the turned y axis of CalcMouseDelta.
ZCPoint2D<short> ZCEventData::GetMouseDistanceFromDragStart() const
{
    return m_MouseLocation - m_MouseDownLocation;
}

// Shifts positions only. m_MouseDelta is a difference of two points, which a common shift does not
// change.
void ZCEventData::Translate(const ZCPoint2D<short>& offset)
{
    m_MouseLocation += offset;
    m_PreviousMouseLocation += offset;
    m_MouseDownLocation += offset;
    m_CursorReleaseLocation += offset;
    m_UpdateRect.Offset(offset.x, offset.y);
}

// Works on the current values, so successive calls build on one another, while m_ScaleFactor keeps
// just the last factor. m_MouseDelta and the two offsets are not scaled.
void ZCEventData::ScaleEventData(double factor, bool scaleDownLocation)
{
    m_UpdateRect.Scale(factor);
    m_MouseLocation.Scale(factor);
    m_PreviousMouseLocation.Scale(factor);
    m_CursorReleaseLocation.Scale(factor);
    // Reset keeps the mouse-down point, so it may have been scaled with an earlier event; passing
    // false avoids scaling it a second time.
    if (scaleDownLocation)
        m_MouseDownLocation.Scale(factor);
    m_ScaleFactor = factor;
}

void ZCEventData::UpdateKeyModifiersStateFromSys()
{
    // As with the Win32 function, the top bit tells that the key is down, which makes the value
    // negative. The low bit is the toggle state, so a test for non-zero would not do.
    m_KeyModifiers[eModifierControl] = tqNative::GetKeyState(tqNative::kVkControl) < 0;
    m_KeyModifiers[eModifierWindows] =
        tqNative::GetKeyState(tqNative::kVkLWin) < 0 || tqNative::GetKeyState(tqNative::kVkRWin) < 0;
    m_KeyModifiers[eModifierShift] = tqNative::GetKeyState(tqNative::kVkShift) < 0;
    m_KeyModifiers[eModifierAlt] = tqNative::GetKeyState(tqNative::kVkMenu) < 0;
}

// Readies the record for another event. The mouse-down point, update rectangle, command, control
// id, parent window and hotspot offsets, system message and drag-and-drop value are not touched
// and carry over until they are set again.
void ZCEventData::Reset()
{
    m_MouseDelta = ZCPoint2D<short>();
    m_MouseLocation = ZCPoint2D<short>();
    m_PreviousMouseLocation = ZCPoint2D<short>();
    m_CursorReleaseLocation = ZCPoint2D<short>();
    m_KeyChar = 0;
    m_pMenuRef = nullptr;
    ClearCustomData();
    // Clears the touch id as well, which lives in the same field.
    m_WheelDelta = 0;
    m_KeyCode = eKeyNone;
    m_ClickCount = eClickNone;
    m_pParentView = nullptr;
    m_MultiSelectedEvent = false;
    m_ModalWindowOnMouseDown = false;
    m_EventFromOtherWindow = false;
    ResetMouseButtonState();
    m_ScaleFactor = 1.0;
    m_WheelAxis = eMouseWheelNone;
    UpdateKeyModifiersStateFromSys();
}

// ---- ZCTouchEvent

void ZCTouchEvent::Clear()
{
    // m_Flags and m_Value are not touched, so a reused record shows the flags of its last use
    // until they are assigned.
    m_ID = 0;
    m_X = 0;
    m_Y = 0;
    m_Reserved1 = 0;
    m_Reserved2 = 0;
    m_Reserved3[0] = m_Reserved3[1] = 0;
    m_SourceDevice = 0;
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
