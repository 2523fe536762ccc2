// The U/I SETTINGS page: what each widget sends, how the console's answers set the widgets (and
// that they send nothing back), the speed of sound typed by the user, the studio family's hidden
// widgets, and the user keys: presses, touches, assignments and channel renames.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "setuptabtestsupport.h"
#include "zccontinouscontrol.h"
#include "zcfakemainwnd.h"
#include "zcimagecontrast.h"
#include "zcqcustompushbutton.h"
#include "zcuisettingstab.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecommand.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

namespace {

// What the page sent: the control index, the value, and for a user-key event its record.
struct ZSSent
{
    uint16_t m_Index = 0;
    double m_Value = 0.0;
    uint32_t m_Size = 0;
    int32_t m_Function = 0;
    int32_t m_Values[3] = {};
    std::string m_Long, m_Short;
};

// The main window as the page sees it: the user keys' records and texts, and what it was asked.
class ZCUIWnd : public ZCFakeMainWnd
{
public:
    int SendSurfaceEvent(ZSSurfaceEvent* event) override
    {
        ZSSent sent;
        sent.m_Index = event->m_ControlID.m_Path[4];
        sent.m_Value = event->m_Value;
        sent.m_Size = event->m_Size;
        EXPECT_EQ(event->m_ControlID.m_ViewID.m_View, 5);
        EXPECT_EQ(event->m_ControlID.m_ViewID.m_SubView, 2);
        EXPECT_EQ(event->m_ControlID.m_Path[0], 3);
        if (event->m_Size == sizeof(ZSSurfaceEvent_App_UserKeyData))
        {
            const auto* key = static_cast<const ZSSurfaceEvent_App_UserKeyData*>(event);
            EXPECT_EQ(key->m_ValueType, 11);
            sent.m_Function = key->m_FunctionIndex;
            std::memcpy(sent.m_Values, key->m_KeyValues, sizeof sent.m_Values);
            sent.m_Long = key->m_LongName;
            sent.m_Short = key->m_ShortName;
        }
        m_Sent.push_back(sent);
        return 0;
    }
    void AssignUserKey(const ZTUserKey& key, const ZSUserKeyData& data, bool fromSurface) override
    {
        m_Keys[key] = data;
        m_Assigned.push_back({key, fromSurface});
    }
    ZSUserKeyData GetUserKeyData(const ZTUserKey& key) override
    {
        const auto found = m_Keys.find(key);
        return found == m_Keys.end() ? ZSUserKeyData() : found->second;
    }
    bool NotifyUserKeyPressed(const ZTUserKey& key) override { return m_Presses.push_back({key, true}), true; }
    bool NotifyUserKeyReleased(const ZTUserKey& key) override { return m_Presses.push_back({key, false}), true; }
    void UpdateUserKeyTexts(ZTUserKeyTexts& texts) override
    {
        ++m_TextsMade;
        // Each text fills its field of 65 bytes as given; one of 65 bytes fills it with no
        // terminator, as a full field from outside may come.
        const auto fill = [](char* field, const std::string& text) {
            std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), ZTUserStringsByLength::kLength));
        };
        for (const auto& kv : m_Texts)
        {
            ZTUserStringsByLength strings;
            fill(strings[0], kv.second.first);
            fill(strings[1], kv.second.second);
            texts[kv.first] = strings;
        }
    }

    std::map<ZTUserKey, ZSUserKeyData> m_Keys;
    std::map<ZTUserKey, std::pair<std::string, std::string>> m_Texts;
    int m_TextsMade = 0;  // the window's texts read every channel's name from the console
    std::vector<ZSSent> m_Sent;
    std::vector<std::pair<ZTUserKey, bool>> m_Presses;   // true: pressed
    std::vector<std::pair<ZTUserKey, bool>> m_Assigned;  // true: from the console
};

ZTUserKey Key(int index, int bank = 5)
{
    return ZTUserKey(bank, static_cast<uint16_t>(index));
}

class UISettingsTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pPage = std::make_unique<ZCUISettingsTab>(&m_Wnd, nullptr);
        m_pPage->BuildControlMaps();
    }
    template <class T>
    T* Find(const char* name)
    {
        m_pPage->EnsureForm();
        auto* widget = m_pPage->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    ZSSurfaceControlInfo Info(int index, double value)
    {
        ZSSurfaceControlInfo info;
        info.m_ControlID.m_ViewID = ZSSurfaceViewID(5, 2);
        info.m_ControlID.m_Path[0] = 3;
        info.m_ControlID.m_Path[4] = static_cast<uint16_t>(index);
        info.m_Value = value;
        return info;
    }
    int Receive(int index, double value)
    {
        const ZSSurfaceControlInfo info = Info(index, value);
        return m_pPage->UpdateViewBySurfaceCInfo(&info);
    }
    // Types into the speed of sound as a user does: a double click opens the field with its text
    // selected, the typing replaces it, and Return ends the editing.
    void TypeSpeed(const QString& text)
    {
        auto* field = Find<ZCContinousControl>("m_pSpeedOfSound");
        QTest::mouseDClick(field, Qt::LeftButton);
        ASSERT_FALSE(field->isReadOnly());
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    std::vector<std::pair<uint16_t, double>> Sent() const
    {
        std::vector<std::pair<uint16_t, double>> sent;
        for (const ZSSent& s : m_Wnd.m_Sent)
            sent.push_back({s.m_Index, s.m_Value});
        return sent;
    }

    ZCUIWnd m_Wnd;
    std::unique_ptr<ZCUISettingsTab> m_pPage;
};

}  // namespace

TEST_F(UISettingsTabTest, EachWidgetSendsItsControlWithTheValueOfTheUsersChoice)
{
    m_pPage->show();
    auto click = [this](const char* name) {
        return [this, name] { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); };
    };
    auto pick = [this](const char* name, const char* text) {
        return [this, name, text] {
            auto* list = Find<QComboBox>(name);
            emit list->activated(list->findText(QString::fromLatin1(text)));
        };
    };
    const struct
    {
        const char* what;
        std::function<void()> act;
        uint16_t index;
        double value;
    } cases[] = {
        {"input meter after the trim", click("m_pInMeterPostTrimRadioButton"), 1, 1.0},
        {"channel meters before the fader", click("m_pOutMeterChannelPreFadRadioButton"), 4, 1.0},
        {"master meters after the fader", click("m_pOutMeterMasterPostFadRadioButton"), 11, 1.0},
        {"output meters in the mixer window", click("m_pDisplayOutputMetersRadioButton"), 3, 1.0},
        {"delays in feet", click("m_pDelayUnitFeetRadioBtn"), 34, 1.0},
        {"delays in samples", click("m_pDelayUnitSamplesRadioBtn"), 32, 1.0},
        {"latch on", click("m_pLatchModifiers"), 37, 1.0},
        {"aux cue on flip on", click("m_pFlipMasterFaderRadioButton"), 39, 1.0},
        {"latch off again, the other switch stays on", click("m_pLatchModifiers"), 37, 0.0},
        {"clip hold endless", pick("m_pClipHoldCombo", "Inf"), 13, 4294967295.0},
        {"peak hold 3 s", pick("m_pPeakHoldCombo", "3"), 14, 3.0},
        {"clip threshold -7 dB", pick("m_pClipThresholdCombo", "-7"), 12, -7.0},
    };
    for (const auto& c : cases)
    {
        m_Wnd.m_Sent.clear();
        c.act();
        ASSERT_EQ(m_Wnd.m_Sent.size(), 1u) << c.what;
        EXPECT_EQ(m_Wnd.m_Sent[0].m_Index, c.index) << c.what;
        EXPECT_EQ(m_Wnd.m_Sent[0].m_Value, c.value) << c.what;
        EXPECT_EQ(m_Wnd.m_Sent[0].m_Size, 72u) << c.what;
    }
    // The four mixer-window switches are independent: a switch on leaves the others as they are.
    EXPECT_TRUE(Find<QRadioButton>("m_pFlipMasterFaderRadioButton")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("m_pLatchModifiers")->isChecked());
}

TEST_F(UISettingsTabTest, TheConsolesAnswersSetTheWidgetsAndSendNothingBack)
{
    auto* post = Find<QRadioButton>("m_pInMeterPostTrimRadioButton");
    auto* pre = Find<QRadioButton>("m_pInMeterPreTrimRadioButton");
    auto* sticky = Find<QRadioButton>("m_pLayersStickyModeRadioButton");
    auto* threshold = Find<QComboBox>("m_pClipThresholdCombo");
    auto* clipHold = Find<QComboBox>("m_pClipHoldCombo");
    auto* peakHold = Find<QComboBox>("m_pPeakHoldCombo");
    auto* speed = Find<ZCContinousControl>("m_pSpeedOfSound");
    // The lists offer 0 to -18 dB and 0 to 5 seconds and endless.
    ASSERT_EQ(threshold->count(), 19);
    EXPECT_EQ(threshold->itemText(18), QStringLiteral("-18"));
    ASSERT_EQ(clipHold->count(), 7);
    EXPECT_EQ(clipHold->itemText(6), QStringLiteral("Inf"));
    const struct
    {
        const char* what;
        int index;
        double value;
        std::function<bool()> holds;
    } cases[] = {
        {"1.0 checks post", 1, 1.0, [&] { return post->isChecked() && !pre->isChecked(); }},
        {"0.5 changes nothing", 0, 0.5, [&] { return post->isChecked() && !pre->isChecked(); }},
        {"0.0 unchecks even an exclusive button", 1, 0.0, [&] { return !post->isChecked() && !pre->isChecked(); }},
        {"a switch on", 38, 1.0, [&] { return sticky->isChecked(); }},
        {"a switch off", 38, 0.0, [&] { return !sticky->isChecked(); }},
        {"endless hold selects Inf", 13, 4294967295.0, [&] { return clipHold->currentText() == "Inf"; }},
        {"2 seconds of peak hold", 14, 2.0, [&] { return peakHold->currentText() == "2"; }},
        {"-7 dB selects -7", 12, -7.0, [&] { return threshold->currentText() == "-7"; }},
        {"3 dB is no item: no current item", 12, 3.0, [&] { return threshold->currentIndex() == -1; }},
        {"speed with one decimal", 36, 343.0, [&] { return speed->text() == "343.0"; }},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Receive(c.index, c.value), 0) << c.what;
        EXPECT_TRUE(c.holds()) << c.what;
    }
    EXPECT_TRUE(m_Wnd.m_Sent.empty());
    // Indices 23 to 30 are no controls of the page.
    EXPECT_EQ(Receive(23, 1.0), -1);
}

TEST_F(UISettingsTabTest, OnlyANewSpeedOfSoundInRangeIsSentRoundedToOneDecimal)
{
    auto* field = Find<ZCContinousControl>("m_pSpeedOfSound");
    const struct
    {
        const char* typed;
        std::vector<std::pair<uint16_t, double>> sent;
        const char* shown;
    } cases[] = {
        {"500", {}, "0.0"},  // nothing sent yet: the start value shows
        {"", {}, "0.0"},
        {"fast", {}, "0.0"},
        {"300.04", {{36, 300.0}}, "300.0"},
        {"300.0", {}, "300.0"},  // the value last sent
        {"249.9", {}, "300.0"},
        {"250", {{36, 250.0}}, "250.0"},
        {"450", {{36, 450.0}}, "450.0"},
        {"450.1", {}, "450.0"},
        {"331.46", {{36, 331.5}}, "331.5"},
    };
    for (const auto& c : cases)
    {
        m_Wnd.m_Sent.clear();
        TypeSpeed(QString::fromLatin1(c.typed));
        EXPECT_EQ(Sent(), c.sent) << c.typed;
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // A drag shows and sends each value.
    m_Wnd.m_Sent.clear();
    field->SetValue(344.5);
    EXPECT_EQ(Sent(), (std::vector<std::pair<uint16_t, double>>{{36, 344.5}}));
    EXPECT_EQ(field->text(), QStringLiteral("344.5"));
    EXPECT_EQ(m_pPage->GetSpeedOfSound(), 344.5);
}

TEST_F(UISettingsTabTest, TheStudioFamilyHidesTheDelayUnitsButKeepsThemBound)
{
    m_pPage->show();
    auto* units = Find<QGroupBox>("groupBox_delayUnit");
    auto* speed = Find<ZCContinousControl>("m_pSpeedOfSound");
    auto* follow = Find<QRadioButton>("m_pSelectChannelOnFaderTouchRadioButton");
    // This program is not of the studio family.
    EXPECT_TRUE(units->isVisible() && speed->isVisible() && follow->isVisible());
    EXPECT_FALSE(m_pPage->property("is_dralvent").toBool());
    m_pPage->ApplyApplicationFamily(true);
    EXPECT_FALSE(units->isVisible() || speed->isVisible() || follow->isVisible());
    EXPECT_TRUE(m_pPage->property("is_dralvent").toBool());
    EXPECT_EQ(Receive(34, 1.0), 0);
    EXPECT_TRUE(Find<QRadioButton>("m_pDelayUnitFeetRadioBtn")->isChecked());
    EXPECT_EQ(Receive(36, 300.0), 0);
    EXPECT_EQ(speed->text(), QStringLiteral("300.0"));
    EXPECT_EQ(Receive(31, 1.0), 0);
    EXPECT_TRUE(follow->isChecked());
}

TEST_F(UISettingsTabTest, KeysPressAndReleaseTheirFunctionAndOnlyTalkbackFollowsATouch)
{
    m_pPage->show();
    m_Wnd.m_Keys[Key(1)] = ZSUserKeyData(24, -1);  // talkback on key 2
    m_Wnd.m_Keys[Key(4)] = ZSUserKeyData(26, -1);  // mute all on key 5
    ZCQCustomPushButton* talk = m_pPage->GetUserButton(1);
    ZCQCustomPushButton* mute = m_pPage->GetUserButton(4);
    QTest::mousePress(mute, Qt::LeftButton);
    QTest::mouseRelease(mute, Qt::LeftButton);
    EXPECT_EQ(m_Wnd.m_Presses, (std::vector<std::pair<ZTUserKey, bool>>{{Key(4), true}, {Key(4), false}}));

    // A touch on a key of another function changes nothing and says nothing.
    m_Wnd.m_Presses.clear();
    const QString muteStyle = mute->styleSheet();
    emit mute->pushBtnTouchBegin();
    emit mute->pushBtnTouchEnd();
    EXPECT_EQ(mute->styleSheet(), muteStyle);
    EXPECT_TRUE(m_Wnd.m_Presses.empty());

    // The talkback key shows its held picture while touched.
    emit talk->pushBtnTouchBegin();
    EXPECT_TRUE(talk->styleSheet().contains(QStringLiteral("user_2_on.png")));
    EXPECT_FALSE(talk->styleSheet().contains(QStringLiteral("user_2_off.png")));
    emit talk->pushBtnTouchEnd();
    EXPECT_TRUE(talk->styleSheet().contains(QStringLiteral("user_2_off.png")));
    EXPECT_EQ(m_Wnd.m_Presses, (std::vector<std::pair<ZTUserKey, bool>>{{Key(1), true}, {Key(1), false}}));
    EXPECT_TRUE(m_Wnd.m_Sent.empty());
}

TEST_F(UISettingsTabTest, AnAssignmentMadeHereGoesToTheConsoleAndOneFromTheConsoleIsOnlyShown)
{
    m_Wnd.m_Keys[Key(2)] = ZSUserKeyData(12, -1, 0, 4);
    m_Wnd.m_Texts[Key(2)] = {"View Channel IN 5", "IN 5"};
    const struct
    {
        int source;
        size_t sent;
    } cases[] = {{0, 1}, {1, 0}};
    for (const auto& c : cases)
    {
        m_Wnd.m_Sent.clear();
        m_pPage->GetFunctionBox(2)->setText(QString());
        m_pPage->onUserKeyItemSelected(Key(2), c.source);
        ASSERT_EQ(m_Wnd.m_Sent.size(), c.sent) << c.source;
        EXPECT_EQ(m_pPage->GetFunctionBox(2)->text(), QStringLiteral("View Channel IN 5")) << c.source;
        EXPECT_EQ(m_pPage->GetKeyLabel(2)->text(), QStringLiteral("IN 5")) << c.source;
    }
    m_Wnd.m_Sent.clear();
    m_pPage->onUserKeyItemSelected(Key(2), 0);
    ASSERT_EQ(m_Wnd.m_Sent.size(), 1u);
    const ZSSent& event = m_Wnd.m_Sent[0];
    EXPECT_EQ(event.m_Size, 224u);
    EXPECT_EQ(event.m_Index, 17);  // the third key's function box
    EXPECT_EQ(event.m_Function, 12);
    EXPECT_EQ(std::vector<int32_t>(event.m_Values, event.m_Values + 3), (std::vector<int32_t>{-1, 0, 4}));
    EXPECT_EQ(event.m_Long, "View Channel IN 5");
    EXPECT_EQ(event.m_Short, "IN 5");

    // Keys of another set, and keys past the page's eight, are not the page's.
    m_Wnd.m_Sent.clear();
    m_pPage->onUserKeyItemSelected(Key(2, 3), 0);
    m_pPage->onUserKeyItemSelected(Key(8), 0);
    EXPECT_TRUE(m_Wnd.m_Sent.empty());
}

// The key's texts go to the console in fields of 64 bytes: a text that fills its whole field of 65
// is cut there in whole characters as the user sees them, never half a letter, an emoji or a flag.
TEST_F(UISettingsTabTest, AKeysTextsSentToTheConsoleAreCutInWholeCharacters)
{
    const std::string a60(60, 'a');
    const std::string e = "\xC3\xA9";                             // two bytes
    const std::string guitar = "\xF0\x9F\x8E\xB8";                // four bytes
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // eight bytes
    const std::string thumb = "\xF0\x9F\x91\x8D";
    const std::string tone = "\xF0\x9F\x8F\xBD";  // a skin tone, which belongs to the emoji before it
    const struct
    {
        const char* what;
        std::string text;
        std::string sent;
    } cases[] = {
        {"exactly the room", a60 + "aa" + e, a60 + "aa" + e},
        {"a two-byte letter across the end", a60 + "aaa" + e, a60 + "aaa"},
        {"an emoji across the end", a60 + "a" + guitar, a60 + "a"},
        {"an emoji that ends at the end", a60 + guitar + "x", a60 + guitar},
        {"a flag across the end", a60.substr(3) + flag, a60.substr(3)},
        {"a letter whose accent crosses the end", a60 + "aae\xCC\x81", a60 + "aa"},
        {"a skin tone across the end", a60.substr(3) + thumb + tone, a60.substr(3)},
        {"a skin tone cut by the field's end", a60 + thumb + tone, a60 + thumb},
    };
    m_Wnd.m_Keys[Key(2)] = ZSUserKeyData(12, -1, 0, 4);
    for (const auto& c : cases)
    {
        m_Wnd.m_Texts[Key(2)] = {c.text, c.text};
        m_Wnd.m_Sent.clear();
        m_pPage->onUserKeyItemSelected(Key(2), 0);
        ASSERT_EQ(m_Wnd.m_Sent.size(), 1u) << c.what;
        EXPECT_EQ(m_Wnd.m_Sent[0].m_Long, c.sent) << c.what;
        EXPECT_EQ(m_Wnd.m_Sent[0].m_Short, c.sent) << c.what;
    }
}

TEST_F(UISettingsTabTest, NotifiedKeysAreStoredAndOnlyThePagesOwnAreShown)
{
    m_pPage->RefreshPage();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(m_pPage->GetFunctionBox(i)->text().isEmpty() && m_pPage->GetKeyLabel(i)->text().isEmpty()) << i;
    // The console tells of key 2 of set 3, then of key 6 of the page's set.
    m_Wnd.m_Texts[Key(2, 3)] = {"Mute All Outputs", "MUTALL"};
    m_pPage->OnUserKeyDataNotified(2, 3, ZSUserKeyData(26, -1));
    EXPECT_EQ(m_Wnd.m_Keys[Key(2, 3)].m_Function, 26);
    EXPECT_TRUE(m_pPage->GetFunctionBox(2)->text().isEmpty());
    m_Wnd.m_Texts[Key(5)] = {"Talkback", "TALK"};
    m_pPage->OnUserKeyDataNotified(5, 5, ZSUserKeyData(24, -1));
    EXPECT_EQ(m_Wnd.m_Keys[Key(5)].m_Function, 24);
    EXPECT_EQ(m_pPage->GetFunctionBox(5)->text(), QStringLiteral("Talkback"));
    EXPECT_EQ(m_pPage->GetKeyLabel(5)->text(), QStringLiteral("TALK"));
    EXPECT_EQ(m_Wnd.m_Assigned, (std::vector<std::pair<ZTUserKey, bool>>{{Key(2, 3), true}, {Key(5), true}}));
    // Index 8 of the page's set has no box: stored, nothing shown.
    m_pPage->OnUserKeyDataNotified(8, 5, ZSUserKeyData(24, -1));
    EXPECT_TRUE(m_Wnd.m_Sent.empty());
}

TEST_F(UISettingsTabTest, RenamingAChannelAKeyRefersToTellsTheConsoleOnceAndAHiddenPageWaitsForItsShow)
{
    m_Wnd.m_Keys[Key(3)] = ZSUserKeyData(12, -1, 0, 7);  // key 4 views input 8
    m_Wnd.m_Texts[Key(3)] = {"View Channel IN 8", "IN 8"};
    m_pPage->RefreshPage();
    // A channel no key refers to: nothing told, and no texts made (a recall tells hundreds of names).
    const int made = m_Wnd.m_TextsMade;
    m_pPage->OnChannelNameChanged(tqMixerNS::ZSTrackID(0, 6));
    EXPECT_TRUE(m_Wnd.m_Sent.empty());
    EXPECT_EQ(m_Wnd.m_TextsMade, made);
    // Input 8 renamed while the page is hidden: one event with the new texts; the shown ones wait.
    m_Wnd.m_Texts[Key(3)] = {"View Channel Kick", "Kick"};
    m_pPage->OnChannelNameChanged(tqMixerNS::ZSTrackID(0, 7));
    EXPECT_EQ(m_Wnd.m_TextsMade, made + 1);
    ASSERT_EQ(m_Wnd.m_Sent.size(), 1u);
    EXPECT_EQ(m_Wnd.m_Sent[0].m_Index, 18);
    EXPECT_EQ(m_Wnd.m_Sent[0].m_Long, "View Channel Kick");
    EXPECT_EQ(m_Wnd.m_Sent[0].m_Short, "Kick");
    EXPECT_EQ(m_pPage->GetFunctionBox(3)->text(), QStringLiteral("View Channel IN 8"));
    m_pPage->show();
    EXPECT_EQ(m_pPage->GetFunctionBox(3)->text(), QStringLiteral("View Channel Kick"));
    EXPECT_EQ(m_pPage->GetKeyLabel(3)->text(), QStringLiteral("Kick"));
    // Shown and unchanged: nothing to tell.
    m_Wnd.m_Sent.clear();
    m_pPage->OnChannelNameChanged(tqMixerNS::ZSTrackID(0, 7));
    EXPECT_TRUE(m_Wnd.m_Sent.empty());
}

TEST(UISettingsTabFormTest, TheFormIsMadeWhenThePageFirstShowsOrAnAnswerArrivesInItsPlaceInTheTabOrder)
{
    ZCUIWnd wnd;
    ZCFormPair<ZCUISettingsTab> pair([&](QWidget* window) { return new ZCUISettingsTab(&wnd, nullptr, window); });
    for (ZCUISettingsTab* each : {pair.Eager(), pair.Late()})
        each->BuildControlMaps();
    ZCUISettingsTab* page = pair.Late();
    EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty()) << "nothing of the form is made before it shows";
    EXPECT_EQ(page->objectName(), QStringLiteral("UISettingsTab"));
    pair.Show();
    auto* first = page->findChild<QRadioButton*>(QStringLiteral("m_pInMeterPreTrimRadioButton"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isChecked());
    EXPECT_EQ(first->geometry(), QRect(168, 64, 60, 36));
    EXPECT_TRUE(page->findChild<QGroupBox*>(QStringLiteral("groupBox_delayUnit"))->isVisible());
    const std::vector<std::string> order = pair.LateTabOrder();
    EXPECT_EQ(order, pair.EagerTabOrder());
    ASSERT_GT(order.size(), 20u);
    EXPECT_EQ(order[1], "m_pInMeterPreTrimRadioButton");
    EXPECT_EQ(order.back(), "after");
    page->hide();
    page->show();
    EXPECT_EQ(page->findChildren<QRadioButton*>(QStringLiteral("m_pInMeterPreTrimRadioButton")).size(), 1);

    // An answer of the console to a page never shown makes the form and sets its widget.
    ZCUISettingsTab hidden(&wnd, nullptr);
    hidden.BuildControlMaps();
    ExpectAnswerChecksHiddenButton(hidden, 2, 34, "m_pDelayUnitFeetRadioBtn");
}

TEST_F(UISettingsTabTest, EachKeySaysItsFunctionKeyAndItsTextSitsOnAPlainPlate)
{
    for (int i = 0; i < 8; ++i)
    {
        const std::string key = "key " + std::to_string(i + 1);
        ZCQCustomPushButton* button = m_pPage->GetUserButton(i);
        QLabel* text = m_pPage->GetKeyLabel(i);
        auto* number = button->findChild<QLabel*>(QStringLiteral("m_pUserKeyNumber%1").arg(i + 1));
        ASSERT_NE(number, nullptr) << key;
        EXPECT_EQ(number->text(), QStringLiteral("F%1").arg(i + 1)) << key;
        button->resize(57, 32);
        button->layout()->activate();
        // Both on the key, one above the other.
        EXPECT_TRUE(button->rect().contains(number->geometry())) << key;
        EXPECT_TRUE(button->rect().contains(text->geometry())) << key;
        EXPECT_FALSE(number->geometry().intersects(text->geometry())) << key;
        EXPECT_LE(QFontMetrics(number->font()).horizontalAdvance(number->text()), number->width()) << key;
    }
    // The plate behind a key's text is an even dark field, on which the text reads.
    const QImage plate(QStringLiteral(":/Resources/Images/setuptab_kq/ui_settings/window_on_user.png"));
    ASSERT_FALSE(plate.isNull());
    EXPECT_EQ(plate.size(), QSize(47, 14));
    EXPECT_LT(tqMixerTest::TextContrast(plate, plate.rect().adjusted(2, 2, -2, -2)), 1.3);
    EXPECT_GE(tqMixerTest::ContrastRatio(QColor(190, 190, 190), tqMixerTest::DominantColour(plate, plate.rect())), 4.5);
}

TEST_F(UISettingsTabTest, PreAndPostCheckLikeThePagesBoxesAndTheFunctionBoxKeepsItsArrowAtItsEnd)
{
    const QImage checked(QStringLiteral(":/Resources/Images/setuptab_kq/button_selected.png"));
    ASSERT_FALSE(checked.isNull());
    for (const char* side : {"pre_on", "post_on"})
        EXPECT_EQ(QImage(QStringLiteral(":/Resources/Images/setuptab_kq/ui_settings/%1.png").arg(QLatin1String(side))),
                  checked)
            << side;
    // A held key is a pressed face, not one lit in the accent.
    for (int key = 1; key <= 8; ++key)
        EXPECT_LT(tqMixerTest::ShareOfColour(
                      QImage(QStringLiteral(":/Resources/Images/setuptab_kq/ui_settings/user_%1_on.png").arg(key)),
                      QColor(0xf0, 0xa0, 0x30)),
                  0.05)
            << key;
    // The function's name runs from the box's left: nothing is drawn there but the field.
    for (const char* state : {"down_arrow", "down_arrow_pushed"})
    {
        const QImage box(QStringLiteral(":/Resources/Images/setuptab_kq/ui_settings/%1.png").arg(QLatin1String(state)));
        ASSERT_EQ(box.size(), QSize(248, 19)) << state;
        EXPECT_LT(tqMixerTest::TextContrast(box, QRect(3, 3, 200, 13)), 1.3) << state;
        EXPECT_GE(tqMixerTest::TextContrast(box, QRect(215, 2, 30, 15)), 4.5) << state << ": no arrow";
    }
}

// The two meter headings read alike: the same type, the same height of their capitals, starting at
// the same left edge, as measured on the page a user sees.
TEST_F(UISettingsTabTest, TheInputAndOutputMeterHeadingsShareTheirTypeAndLeftEdge)
{
    m_pPage->resize(1120, 693);
    m_pPage->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPage.get()));
    auto* input = Find<QGroupBox>("groupBox");
    // The heading as whatever widget shows it.
    QWidget* output = nullptr;
    for (QLabel* label : m_pPage->findChildren<QLabel*>())
        if (label->text() == QLatin1String("OUTPUT METER"))
            output = label;
    for (QGroupBox* group : m_pPage->findChildren<QGroupBox*>())
        if (group->title() == QLatin1String("OUTPUT METER"))
            output = group;
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    const QImage page = m_pPage->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The ink of a heading: its light pixels within the band it stands in.
    const auto ink = [&](const QRect& band) {
        QRect box;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (qGray(page.pixel(x, y)) > 120)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    // Each band ends before the PRE caption beside the heading.
    const QRect inputInk = ink(QRect(input->x(), input->y() - 4, 150, 26));
    const QRect outputInk = ink(QRect(input->x(), output->y() - 4, 150, output->height() + 4));
    ASSERT_FALSE(inputInk.isEmpty());
    ASSERT_FALSE(outputInk.isEmpty());
    EXPECT_EQ(inputInk.height(), outputInk.height()) << "capitals of the same height";
    EXPECT_LE(std::abs(inputInk.left() - outputInk.left()), 1)
        << "INPUT METER starts at " << inputInk.left() << ", OUTPUT METER at " << outputInk.left();
    EXPECT_EQ(QFontInfo(output->font()).pixelSize(), QFontInfo(input->font()).pixelSize());
}
