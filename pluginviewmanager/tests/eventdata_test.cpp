// Event records: location history, deltas, modifiers, deep copies and scaling.
#include "nativemessage.h"
#include "zceventdata.h"

#include <gtest/gtest.h>

#include <cstring>

namespace PVM = tqTarnoV12_3_0_112::PluginViewManager;

// Shift is down when the record is made and up before Reset, so the test can tell modifiers that
// are read afresh from ones that are merely kept or cleared.
TEST(EventData, ConstructionAndResetKeepWhatTheyShould)
{
    // The simulated keyboard is shared with other tests, so keys they left down are cleared first.
    tqNative::ResetKeyboard();
    tqNative::SetKeyDown(tqNative::kVkShift, true);
    PVM::ZCEventData data;
    EXPECT_EQ(data.GetMouseWheelAxis(), PVM::eMouseWheelNone);
    EXPECT_DOUBLE_EQ(data.GetEventScalingFactor(), 1.0);
    EXPECT_TRUE(data.GetKeyModifiers()[PVM::eModifierShift]) << "modifiers come from the keyboard";
    EXPECT_FALSE(data.GetKeyModifiers()[PVM::eModifierControl]);
    EXPECT_EQ(data.GetDragDrop().m_Value, -1);
    EXPECT_EQ(data.GetDragDrop().m_Value2, -1);

    data.SetControlID(7);
    data.SetCommand(9);
    data.SetMouseDownLocation(ZCPoint2D<short>(3, 4));
    // The order is top, left, bottom, right, as the later checks on the rectangle show: bottom is
    // 3 here.
    data.UpdateRect().Set(1, 2, 3, 4);
    data.SetMouseLocation(ZCPoint2D<short>(5, 6));
    data.SetKeyChar('x');
    data.SetCustomData(PVM::eCustomDataDroppedFile, "abc", 4);
    data.SetMouseButtonPressed(PVM::eMouseButtonLeft, true);
    data.SetEventDataScalingFactor(2.0);
    tqNative::SetKeyDown(tqNative::kVkShift, false);
    // Reset keeps the control ID, command, mouse-down location and update rectangle. The current
    // location, key, buttons and custom data are cleared, and the scaling factor returns to 1.
    data.Reset();
    EXPECT_EQ(data.GetControlID(), 7);
    EXPECT_EQ(data.GetCommand(), 9);
    EXPECT_EQ(data.GetMouseDownLocation().x, 3);
    EXPECT_EQ(data.GetUpdateRect().bottom, 3);
    EXPECT_EQ(data.GetMouseLocation().x, 0);
    EXPECT_EQ(data.GetKeyChar(), 0);
    EXPECT_EQ(data.GetCustomDataType(), PVM::eCustomDataNone);
    EXPECT_TRUE(data.GetCustomDataObj().Empty());
    EXPECT_FALSE(data.GetMouseButtonPressed()[PVM::eMouseButtonLeft]);
    EXPECT_DOUBLE_EQ(data.GetEventScalingFactor(), 1.0);
    EXPECT_FALSE(data.GetKeyModifiers()[PVM::eModifierShift]);
}

TEST(EventData, LocationHistoryAndDelta)
{
    PVM::ZCEventData data;
    data.SetMouseLocation(ZCPoint2D<short>(10, 10));
    // Setting a new location moves the previous one into the old location, which the delta is
    // measured from.
    data.SetMouseLocation(ZCPoint2D<short>(15, 4));
    EXPECT_EQ(data.GetMouseOldLocation().x, 10);
    EXPECT_EQ(data.GetMouseOldLocation().y, 10);
    data.CalcMouseDelta();
    // From (10, 10) to (15, 4), x gives 15 - 10 = 5 and y, turned round, 10 - 4 = 6.
    EXPECT_EQ(data.GetMouseDelta().x, 5);
    EXPECT_EQ(data.GetMouseDelta().y, 6) << "upward is positive";
    // Calculating the delta also moves the old location up to the current one, so the next delta
    // starts there.
    EXPECT_EQ(data.GetMouseOldLocation().x, 15);

    data.SetMouseDownLocation(ZCPoint2D<short>(1, 2));
    EXPECT_EQ(data.GetMouseDistanceFromDragStart().x, 14);
    // Unlike the delta, this distance is not turned round: 4 - 2 = 2 is positive downward.
    EXPECT_EQ(data.GetMouseDistanceFromDragStart().y, 2);
}

TEST(EventData, ModifiersByIndex)
{
    PVM::ZCEventData data;
    bool none[4] = {false, false, false, false};
    data.SetAllKeyModifiers(none);
    // The value is -1 and would index before the array, so the setter has to ignore it.
    data.SetKeyModifier(PVM::eModifierNone, true);
    EXPECT_TRUE(data.CompareKeyModifiers(none)) << "index -1 changes nothing";
    data.SetKeyModifier(PVM::eModifierAlt, true);
    bool out[4];
    data.GetAllKeyModifiers(out);
    EXPECT_TRUE(out[3]);
    EXPECT_FALSE(data.CompareKeyModifiers(none));
}

TEST(EventData, CopiesOwnTheirMessageAndCustomData)
{
    PVM::ZCEventData source;
    source.GetSystemMsg().Native().message = 0x201;
    // The size covers the 10 characters and the NUL, so the copied bytes can be compared as a
    // string.
    source.SetCustomData(PVM::eCustomDataDroppedFile, "/tmp/a.wav", 11);
    PVM::ZCEventData copy(source);
    EXPECT_NE(copy.GetSystemMsg().GetOSMessage(), source.GetSystemMsg().GetOSMessage());
    EXPECT_EQ(copy.GetSystemMsg().Native().message, 0x201u);
    // Changing the copy's message and custom data must leave the source alone, which would fail if
    // the two shared storage.
    copy.GetSystemMsg().Native().message = 0x202;
    copy.SetCustomData(PVM::eCustomDataDroppedFile, "/other", 7);
    EXPECT_EQ(source.GetSystemMsg().Native().message, 0x201u);
    EXPECT_STREQ(static_cast<const char*>(source.GetCustomDataObj().GetPtr()), "/tmp/a.wav");

    PVM::ZCEventData assigned;
    // Assignment is checked apart from copy construction, since it is separate code and here
    // starts from an existing record.
    assigned = source;
    EXPECT_NE(assigned.GetCustomDataObj().GetPtr(), source.GetCustomDataObj().GetPtr());
    EXPECT_STREQ(static_cast<const char*>(assigned.GetCustomDataObj().GetPtr()), "/tmp/a.wav");
}

TEST(EventData, ScaleAndTranslate)
{
    PVM::ZCEventData data;
    data.SetMouseDownLocation(ZCPoint2D<short>(10, 10));
    data.SetMouseLocation(ZCPoint2D<short>(3, 5));
    data.UpdateRect().Set(1, 2, 3, 4);
    // The flag decides whether the mouse-down location is scaled too; the current location and the
    // update rectangle are scaled either way.
    data.ScaleEventData(2.0, false);
    EXPECT_EQ(data.GetMouseLocation().x, 6);
    EXPECT_EQ(data.GetMouseLocation().y, 10);
    EXPECT_EQ(data.GetMouseDownLocation().x, 10) << "unscaled without the flag";
    EXPECT_EQ(data.GetUpdateRect().right, 8);
    EXPECT_DOUBLE_EQ(data.GetEventScalingFactor(), 2.0);
    // Halving brings the location back to (3, 5) and the rectangle to its first values, while the
    // mouse-down location drops from 10 to 5.
    data.ScaleEventData(0.5, true);
    EXPECT_EQ(data.GetMouseDownLocation().x, 5);

    data.Translate(ZCPoint2D<short>(100, 200));
    EXPECT_EQ(data.GetMouseLocation().x, 103);
    // Translation has no flag and moves the mouse-down location as well: 5 + 200 = 205.
    EXPECT_EQ(data.GetMouseDownLocation().y, 205);
    EXPECT_EQ(data.GetUpdateRect().left, 102);
    EXPECT_EQ(data.GetUpdateRect().top, 201);
}

TEST(TouchEvent, ClearZeroesItsFieldsAndCopiesTakeAll48Bytes)
{
    PVM::ZCTouchEvent touch;
    touch.m_ID = 5;
    touch.m_Flags = PVM::ZCTouchEvent::eDown;
    touch.m_X = 7;
    touch.m_Value = 99;
    touch.m_SourceDevice = 42;
    PVM::ZCTouchEvent copy;
    copy = touch;
    // Comparing raw memory checks every byte of the object, including any that no field names.
    EXPECT_EQ(std::memcmp(&copy, &touch, sizeof touch), 0);
    touch.Clear();
    EXPECT_EQ(touch.m_ID, 0);
    EXPECT_EQ(touch.m_X, 0);
    EXPECT_EQ(touch.m_SourceDevice, 0u);
    // Clear leaves some fields alone, so code that reuses a touch record must set the flags and
    // the value itself.
    EXPECT_EQ(touch.m_Flags, PVM::ZCTouchEvent::eDown) << "flags are not the Clear's";
    EXPECT_EQ(touch.m_Value, 99u);
}
