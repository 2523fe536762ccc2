// The patch tab's device buttons built from the inventory, and the device selections kept to the
// devices assigned to the system.
#include <gtest/gtest.h>

#include "patchtestsupport.h"
#include "uiconstants.h"
#include "zcdeviceselectorbtns.h"

namespace {

class ZCAssignedWnd : public ZCPatchTestWnd
{
public:
    int GetIOTrackHandleByBankAndIndex(int bank, int index) override { return bank < 0 ? -1 : bank * 4 + index; }
    int GetAssignedVNDevicesTrackTypeList(QList<int>& list) override
    {
        list = assigned;
        return assignedResult;
    }
    QList<int> assigned;
    int assignedResult = 0;
};

TEST(DeviceSelectorBtns, CaptionsByTrackHandleIdsByPositionAndNoButtonWithoutAHandle)
{
    ZCAssignedWnd wnd;
    wnd.devices = {
        MakeTestDevice(0, 0, 0, "Box A", "00:00:00:00:00:01"),  MakeTestDevice(3, 0, 5, "Server", "00:00:00:00:00:09"),
        MakeTestDevice(0, 0, 1, "Box B", "00:00:00:00:00:02"),  MakeTestDevice(0, -1, 2, "Loose", "00:00:00:00:00:03"),
        MakeTestDevice(1, 1, 0, "Laptop", "00:00:00:00:00:04"), MakeTestDevice(0, 2, 1, "Far", "00:00:00:00:00:05")};
    ZCDeviceSelectorBtns builder(&wnd);
    std::vector<ZSSelectorBtn> buttons;
    ASSERT_EQ(0, builder.BuildDeviceSelectorBtns(buttons));
    ASSERT_EQ(4u, buttons.size());
    EXPECT_EQ(QStringLiteral("1. Box A"), buttons[0].strCaption);
    EXPECT_EQ(QStringLiteral("2. Box B"), buttons[1].strCaption);
    EXPECT_EQ(QStringLiteral("5. Laptop"), buttons[2].strCaption);
    // The device without a handle consumed position 2; the server did not count.
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4}),
              (std::vector<int>{buttons[0].iBtnId, buttons[1].iBtnId, buttons[2].iBtnId, buttons[3].iBtnId}));
    EXPECT_EQ(4, buttons[2].iTrackHandle);
    EXPECT_TRUE(buttons[0].strStyleSheet.contains(QStringLiteral("rgb(50,100,160)")));
    EXPECT_TRUE(buttons[2].strStyleSheet.contains(QStringLiteral("rgb(40,100,25)")));
    // A bank's face is the table's header sheet of that bank, the sheet whose caption contrast the
    // selector panel's test reads, and no copy of it.
    EXPECT_EQ(buttons[0].strStyleSheet, UIConst::kStylePanelHeaderBlue);
    EXPECT_EQ(buttons[2].strStyleSheet, UIConst::kStylePanelHeaderGreen);
    EXPECT_TRUE(buttons[3].strStyleSheet.isEmpty()) << "bank 2 has no colour";
    EXPECT_EQ(QStringLiteral(":/Resources/Images/vn_device_image_io.png"), buttons[0].strImagePath);
    EXPECT_EQ(QStringLiteral(":/Resources/Images/vn_device_image_daw.png"), buttons[2].strImagePath);
    EXPECT_EQ(UIConst::kImgDeviceIO, buttons[0].strImagePath);
    EXPECT_EQ(UIConst::kImgDeviceDaw, buttons[2].strImagePath);
    for (const ZSSelectorBtn& b : buttons)
    {
        EXPECT_GE(b.lstStatus.size(), 2) << b.strCaption.toStdString();
        EXPECT_EQ(1, b.bEnabled);
    }
}

TEST(DeviceSelectorBtns, AFailedInventoryGivesNoButtons)
{
    struct ZCNoInventory : ZCAssignedWnd
    {
        int GetVNInventory(std::vector<tqMixerNS::ZSVNDevice>&) override { return -7; }
    } wnd;
    ZCDeviceSelectorBtns builder(&wnd);
    std::vector<ZSSelectorBtn> buttons(3);
    EXPECT_EQ(0, builder.BuildDeviceSelectorBtns(buttons));
    EXPECT_TRUE(buttons.empty());
}

TEST(DeviceSelectorBtns, SelectionsKeepAssignedDevicesAndFallBackToTheFirst)
{
    ZCAssignedWnd wnd;
    ZCDeviceSelectorBtns builder(&wnd);
    wnd.assigned = {3, 5, 8};
    std::vector<int> rows = {2, 5};
    std::vector<int> cols = {8, 1, 3};
    EXPECT_EQ(0, builder.ValidateDeviceSelections(rows, cols));
    EXPECT_EQ(std::vector<int>{5}, rows);
    EXPECT_EQ((std::vector<int>{8, 3}), cols);
    // The only selected row device goes away: the first assigned device takes its place.
    wnd.assigned = {8, 3};
    EXPECT_EQ(0, builder.ValidateDeviceSelections(rows, cols));
    EXPECT_EQ(std::vector<int>{8}, rows);
    EXPECT_EQ((std::vector<int>{8, 3}), cols);
    // A failed read of the assigned devices changes nothing.
    wnd.assignedResult = -7;
    std::vector<int> kept = {42};
    EXPECT_EQ(-7, builder.PruneDeviceSelection(kept));
    EXPECT_EQ(std::vector<int>{42}, kept);
}

}  // namespace
