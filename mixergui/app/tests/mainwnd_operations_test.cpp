// The main window's talk state, preset, layer and keyboard operations against the simulated
// console in this process: each is reached as a user or the console reaches it, and what the
// console then holds is what the test checks.
#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mainwndsimtest.h"
#include "simnotify.h"
#include "zcchannelpresetmenu_kq.h"
#include "zcmixermenuutils.h"
#include "zcmodaldriver.h"
#include "zcqcustompushbutton.h"
#include "zcsettingstab_kq4lookandfeel.h"
#include "zcsetuptab.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerpresetcommand.h"
#include "zsuserkeydata.h"

namespace {

using tqMixerNS::ZSTrackID;
using ZTOperationRef = std::array<int32_t, 6>;
constexpr int kOperationBoundMs = 10000;
const ZSTrackID kFirstInput(0, 0);
const ZSTrackID kThirdInput(0, 2);

ZTOperationRef MuteOf(const ZSTrackID& track)
{
    return {track.m_TrackType, track.m_Index, 7, -1, -1, 11};
}
ZTOperationRef LayerOf(const ZSTrackID& track)
{
    return {track.m_TrackType, track.m_Index, 0, -1, -1, 17};
}

class MainWndOperations : public ZCMainWndSimTest
{
protected:
    // The talk button looks pushed (the first of its two looks) or normal.
    bool TalkLooksPushed() const
    {
        return m_pTopBar->Form().TalkBackBtn->styleSheet().startsWith(QStringLiteral(
            "QPushButton{border:0px;background-image: url(:/Resources/Images/TopBar/talk_pushed.png);}"));
    }
    // The value the console holds for a control; -1.0 when nothing wrote it.
    double Stored(const ZTOperationRef& ref)
    {
        double value = -1.0;
        return m_pApi->StoredControl(ref, value) ? value : -1.0;
    }
    void WriteControl(const ZTOperationRef& ref, double value)
    {
        tqMixerNS::ZSMixerControl control =
            tqMixerNS::ZSMixerControl::At(ref[0], ref[1], ref[2], ref[3], ref[4], ref[5]);
        control.m_Value = value;
        ASSERT_EQ(m_pWnd->Services().SetMixerControl(&control), 0);
        Settle();
    }
    void SelectChannel(const ZSTrackID& track)
    {
        ASSERT_EQ(m_pWnd->Services().SelectChannelByTrackID(track), 0);
        Settle();
        ZSTrackID current;
        ASSERT_EQ(m_pWnd->Services().GetCurrentChannelTrackID(current), 0);
        ASSERT_EQ(current, track);
    }
    // A key of the console's own set (5) given a function; the console reports it back.
    void AssignKey(uint16_t key, const ZSUserKeyData& record)
    {
        m_pWnd->Services().AssignUserKey(ZTUserKey(5, key), record, false);
        Settle();
        ASSERT_EQ(m_pWnd->Services().GetUserKeyData(ZTUserKey(5, key)).m_Function, record.m_Function);
    }
    // A press and a release of the key on the console, run by the window.
    void PressKey(uint16_t key)
    {
        m_pApi->PressUserKey(key, false);
        m_pApi->PressUserKey(key, true);
        Settle();
    }
    std::vector<ZSSimCall> CallsOf(ZSSimCall::ZERoad road, int id)
    {
        std::vector<ZSSimCall> found;
        for (const ZSSimCall& call : m_pApi->Calls())
            if (call.m_Road == road && call.m_Id == id)
                found.push_back(call);
        return found;
    }
    // The network input feeding a rack's first channel on the console: the device's input track
    // and channel; channel -1 when none feeds it.
    std::pair<ZSTrackID, int> InputOf(const ZSTrackID& rack)
    {
        tqMixerNS::ZSAssignmentsQuery query;
        query.destination.track = rack;
        tqMixerNS::ZSMixerAssignmentsBatch batch;
        batch.SetQuery(query);
        m_pWnd->Services().GetMixerAssignments(&batch);  // counts
        batch.Init(batch.m_NumAssignments);
        batch.SetQuery(query);
        EXPECT_EQ(m_pWnd->Services().GetMixerAssignments(&batch), 0);
        for (uint32_t i = 0; i < batch.m_NumAssignments; ++i)
        {
            const ZSDeviceChannelAssignmentPair& pair = batch.m_pAssignments[i];
            if (pair.source.track.m_TrackType == kDeviceInputs && pair.destination.channel == 0)
                return {pair.source.track, pair.source.channel};
        }
        return {ZSTrackID(-1, -1), -1};
    }
    int InputCount()
    {
        tqMixerNS::ZSMixerParamMixerConfig config;
        EXPECT_EQ(m_pWnd->Services().GetMixerParam(&config), 0);
        return static_cast<int>(config.GetNumTracksOfType(0));
    }
    static constexpr int32_t kDeviceInputs = 10;

    int PresetDirty()
    {
        tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_PresetsDirty);
        EXPECT_EQ(m_pWnd->Services().GetMixerParam(&dirty), 0);
        return dirty.m_Value;
    }
};

}  // namespace

// The talk button shows the console's talk state, whoever changed it: the program's own talk
// operation, and the console turning it off by itself.
TEST_F(MainWndOperations, TheTalkButtonFollowsTheConsolesTalkState)
{
    ASSERT_FALSE(TalkLooksPushed());
    EXPECT_EQ(m_pWnd->Services().SetTalkBackActive(true), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TalkLooksPushed(); }, kOperationBoundMs));
    EXPECT_EQ(Stored({8, 0, 14, -1, -1, 0}), 1.0);

    tqMixerNS::ZSMixerControl off = tqMixerNS::ZSMixerControl::At(8, 0, 14, -1, -1, 0);
    off.m_Value = 0.0;
    SimNotify_PostControl(*m_pApi, off);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !TalkLooksPushed(); }, kOperationBoundMs));
}

// The top bar's request for the SETUP page makes it the shown page, on the console too.
TEST_F(MainWndOperations, TheTopBarsSetupRequestShowsTheSetupPage)
{
    ASSERT_NE(m_pWnd->GetCurrentView(), 5);
    emit m_pTopBar->showSetup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pWnd->GetCurrentView() == 5 && m_pApi->CurrentView() == 5; },
                                kOperationBoundMs));
    EXPECT_TRUE(m_pWnd->Services().IsTabPageShown(5));
}

// User-key function 35 shows and hides the current channel's rack layer, and only its own.
TEST_F(MainWndOperations, TheRackLayerKeyTogglesTheCurrentChannelsLayer)
{
    AssignKey(3, ZSUserKeyData(35, -1));
    SelectChannel(kFirstInput);
    PressKey(3);
    EXPECT_EQ(Stored(LayerOf(kFirstInput)), 1.0);
    PressKey(3);
    EXPECT_EQ(Stored(LayerOf(kFirstInput)), 0.0);

    SelectChannel(kThirdInput);
    PressKey(3);
    EXPECT_EQ(Stored(LayerOf(kThirdInput)), 1.0);
    EXPECT_EQ(Stored(LayerOf(kFirstInput)), 0.0);
}

// The preset operations of the window do on the console what their names say: the current preset
// saved under its name, the channel copied, and the copy pasted onto another channel.
TEST_F(MainWndOperations, ThePresetInfoCommandSavesTheCurrentPresetUnderItsName)
{
    auto saveAs = std::make_unique<tqMixerNS::ZSMixerPresetNameCommand>(tqMixerNS::eMixerCommandType_PresetsSaveAsNew);
    std::strcpy(saveAs->m_Name, "Vox");
    ASSERT_EQ(m_pWnd->Services().SendMixerCommand(saveAs.get()), 0);
    Settle();
    WriteControl(MuteOf(kFirstInput), 1.0);
    ASSERT_EQ(PresetDirty(), 1);
    m_pApi->ClearCalls();

    m_pWnd->Services().SendPresetInfoCommand();
    Settle();
    const std::vector<ZSSimCall> sent = CallsOf(ZSSimCall::eCommand, tqMixerNS::eMixerCommandType_PresetInfo);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].m_Bytes.size(), static_cast<std::size_t>(tqMixerNS::ZSMixerPresetNameCommand::kSize));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].m_Bytes.data()) + 1093), "Vox");
    EXPECT_EQ(sent[0].m_Result, 0);
    EXPECT_EQ(PresetDirty(), 0);
}

TEST_F(MainWndOperations, AChannelCopiedWithThePresetsCommandIsPastedOntoAnother)
{
    // A console without parameter filters: the window's paste is the paste.
    m_pApi->SetAppLogicAnswer("preset_filter", 0);
    SelectChannel(kFirstInput);
    // Nothing copied yet: the console refuses the paste, and the refusal is the answer.
    EXPECT_NE(m_pWnd->Services().PastePreset(0, 0, 0), 0);
    WriteControl(MuteOf(kFirstInput), 1.0);
    EXPECT_EQ(m_pWnd->Services().SendPresetsCommand(), 0);

    SelectChannel(kThirdInput);
    ASSERT_NE(Stored(MuteOf(kThirdInput)), 1.0);
    EXPECT_EQ(m_pWnd->Services().PastePreset(0, 0, 0), 0);
    Settle();
    EXPECT_EQ(Stored(MuteOf(kThirdInput)), 1.0);
}

// With parameter filters the preset menu's filter dialog pastes: the window's paste sends nothing.
TEST_F(MainWndOperations, WithPresetFiltersThePasteIsLeftToTheFilterDialog)
{
    m_pApi->SetAppLogicAnswer("preset_filter", 1);
    m_pApi->ClearCalls();
    EXPECT_EQ(m_pWnd->Services().PastePreset(0, 0, 0), 1);
    EXPECT_TRUE(CallsOf(ZSSimCall::eCommand, tqMixerNS::eMixerCommandType_PresetsPaste).empty());
}

// The custom layers that keys and surfaces showed on the two mixer views all go.
TEST_F(MainWndOperations, ClearingTheCustomLayersHidesThemOnBothMixerViews)
{
    // Custom Layer on MIXER1, from a key; on MIXER2, as the window's mode toggle shows it.
    AssignKey(2, ZSUserKeyData(33, 0));
    PressKey(2);
    EXPECT_EQ(m_pWnd->ToggleMode(1, 11), 0);
    Settle();
    ASSERT_TRUE(m_pApi->CustomLayerShown(0));
    ASSERT_TRUE(m_pApi->CustomLayerShown(1));

    EXPECT_EQ(m_pWnd->Services().ClearAllCustomLayers(), 0);
    // Surface events reach the console through its command queue.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_pApi->CustomLayerShown(0) && !m_pApi->CustomLayerShown(1); },
                                kOperationBoundMs));
}

// The keyboard button of the lock password dialog on the MIXER SETTINGS page asks the console for
// its on-screen keyboard, once per press, and leaves the dialog open.
TEST_F(MainWndOperations, TheLockPasswordDialogsKeyboardButtonAsksTheConsoleForItsKeyboard)
{
    auto* page = qobject_cast<ZCSettingsTab_KQ4LookAndFeel*>(m_pWnd->Services().GetSetupTab()->GetMixerSettingsPage());
    ASSERT_NE(page, nullptr);
    page->EnsureForm();
    auto* protect = page->findChild<QCheckBox*>(QStringLiteral("m_pLockPasswordCheckBox"));
    ASSERT_NE(protect, nullptr);
    ASSERT_FALSE(protect->isChecked());
    m_pApi->ClearCalls();

    int requestsWhileOpen = -1;
    ZCModalDriver driver;
    driver.ActWhenShown([&](QWidget& dialog) {
        auto* keyboard = dialog.findChild<QPushButton*>(QStringLiteral("m_pKeyBoardBtn"));
        ASSERT_NE(keyboard, nullptr);
        QTest::mouseClick(keyboard, Qt::LeftButton);
        QTest::mouseClick(keyboard, Qt::LeftButton);
        Settle();
        requestsWhileOpen =
            static_cast<int>(CallsOf(ZSSimCall::eSet, tqMixerNS::eMixerParamType_OnScreen_Keyboard).size());
        EXPECT_TRUE(dialog.isVisible());
        dialog.close();
    });
    protect->click();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(requestsWhileOpen, 2);
    // The dialog was cancelled: the protection stays off.
    EXPECT_FALSE(protect->isChecked());
}

// The console asks for every rack to be routed (its surfaces' request reaches the overview): each
// rack without an input takes the network input of its own number, as picking it in the rack's
// inputs menu would; a rack routed by hand keeps its input.
TEST_F(MainWndOperations, RoutingAllRacksGivesEachRackWithoutAnInputTheNetworkInputOfItsNumber)
{
    auto* presets = m_pWnd->findChild<ZCChannelPresetMenu_KQ*>();
    ASSERT_NE(presets, nullptr);
    const int racks = InputCount();
    ASSERT_GT(racks, 3);
    const ZSTrackID handRouted(0, 2);

    // The third rack is routed by hand from the network's sixth input.
    tqMixerMenuUtilsNS::ZCMixerMenuUtils menus(presets);
    const auto menu = menus.BuildIOMenu(handRouted, tqMixerMenuUtilsNS::ZCMixerMenuUtils::eMenuInputs);
    ASSERT_TRUE(menu);
    tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuAction* sixth = nullptr;
    for (const auto& width : menu->m_Children)
        if (width->m_Text == "Mono")
            for (const auto& device :
                 static_cast<tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuLevel&>(*width).m_Children)
                if (auto* channels = dynamic_cast<tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuLevel*>(device.get()))
                    if (!sixth && channels->m_Children.size() > 5)
                        sixth = channels->m_Children[5].get();
    ASSERT_NE(sixth, nullptr);
    tqMixerMenuUtilsNS::ExecuteActionChain(sixth);
    Settle();
    const std::pair<ZSTrackID, int> byHand = InputOf(handRouted);
    ASSERT_EQ(byHand.second, 5);
    ASSERT_EQ(InputOf(kFirstInput).second, -1);

    ZSSurfaceControlInfo ask;
    ask.m_ControlID.m_ViewID.m_View = 10;
    ask.m_InfoType = 11;
    SimNotify_PostSurfaceInfo(*m_pApi, ask);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            Settle();
            return InputOf(kFirstInput).second == 0;
        },
        kOperationBoundMs));

    for (int n = 0; n < racks; ++n)
    {
        const std::pair<ZSTrackID, int> input = InputOf(ZSTrackID(0, n));
        EXPECT_EQ(input.first, byHand.first) << "rack " << n;
        EXPECT_EQ(input.second, n == handRouted.m_Index ? 5 : n) << "rack " << n;
    }
}

// The SETUP page is busy while a firmware update started from it runs on the console, and no
// longer once the console reports the update done.
TEST_F(MainWndOperations, TheSetupPageIsBusyWhileAFirmwareUpdateRuns)
{
    EXPECT_FALSE(m_pWnd->Services().IsSetupPageBusy());
    bool busyWhileRunning = false;
    bool idleAfterwards = false;
    ZCModalDriver driver(30000);
    driver.ActWhenShown([&](QWidget& dialog) {
        auto* update = dialog.findChild<QPushButton*>(QStringLiteral("m_pUpdateBtn"));
        ASSERT_NE(update, nullptr);
        QTest::mouseClick(update, Qt::LeftButton);
        busyWhileRunning = QTest::qWaitFor([&] { return m_pWnd->Services().IsSetupPageBusy(); }, kOperationBoundMs);
        idleAfterwards = QTest::qWaitFor([&] { return !m_pWnd->Services().IsSetupPageBusy(); }, kOperationBoundMs);
        dialog.close();
    });
    m_pWnd->Services().OpenFirmwareUpdateDialog(QStringLiteral("00:1d:c1:0a:ff:02"), 0, false, false, QString());
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(busyWhileRunning);
    EXPECT_TRUE(idleAfterwards);
    EXPECT_FALSE(m_pWnd->Services().IsSetupPageBusy());
}
