// The event records of plug-in views: ZCEventMessage (a copy of the native message), ZCEventData
// (the one reusable record a view's event callback receives) and ZCTouchEvent (one touch point,
// kept by value in a memory-object vector), with the enumerations they use.
#pragma once

#include "utils/zcstmemobj.h"
#include "zcpoint2d.h"
#include "zurect.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tqNative {
// Declared only, as this header needs no more than a pointer and a reference to it. Code that
// reads fields through Native() has to include nativemessage.h.
struct Message;
}

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

struct ZSPluginView;

// The numbers are written out, so adding a name in the middle cannot shift the ones after it.
enum ZEEventTypes
{
    eEventMouseDown = 0,
    eEventMouseUp = 1,
    eEventMouseMoved = 2,
    eEventMouseWheel = 3,
    eEventKeyDown = 4,
    eEventKeyUp = 5,
    eEventMenuCommand = 6,
    eEventWindowDeactivated = 7,
    eEventWindowClose = 8,
    eEventDraw = 9,
    eEventMouseClickOutside = 10,
    eEventPreShowMenu = 11,
    eEventDeviceChange = 12,
    eEventDisposeGUI = 13,
    eEventTouch = 14,
    eEventResizeViewPluginRect = 15,
    eEventPerformResizing = 16,
    eEventDPIChanged = 17,
    eEventFileDropped = 18
};

// Two ranges are named by their ends only: F1 to F15 take 17 to 31, and the keypad digits 32 to
// 41. The keys between are reached by adding: F5 is eKeyF1 + 4 = 21, and keypad 7 is eKeyNumPad0 +
// 7 = 39.
enum ZEKeyCode
{
    eKeyNone = 0,
    eKeyEscape = 1,
    eKeyBackspace = 2,
    eKeyTab = 3,
    eKeyReturn = 4,
    eKeyClear = 5,
    eKeyEnter = 6,  // keypad Enter; only another platform's key numbers give it
    eKeyUp = 7,
    eKeyDown = 8,
    eKeyLeft = 9,
    eKeyRight = 10,
    eKeyHelp = 11,
    eKeyHome = 12,
    eKeyPageUp = 13,
    eKeyPageDown = 14,
    eKeyDelete = 15,
    eKeyEnd = 16,
    eKeyF1 = 17,
    eKeyF15 = 31,
    eKeyNumPad0 = 32,
    eKeyNumPad9 = 41,
    eKeySpace = 42
};

// The values from 0 up are indexes into m_KeyModifiers and so fix the order of the arrays that
// GetAllKeyModifiers and SetAllKeyModifiers exchange. eModifierNone lies outside the array, and
// SetKeyModifier ignores it.
enum ZEModifier
{
    eModifierNone = -1,
    eModifierControl = 0,
    eModifierWindows = 1,
    eModifierShift = 2,
    eModifierAlt = 3
};

// The values index m_MouseButtons. SetMouseButtonPressed checks only against the first and the
// last name, so the three must stay contiguous.
enum ZEMouseButton
{
    eMouseButtonLeft = 0,
    eMouseButtonMiddle = 1,
    eMouseButtonRight = 2
};

enum ZEClickCount
{
    eClickNone = 0,
    eClickSingle = 1,
    eClickDouble = 2
};

// The neutral value is 2, not 0: a zeroed field would read as the horizontal axis, which is why
// the constructor and Reset store eMouseWheelNone explicitly.
enum ZEMouseWheel
{
    eMouseWheelHorizontal = 0,
    eMouseWheelVertical = 1,
    eMouseWheelNone = 2
};

// Tells a reader how to interpret the bytes held in m_CustomData.
enum ECustomDataType
{
    eCustomDataNone = 0,
    eCustomDataDroppedFile = 1
};

#pragma pack(push, 4)
// Packing to 4 removes the tail padding that the alignment of the 8-byte member would otherwise
// add: 8 + 4 = 12 bytes, not 16. Both members start at -1, so 0 stays distinct from a value not
// yet set.
struct sDragDropEvent
{
    std::int64_t m_Value = -1;
    std::int32_t m_Value2 = -1;
};
#pragma pack(pop)
static_assert(sizeof(sDragDropEvent) == 12, "the drag-and-drop record is 12 bytes");

// Owns one heap copy of a native message record (48 bytes).
class ZCEventMessage
{
public:
    // Allocates at once, so m_pMessage points to a Message for the whole life of the object.
    // Native() and the copy operations dereference it without a test.
    ZCEventMessage();
    ZCEventMessage(const ZCEventMessage& other);
    ZCEventMessage& operator=(const ZCEventMessage& other);
    ~ZCEventMessage();

    // The object stays the owner: a caller must not delete the message or keep the pointer longer
    // than this object lives.
    void* GetOSMessage() const { return m_pMessage; }
    // The const covers the pointer, not what it points to, so the message can be changed even
    // through a const ZCEventMessage.
    tqNative::Message& Native() const { return *m_pMessage; }

private:
    tqNative::Message* m_pMessage;
};

// SetMouseLocation has to come before CalcMouseDelta, which takes the difference between the
// current and the previous point and then makes them equal. Translate and ScaleEventData treat
// both points alike, so they still belong together afterwards. Copies have their own system
// message but share the view and menu pointers.
class ZCEventData
{
public:
    ZCEventData();
    ZCEventData(const ZCEventData& other);
    ZCEventData& operator=(const ZCEventData& other);
    // Being virtual, it gives the object a hidden table pointer, so a record must not be cleared
    // or copied as raw bytes the way ZCTouchEvent is.
    virtual ~ZCEventData();

    short GetCommand() const { return m_Command; }
    void SetCommand(const short& command) { m_Command = command; }
    short GetControlID() const { return m_ControlID; }
    void SetControlID(short id) { m_ControlID = id; }

    // Changes made through this reference leave the stored type as it is; SetCustomData sets both
    // together.
    Utils::ZCStMemObj& GetCustomDataObj() { return m_CustomData; }
    const Utils::ZCStMemObj& GetCustomDataObj() const { return m_CustomData; }
    ECustomDataType GetCustomDataType() const { return static_cast<ECustomDataType>(m_CustomDataType); }
    void SetCustomData(ECustomDataType type, Utils::ZCStMemObj& data);
    void SetCustomData(ECustomDataType type, const char* data, unsigned long long size);
    void ClearCustomData();

    sDragDropEvent GetDragDrop() const { return m_DragDrop; }
    void SetDragDrop(sDragDropEvent value) { m_DragDrop = value; }
    bool GetEventComingFromOtherWindowFlag() const { return m_EventFromOtherWindow; }
    void SetEventComingFromOtherWindowFlag(bool value) { m_EventFromOtherWindow = value; }
    double GetEventScalingFactor() const { return m_ScaleFactor; }
    // Only notes the factor. ScaleEventData is the call that also converts the points and the
    // rectangle.
    void SetEventDataScalingFactor(double factor) { m_ScaleFactor = factor; }
    ZCPoint2D<short> GetHotspotOffset() const { return m_HotspotOffset; }
    void SetHotspotOffset(const ZCPoint2D<short>& offset) { m_HotspotOffset = offset; }
    void* GetMenu_Ref() const { return m_pMenuRef; }
    void SetMenuRef(void* menu) { m_pMenuRef = menu; }
    bool GetModalWindowOnMouseDownFlag() const { return m_ModalWindowOnMouseDown; }
    void SetModalWindowOnMouseDownFlag(bool value) { m_ModalWindowOnMouseDown = value; }
    bool GetMultiSelectedEvent() const { return m_MultiSelectedEvent; }
    void SetMultiSelectedEvent(bool value) { m_MultiSelectedEvent = value; }
    // Null after construction and after Reset, until SetParentViewRef is called.
    ZSPluginView* GetParentViewRef() const { return m_pParentView; }
    void SetParentViewRef(ZSPluginView* view) { m_pParentView = view; }
    ZCPoint2D<short> GetParentWindowOffset() const { return m_ParentWindowOffset; }
    void SetParentWindowOffset(const ZCPoint2D<short>& offset) { m_ParentWindowOffset = offset; }
    ZCEventMessage& GetSystemMsg() { return m_SystemMsg; }
    const ZCEventMessage& GetSystemMsg() const { return m_SystemMsg; }
    // Copies the content into the Message this record already owns; the caller's object stays
    // independent.
    void SetSystemMsg(const ZCEventMessage& message) { m_SystemMsg = message; }
    ZCPoint2D<short> GetCursorReleaseLocation() const { return m_CursorReleaseLocation; }
    void SetCursorReleaseLocation(const ZCPoint2D<short>& location) { m_CursorReleaseLocation = location; }
    char GetKeyChar() const { return m_KeyChar; }
    void SetKeyChar(char c) { m_KeyChar = c; }
    ZEKeyCode GetKeyCode() const { return static_cast<ZEKeyCode>(m_KeyCode); }
    void SetKeyCode(ZEKeyCode code) { m_KeyCode = code; }

    // Points into the record itself, so the four flags change with it. GetAllKeyModifiers gives a
    // copy that lasts.
    const bool* GetKeyModifiers() const { return m_KeyModifiers; }
    void GetAllKeyModifiers(bool* out) const;
    void SetAllKeyModifiers(bool* in);
    void SetKeyModifier(ZEModifier modifier, bool down);
    bool CompareKeyModifiers(bool* other) const;

    const bool* GetMouseButtonPressed() const { return m_MouseButtons; }
    void SetMouseButtonPressed(ZEMouseButton button, bool pressed);
    void ResetMouseButtonState();
    ZEClickCount GetMouseClickCount() const { return static_cast<ZEClickCount>(m_ClickCount); }
    void SetMouseClickCount(ZEClickCount count) { m_ClickCount = count; }
    ZCPoint2D<short> GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(const ZCPoint2D<short>& delta) { m_MouseDelta = delta; }
    ZCPoint2D<short> GetMouseDownLocation() const { return m_MouseDownLocation; }
    // Sets the start point for GetMouseDistanceFromDragStart. As Reset leaves it alone, it lasts
    // from the press through the moves that follow.
    void SetMouseDownLocation(const ZCPoint2D<short>& location) { m_MouseDownLocation = location; }
    ZCPoint2D<short> GetMouseLocation() const { return m_MouseLocation; }
    ZCPoint2D<short> GetMouseOldLocation() const { return m_PreviousMouseLocation; }
    // Call it after SetMouseLocation, which overwrites the previous point. It can prevent a jump:
    // after Reset the previous point is (0, 0), so a first location of (100, 50) would otherwise
    // give the delta (100, -50).
    void SetMouseOldLocation(const ZCPoint2D<short>& location) { m_PreviousMouseLocation = location; }
    ZEMouseWheel GetMouseWheelAxis() const { return static_cast<ZEMouseWheel>(m_WheelAxis); }
    void SetMouseWheelAxis(ZEMouseWheel axis) { m_WheelAxis = axis; }
    int GetMouseWheelDelta() const { return m_WheelDelta; }
    void SetMouseWheelDelta(int delta) { m_WheelDelta = delta; }
    // Shares its field with the wheel delta, so a record holds one or the other and setting either
    // overwrites both. The reader must know from the kind of event which one it has.
    int GetTouchEventID() const { return m_WheelDelta; }
    void SetTouchEventID(int id) { m_WheelDelta = id; }

    const ZURect<short>& GetUpdateRect() const { return m_UpdateRect; }
    ZURect<short>& UpdateRect() { return m_UpdateRect; }

    // The current location becomes the previous one, then the new one is stored.
    void SetMouseLocation(ZCPoint2D<short> location);
    // delta = (x - previous x, previous y - y), upward positive; then previous = location.
    void CalcMouseDelta();
    ZCPoint2D<short> GetMouseDistanceFromDragStart() const;
    void Translate(const ZCPoint2D<short>& offset);
    void ScaleEventData(double factor, bool scaleDownLocation);
    void UpdateKeyModifiersStateFromSys();
    void Reset();

private:
    void CopyFrom(const ZCEventData& other);

    ZURect<short> m_UpdateRect;
    // Not interpreted by this class: zeroed at construction, copied as a block and left alone by
    // Reset.
    std::uint64_t m_Reserved[4];
    std::int16_t m_ControlID;
    std::int16_t m_Command;
    ZCPoint2D<short> m_MouseDownLocation;
    ZCPoint2D<short> m_CursorReleaseLocation;
    ZCPoint2D<short> m_MouseLocation;
    ZCPoint2D<short> m_PreviousMouseLocation;
    ZCPoint2D<short> m_ParentWindowOffset;
    ZCPoint2D<short> m_MouseDelta;
    ZCPoint2D<short> m_HotspotOffset;
    std::int32_t m_WheelDelta;
    std::int32_t m_WheelAxis;
    char m_KeyChar;
    std::int32_t m_KeyCode;
    std::int32_t m_ClickCount;
    ZSPluginView* m_pParentView;
    double m_ScaleFactor;
    // Indexed by ZEModifier.
    bool m_KeyModifiers[4];
    ZCEventMessage m_SystemMsg;
    std::int32_t m_CustomDataType;
    Utils::ZCStMemObj m_CustomData;
    void* m_pMenuRef;
    bool m_MultiSelectedEvent;
    bool m_ModalWindowOnMouseDown;
    bool m_EventFromOtherWindow;
    bool m_MouseButtons[3];
    sDragDropEvent m_DragDrop;
    std::int32_t m_Unused;
};

// One touch point (48 bytes, fixed layout).
class ZCTouchEvent
{
public:
    // Each name is a bit of its own, so they combine: a primary contact that has just gone down in
    // range is 0x2 | 0x8 | 0x10 = 0x1A.
    enum Flags : std::int32_t
    {
        eMoved = 0x1,
        eDown = 0x2,
        eUp = 0x4,
        eInRange = 0x8,
        ePrimary = 0x10,
        eLongPress = 0x20
    };

    // A new record is all zero; Clear zeroes the fields at 0, 8, 12, 16, 32 and 40 only.
    ZCTouchEvent() { std::memset(static_cast<void*>(this), 0, sizeof(ZCTouchEvent)); }
    // Copies take all 48 bytes, padding included, as the record travels by value.
    ZCTouchEvent(const ZCTouchEvent& other) { std::memcpy(static_cast<void*>(this), &other, sizeof(ZCTouchEvent)); }
    ZCTouchEvent& operator=(const ZCTouchEvent& other)
    {
        // memmove permits overlapping blocks, so assigning a record to itself needs no test.
        std::memmove(static_cast<void*>(this), &other, sizeof(ZCTouchEvent));
        return *this;
    }
    // The record owns nothing that could be handed over, so a move is the same byte copy and the
    // source keeps its content.
    ZCTouchEvent& operator=(ZCTouchEvent&& other)
    {
        std::memmove(static_cast<void*>(this), &other, sizeof(ZCTouchEvent));
        return *this;
    }
    void Clear();

    std::int32_t m_ID;
    std::int32_t m_Flags;
    std::int16_t m_X;
    std::int16_t m_Y;
    std::int32_t m_Reserved1;
    std::int32_t m_Reserved2;
    // Needs 8-byte alignment: the member before it ends at 20, so four bytes of padding bring this
    // one to 24.
    std::uint64_t m_Value;
    // Ends at 34; six bytes of padding follow before m_SourceDevice at 40, whose 8 bytes complete
    // the 48.
    std::uint8_t m_Reserved3[2];
    std::uint64_t m_SourceDevice;
};
// The copies work on raw bytes, so a member added or moved would change the record without any
// other sign; these checks stop the build instead.
static_assert(sizeof(ZCTouchEvent) == 48, "a touch event is 48 bytes");
static_assert(offsetof(ZCTouchEvent, m_X) == 8 && offsetof(ZCTouchEvent, m_Reserved1) == 12 &&
                  offsetof(ZCTouchEvent, m_Reserved2) == 16 && offsetof(ZCTouchEvent, m_Value) == 24 &&
                  offsetof(ZCTouchEvent, m_Reserved3) == 32 && offsetof(ZCTouchEvent, m_SourceDevice) == 40,
              "touch event layout");

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
