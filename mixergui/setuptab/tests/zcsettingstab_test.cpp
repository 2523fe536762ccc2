// The MIXER SETTINGS page: its control map both ways, what showing the page reads (and that it
// writes nothing), the auto-save and start-up writes, the lock boxes and password with the
// engine checking the password, and the tempo field.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zcimagecontrast.h"
#include "zcmainwndevents.h"
#include "zcscripteddialogs.h"

#include "commonutils_msgbox.h"
#include "inputdlgdriver.h"
#include "setuptabtestsupport.h"
#include "zccontinouscontrol.h"
#include "zcfakemainwnd.h"
#include "zcopenedurls.h"
#include "zcsettingstab_kq4lookandfeel.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixerparam.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// A write the page made: the type, the header value, and for the lock options the flags and the
// password field as sent.
struct ZSWrite
{
    int m_Type;
    int m_Value;
    // Stays empty for other types of write, and for a lock-options write that carries no new
    // password.
    std::string m_Password;
    uint8_t m_Flags[4];
};

// The engine side of the page: values by type, a tempo, the lock options with the password kept
// here (the real engine keeps a hash) and checked on the unlock request.
class ZCSettingsWnd : public ZCFakeMainWnd
{
public:
    // A value that no test has set reads as 0 with success, so a page on a fresh window sees each
    // setting as 0 and the tempo as 120. The lock options are answered without the password, which
    // the page therefore cannot learn by reading.
    int GetMixerParam(ZSMixerParam* param) override
    {
        if (m_Unreadable.count(param->m_Type) != 0)
            return -1;
        if (param->m_Type == eMixerParamType_MixerSettingLockOptions)
        {
            auto* options = static_cast<ZSMixerParamLockOptions*>(param);
            // Copies four bytes starting at the first flag. This needs the record's four flags to
            // lie next to each other in the order of m_Lock: plug-ins, routing, surface, password
            // required.
            std::memcpy(&options->m_LockPlugins, m_Lock, sizeof m_Lock);
            options->m_IsLocked = 0;
            return 0;
        }
        if (param->m_Type == eMixerParamType_MixerSettingTempo)
        {
            static_cast<ZSMixerParamDouble*>(param)->m_DoubleValue = m_Tempo;
            return 0;
        }
        const auto found = m_Values.find(param->m_Type);
        param->m_Value = found == m_Values.end() ? 0 : found->second;
        return 0;
    }
    // Plays the engine's side of a write. Lock options are stored unless m_LockAnswer refuses
    // them, a password check is only answered, and other types are just recorded, the tempo with
    // its exact value as well. The next GetMixerParam returns the stored lock flags, so a test can
    // follow a change from the page to the engine and back.
    int SetMixerParam(ZSMixerParam* param) override
    {
        ZSWrite write{param->m_Type, param->m_Value, {}, {}};
        if (param->m_Type == eMixerParamType_MixerSettingLockOptions)
        {
            const auto* options = static_cast<const ZSMixerParamLockOptions*>(param);
            // The length is bounded by the field, so a password that fills it without a terminator
            // is still read correctly.
            write.m_Password.assign(options->m_Password, strnlen(options->m_Password, sizeof options->m_Password));
            std::memcpy(write.m_Flags, &options->m_LockPlugins, sizeof write.m_Flags);
            // A refused write is recorded as tried, but neither its flags nor its password are
            // stored, so a later read still gives the old options.
            if (m_LockAnswer != 0)
            {
                // A locked console keeps its options.
                m_Writes.push_back(write);
                return m_LockAnswer;
            }
            // An empty password means no new one: the old one stays valid when a later write
            // changes nothing but the flags.
            if (!write.m_Password.empty())
                m_Password = write.m_Password;
            std::memcpy(m_Lock, write.m_Flags, sizeof m_Lock);
        }
        else if (param->m_Type == eMixerParamType_MixerLockStatus)
        {
            // The unlock request: the engine answers whether the typed text is the password.
            const auto* request = static_cast<const ZSMixerParamStr*>(param);
            ++m_Checks;
            // Returns before the recording below, so a password check does not appear in m_Writes;
            // m_Checks counts it instead.
            return std::string(request->m_Str.c_str()) == m_Password ? 0 : -1;
        }
        else if (param->m_Type == eMixerParamType_MixerSettingTempo)
            m_WrittenTempo.push_back(static_cast<const ZSMixerParamDouble*>(param)->m_DoubleValue);
        m_Writes.push_back(write);
        return 0;
    }
    int SendSurfaceEvent(ZSSurfaceEvent* event) override
    {
        m_Events.push_back(*event);
        return 0;
    }
    int LoadConfigByType(int type, bool confirm) override
    {
        m_Loads.push_back({type, confirm});
        return 0;
    }
    int GetCurrentMixerConfigIndex() override { return m_Config; }
    // The comma counts the tap and still returns 0 for success.
    int TapTempo() override { return ++m_Taps, 0; }

    std::map<int, int> m_Values;
    std::set<int> m_Unreadable;
    double m_Tempo = 120.0;
    uint8_t m_Lock[4] = {};  // plug-ins, routing, surface, password required
    std::string m_Password;
    int m_LockAnswer = 0;  // what a lock-options write answers; not 0 stores nothing
    int m_Checks = 0;
    int m_Config = 1;
    int m_Taps = 0;
    std::vector<ZSWrite> m_Writes;
    std::vector<double> m_WrittenTempo;
    std::vector<ZSSurfaceEvent> m_Events;
    std::vector<std::pair<int, bool>> m_Loads;
};

// The main window's signals the page follows: its own notification object.
using ZCSettingsSignals = ZCMainWndEvents;

class SettingsTabTest : public ::testing::Test
{
protected:
    // The second argument, the source of the main window's signals, is null here, so these tests
    // call the page's slots directly. The form tests further down pass a real one.
    void SetUp() override
    {
        m_pPage = std::make_unique<ZCSettingsTab_KQ4VN>(&m_Wnd, nullptr);
        m_pPage->BuildControlMaps();
    }
    // The form is made on first need, so it has to be asked for before the search. A name that is
    // not found is reported with EXPECT, which does not stop the test, and the caller then gets
    // null.
    template <class T>
    T* Find(const char* name)
    {
        m_pPage->EnsureForm();
        auto* widget = m_pPage->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Goes through real mouse events, so the page sees what a user's click causes, and a disabled
    // button does not react.
    void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
    std::vector<ZSWrite> WritesOf(int type) const
    {
        std::vector<ZSWrite> writes;
        for (const ZSWrite& w : m_Wnd.m_Writes)
            if (w.m_Type == type)
                writes.push_back(w);
        return writes;
    }
    // Builds the address the engine uses for a control of this page: view 5.1, 3 at the start of
    // the path and the control's index at position 4. These are the values expected in the events
    // the page sends.
    ZSSurfaceControlInfo Info(int index, double value, uint16_t kind = 0)
    {
        ZSSurfaceControlInfo info;
        info.m_ControlID.m_ViewID = ZSSurfaceViewID(5, 1);
        info.m_ControlID.m_Path[0] = 3;
        info.m_ControlID.m_Path[4] = static_cast<uint16_t>(index);
        info.m_InfoType = kind;
        info.m_Value = value;
        return info;
    }
    // Lets the queued lock-box updates run.
    void Settle()
    {
        // Several rounds, because an update run in one round can queue another.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Declared before the page, which gets its address, so that the page is destroyed first.
    ZCSettingsWnd m_Wnd;
    std::unique_ptr<ZCSettingsTab_KQ4VN> m_pPage;
};

}  // namespace

TEST_F(SettingsTabTest, LabelsButtonsAndTheTempoFieldAreDarkAndReadableAndTheLockRowsClearTheirTitle)
{
    m_pPage->show();
    const QImage page = m_pPage->grab().toImage();
    const QColor pageColour(0x1b, 0x1d, 0x1f);
    // A caption lies on the page itself: its colour against the page's.
    auto* minutes = Find<QLabel>("m_pAutoSaveMinutesLabel");
    EXPECT_GE(tqMixerTest::ContrastRatio(minutes->palette().color(minutes->foregroundRole()), pageColour), 4.5);
    for (const char* name : {"m_pTapTempoBtn", "m_pOpenLogsFolder", "m_pTempoVal"})
    {
        QWidget* widget = Find<QWidget>(name);
        // The picture is of the whole page, so the widget's own rectangle has to be moved into
        // page coordinates before it can select pixels.
        const QRect area(widget->mapTo(m_pPage.get(), QPoint(0, 0)), widget->size());
        // Two pixels are cut off on each side so that the frame counts neither for the face colour
        // here nor for the text contrast below.
        const QColor face = tqMixerTest::DominantColour(page, area.adjusted(2, 2, -2, -2));
        // Part of the dark page, not a light stock face; and its text reads on it.
        EXPECT_LT(tqMixerTest::ContrastRatio(face, pageColour), 1.6) << name << " on " << face.name().toStdString();
        EXPECT_GE(tqMixerTest::TextContrast(page, area.adjusted(2, 2, -2, -2)), 4.5) << name;
    }
    auto* lock = Find<QGroupBox>("groupBox_6");
    // The height of the group's font stands for the lower edge of its title. A row's geometry is
    // relative to its parent, so comparing it with the group's rectangle requires the rows to be
    // direct children of the group.
    const int titleBottom = QFontMetrics(lock->font()).height();
    for (const char* box :
         {"m_pLockPluginsCheckBox", "m_pLockSurfaceCheckBox", "m_pLockRoutingCheckBox", "m_pLockPasswordCheckBox"})
    {
        QWidget* row = Find<QWidget>(box);
        EXPECT_GE(row->geometry().top(), titleBottom) << box;
        EXPECT_TRUE(lock->rect().contains(row->geometry())) << box;
    }
}

TEST_F(SettingsTabTest, MappedButtonsSendTheirControlAndUnmappedWidgetsSendNothing)
{
    ZCLogCapture log(7);
    Click("m_pDSPOptimizedRadioBtn");
    Click("m_pBusDelayCompRadioButton");
    ASSERT_EQ(m_Wnd.m_Events.size(), 2u);
    // In the order of the clicks: the DSP button is control 6 and the bus button is control 4.
    const uint16_t indices[] = {6, 4};
    for (size_t i = 0; i < 2; ++i)
    {
        const ZSSurfaceEvent& event = m_Wnd.m_Events[i];
        EXPECT_EQ(event.m_Size, 72u);
        EXPECT_EQ(event.m_ControlID.m_ViewID.m_View, 5);
        EXPECT_EQ(event.m_ControlID.m_ViewID.m_SubView, 1);
        // The last element alone tells the two buttons apart: 3, three times 0xFFFF, then 6 for
        // the first event and 4 for the second.
        const uint16_t path[] = {3, 0xFFFF, 0xFFFF, 0xFFFF, indices[i]};
        for (int p = 0; p < 5; ++p)
            EXPECT_EQ(event.m_ControlID.m_Path[p], path[p]) << i << " " << p;
        EXPECT_EQ(event.m_ValueType, 0xFFFF);
        EXPECT_EQ(event.m_IntValue, 0u);
        EXPECT_EQ(event.m_Value, 1.0);
        EXPECT_EQ(event.m_ExtraValue, 0.0);
    }
    // A widget without a binding must return -1 and leave a line in the log, and the next check
    // shows that no event went out for it.
    EXPECT_EQ(m_pPage->SendSurfaceEventByWidget(Find<QCheckBox>("m_pShowMsgChkBox"), 1.0), -1);
    EXPECT_EQ(m_Wnd.m_Events.size(), 2u);
    EXPECT_TRUE(log.Contains("Un mapped widget"));
    // The configuration buttons load a configuration, asking first, instead of sending.
    Click("m_pChannelRadioButtonBig");
    EXPECT_EQ(m_Wnd.m_Loads, (std::vector<std::pair<int, bool>>{{2, true}}));
}

TEST_F(SettingsTabTest, SecondBindingOfAWidgetOrAControlIsRefusedAndTheFirstStays)
{
    auto* dsp = Find<QRadioButton>("m_pDSPOptimizedRadioBtn");
    auto* logging = Find<QCheckBox>("m_pVerboseLogCheckBox");
    // The two rows break the one-to-one rule from either side: control 20 is free but the widget
    // is already bound to 6, and the check box is free but control 6 is taken.
    const struct
    {
        const char* what;
        int index;
        QWidget* widget;
    } cases[] = {{"bound widget, new index", 20, dsp}, {"new widget, bound index", 6, logging}};
    for (const auto& c : cases)
    {
        ZCLogCapture log(7);
        EXPECT_EQ(m_pPage->InsertInMaps(c.index, c.widget, &ZCSettingsTab_Base::SetCheckedWhenOne), -1) << c.what;
        EXPECT_TRUE(log.Contains("No one to one mapping on Setup UI")) << c.what;
    }
    // From here the test looks for traces of the refused calls. The DSP button must still send 6,
    // the check box must send nothing, and control 20 must find no widget; a half-made entry in
    // either direction would show up in one of these.
    m_Wnd.m_Events.clear();
    EXPECT_EQ(m_pPage->SendSurfaceEventByWidget(dsp, 1.0), 0);
    ASSERT_EQ(m_Wnd.m_Events.size(), 1u);
    EXPECT_EQ(m_Wnd.m_Events[0].m_ControlID.m_Path[4], 6);
    EXPECT_EQ(m_pPage->SendSurfaceEventByWidget(logging, 1.0), -1);
    // Control 20 was never bound either.
    const ZSSurfaceControlInfo info = Info(20, 1.0);
    EXPECT_EQ(m_pPage->UpdateViewBySurfaceCInfo(&info), -1);
}

TEST_F(SettingsTabTest, ControlInformationChecksOnlyOnOneAndKind23OnlyLoadsAConfiguration)
{
    const struct
    {
        const char* what;
        double value;
        uint16_t kind;
        bool checked;
    } cases[] = {
        {"1.0 checks", 1.0, 0, true},
        {"0.0 leaves it", 0.0, 0, false},
        {"0.5 leaves it", 0.5, 0, false},
        {"kind 23 loads, never checks", 1.0, 23, false},
    };
    for (const auto& c : cases)
    {
        // Each case needs a new page, because 0.0 and 0.5 leave the button as it is and a check
        // from an earlier row would stay. The window is shared, so its list of loads is cleared
        // too.
        m_pPage = std::make_unique<ZCSettingsTab_KQ4VN>(&m_Wnd, nullptr);
        m_pPage->BuildControlMaps();
        m_Wnd.m_Loads.clear();
        auto* latency = Find<QRadioButton>("m_pLatencyOptimizedRadioBtn");
        const ZSSurfaceControlInfo info = Info(5, c.value, c.kind);
        // The result is 0 in each row, also where the button is left alone: it tells that the
        // control is bound, not that something changed.
        EXPECT_EQ(m_pPage->UpdateViewBySurfaceCInfo(&info), 0) << c.what;
        EXPECT_EQ(latency->isChecked(), c.checked) << c.what;
        // A load caused by the engine's information comes with confirm false, while a user's click
        // on a configuration button asks first and passes true.
        const auto loads =
            c.kind == 23 ? std::vector<std::pair<int, bool>>{{5, false}} : std::vector<std::pair<int, bool>>{};
        EXPECT_EQ(m_Wnd.m_Loads, loads) << c.what;
    }
}

TEST_F(SettingsTabTest, ShowingThePageReadsEverythingAndWritesNothing)
{
    // The interval is kept in milliseconds, so 5 * 60000 must show as 5 minutes. Load option 3
    // stands for two buttons at once, previous session and last state.
    m_Wnd.m_Values = {{eMixerParamType_MixerSettingAutoSaveOnSnapShotEdit, 1},
                      {eMixerParamType_MixerSettingAutoSaveInterval, 5 * 60000},
                      {eMixerParamType_MixerSettingSessionLoadOption, 3},
                      {eMixerParamType_MixerSettingVerboseLogging, 1}};
    // A password protects the lock, yet the page's boxes start unchecked: setting them is no
    // user's change and asks nothing.
    m_Wnd.m_Password = "secret";
    const uint8_t lock[4] = {1, 0, 1, 1};
    std::memcpy(m_Wnd.m_Lock, lock, sizeof lock);
    m_Wnd.m_Tempo = 97.0;
    ZCInputDlgDriver dialogs;
    // Showing the page reads it; the setup tab's refresh reads it again.
    m_pPage->show();
    Settle();
    // The second read meets boxes that are already filled, which must not cause a write or a
    // question either.
    EXPECT_EQ(m_pPage->RefreshPage(), 0);
    Settle();
    EXPECT_TRUE(m_Wnd.m_Writes.empty());
    EXPECT_EQ(dialogs.Shown(), 0);
    EXPECT_TRUE(Find<QCheckBox>("m_pAutoSaveSSEditCheckBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("m_pAutoSaveDurationCheckBox")->isChecked());
    EXPECT_EQ(Find<QComboBox>("m_pAutoSaveDurationCombo")->currentText(), QStringLiteral("5"));
    EXPECT_TRUE(Find<QRadioButton>("m_pLastSessionRadioButton")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("m_pLoadLastStateRadioButton")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("m_pLockPluginsCheckBox")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("m_pLockRoutingCheckBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("m_pLockSurfaceCheckBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("m_pLockPasswordCheckBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("m_pVerboseLogCheckBox")->isChecked());
    // The window reports configuration 1 by default, and that is the medium button.
    EXPECT_TRUE(Find<QRadioButton>("m_pChannelRadioButtonMed")->isChecked());
    EXPECT_EQ(Find<ZCContinousControl>("m_pTempoVal")->text(), QStringLiteral("97"));

    // The engine changed the lock behind the page: the next show follows, again without a write.
    std::memset(m_Wnd.m_Lock, 0, sizeof m_Wnd.m_Lock);
    // This refresh unchecks boxes whose lock a password protects. Done by a user, that would open
    // the password dialog, so the check below that no dialog was shown covers this path as well.
    m_pPage->RefreshPage();
    Settle();
    EXPECT_FALSE(Find<QCheckBox>("m_pLockPluginsCheckBox")->isChecked());
    EXPECT_TRUE(m_Wnd.m_Writes.empty());
    EXPECT_EQ(dialogs.Shown(), 0);
}

TEST_F(SettingsTabTest, AutoSaveMinutesAndStartUpChoiceFromTheEngine)
{
    // Minutes not among the list's items (45, and -1 as 71582) change neither widget.
    const struct
    {
        // The expected item 3 in the first two rows is what the list shows on a new page. Read as
        // an unsigned 32-bit number, -1 is 4294967295, and divided by 60000 it gives 71582 whole
        // minutes, which is not in the list.
        int interval;
        bool timed;
        QString item;
    } intervals[] = {{45 * 60000, false, QStringLiteral("3")},
                     {-1, false, QStringLiteral("3")},
                     {30 * 60000, true, QStringLiteral("30")}};
    for (const auto& c : intervals)
    {
        // A new page for each row, since a value that is not in the list leaves the widgets as the
        // row before set them.
        m_pPage = std::make_unique<ZCSettingsTab_KQ4VN>(&m_Wnd, nullptr);
        m_Wnd.m_Values[eMixerParamType_MixerSettingAutoSaveInterval] = c.interval;
        m_pPage->RefreshPage();
        EXPECT_EQ(Find<QCheckBox>("m_pAutoSaveDurationCheckBox")->isChecked(), c.timed) << c.interval;
        EXPECT_EQ(Find<QComboBox>("m_pAutoSaveDurationCombo")->currentText(), c.item) << c.interval;
    }
    const struct
    {
        int option;
        // Option 3 checks both the previous session and its last state, while 0 and 1 check the
        // previous session alone. Options 2 and 4 disable the last-state button, and 4 checks
        // nothing. The unknown 9 checks nothing and leaves that button enabled.
        bool previous, lastState, lastStateEnabled, empty;
    } startups[] = {
        {0, true, false, true, false}, {1, true, false, true, false},   {2, false, false, false, true},
        {3, true, true, true, false},  {4, false, false, false, false}, {9, false, false, true, false},
    };
    for (const auto& c : startups)
    {
        m_pPage = std::make_unique<ZCSettingsTab_KQ4VN>(&m_Wnd, nullptr);
        m_Wnd.m_Values[eMixerParamType_MixerSettingSessionLoadOption] = c.option;
        m_pPage->RefreshPage();
        EXPECT_EQ(Find<QRadioButton>("m_pLastSessionRadioButton")->isChecked(), c.previous) << c.option;
        EXPECT_EQ(Find<QRadioButton>("m_pLoadLastStateRadioButton")->isChecked(), c.lastState) << c.option;
        EXPECT_EQ(Find<QRadioButton>("m_pLoadLastStateRadioButton")->isEnabled(), c.lastStateEnabled) << c.option;
        EXPECT_EQ(Find<QRadioButton>("m_pLoadNewSessionRadioButton")->isChecked(), c.empty) << c.option;
    }
}

TEST_F(SettingsTabTest, AutoSaveAndStartUpClicksWriteTheEngine)
{
    m_pPage->show();
    // Scene update alone with timed saving off: auto save on, no interval.
    Click("m_pAutoSaveSSEditCheckBox");
    Click("m_pAutoSaveDurationCheckBox");
    Click("m_pAutoSaveDurationCheckBox");
    auto autoSave = WritesOf(eMixerParamType_MixerSettingAutoSave);
    auto interval = WritesOf(eMixerParamType_MixerSettingAutoSaveInterval);
    // Each of the three clicks writes the auto-save switch, but only the two on the timed box
    // write an interval. The switch is still 1 after the last click because the scene-update box
    // stays checked.
    ASSERT_EQ(autoSave.size(), 3u);
    EXPECT_EQ(autoSave.back().m_Value, 1);
    ASSERT_EQ(interval.size(), 2u);
    // Timed saving starts with the list's item 3, sent as 180000 milliseconds. Turning it off
    // sends -1, the value that the page shows as no timed saving when it reads it.
    EXPECT_EQ(interval[0].m_Value, 3 * 60000);
    EXPECT_EQ(interval[1].m_Value, -1);
    EXPECT_EQ(WritesOf(eMixerParamType_MixerSettingAutoSaveOnSnapShotEdit).back().m_Value, 1);
    EXPECT_FALSE(Find<QComboBox>("m_pAutoSaveDurationCombo")->isEnabled());

    // A list item chosen while timed saving is off writes nothing; while on, its minutes.
    auto* combo = Find<QComboBox>("m_pAutoSaveDurationCombo");
    // The signal is emitted directly because the list is disabled and a user could not choose from
    // it; the page must still ignore it while timed saving is off.
    emit combo->activated(4);
    EXPECT_EQ(WritesOf(eMixerParamType_MixerSettingAutoSaveInterval).size(), 2u);
    Click("m_pAutoSaveDurationCheckBox");
    // The list's current item is not moved, so the 20 minutes have to come from the index sent
    // with the signal. They are written as 1200000 milliseconds.
    emit combo->activated(9);
    EXPECT_EQ(WritesOf(eMixerParamType_MixerSettingAutoSaveInterval).back().m_Value, 20 * 60000);

    // Empty session disables and clears last state; previous session enables it again.
    Click("m_pLastSessionRadioButton");
    Click("m_pLoadLastStateRadioButton");
    Click("m_pLoadNewSessionRadioButton");
    auto* lastState = Find<QRadioButton>("m_pLoadLastStateRadioButton");
    EXPECT_FALSE(lastState->isEnabled());
    EXPECT_FALSE(lastState->isChecked());
    Click("m_pLastSessionRadioButton");
    EXPECT_TRUE(lastState->isEnabled());
    std::vector<int> options;
    for (const ZSWrite& w : WritesOf(eMixerParamType_MixerSettingSessionLoadOption))
        options.push_back(w.m_Value);
    // Previous session writes 1, adding last state makes it 3, and the empty session writes 2. The
    // final 1, not 3, proves that last state was really cleared and does not come back when its
    // button is enabled again.
    EXPECT_EQ(options, (std::vector<int>{1, 3, 2, 1}));
}

TEST_F(SettingsTabTest, LockBoxesWriteAtOnceUnlessAProtectedLockIsRemoved)
{
    m_pPage->show();
    auto* plugins = Find<QCheckBox>("m_pLockPluginsCheckBox");
    ZCInputDlgDriver dialogs;
    // Checking never asks; with no password, unchecking writes at once.
    Click("m_pLockPluginsCheckBox");
    Click("m_pLockRoutingCheckBox");
    Click("m_pLockPluginsCheckBox");
    auto writes = WritesOf(eMixerParamType_MixerSettingLockOptions);
    // Each click writes the complete set of flags. The last write therefore has plug-ins back at 0
    // while routing, checked in between, stays at 1.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes.back().m_Flags[0], 0);
    EXPECT_EQ(writes.back().m_Flags[1], 1);
    EXPECT_EQ(dialogs.Shown(), 0);

    // A password set on the page travels once, in the write that follows its typing.
    dialogs.Type(QStringLiteral("secret"));
    Click("m_pLockPasswordCheckBox");
    writes = WritesOf(eMixerParamType_MixerSettingLockOptions);
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes.back().m_Password, "secret");
    EXPECT_EQ(writes.back().m_Flags[3], 1);

    // Removing the routing lock: a wrong password writes nothing and the box comes back checked
    // (which writes the options again, unchanged, with no password asked); the right one writes.
    const struct
    {
        const char* typed;
        bool removed;
    } cases[] = {{"wrong", false}, {"secret", true}};
    auto* routing = Find<QCheckBox>("m_pLockRoutingCheckBox");
    ZCScriptedDialogs boxes;
    for (const auto& c : cases)
    {
        // Writes add up over the whole test, so each pass looks at what came after this count.
        const size_t before = WritesOf(eMixerParamType_MixerSettingLockOptions).size();
        dialogs.Type(QString::fromLatin1(c.typed));
        // Just the wrong password brings up a message box, so an answer is prepared for that pass
        // alone.
        if (!c.removed)
            boxes.ClickMsgBoxCaption(QStringLiteral("Ok"));
        Click("m_pLockRoutingCheckBox");
        // The page puts the box back through a queued update, so the check mark is not reliable
        // until the events have run.
        Settle();
        EXPECT_EQ(routing->isChecked(), !c.removed) << c.typed;
        writes = WritesOf(eMixerParamType_MixerSettingLockOptions);
        // Both passes end with one write, but for different reasons: after the wrong password it
        // comes from the box being checked again and carries routing 1; after the right one it is
        // the removal itself and carries 0.
        ASSERT_EQ(writes.size(), before + 1) << c.typed;
        EXPECT_EQ(writes.back().m_Flags[1], c.removed ? 0 : 1) << c.typed;
        for (size_t i = before; i < writes.size(); ++i)
            EXPECT_TRUE(writes[i].m_Password.empty()) << c.typed;
    }
    // One check for each attempt to remove the routing lock. Setting the password and the earlier
    // clicks asked the engine for none.
    EXPECT_EQ(m_Wnd.m_Checks, 2);
    EXPECT_EQ(dialogs.Unexpected(), 0);
    EXPECT_FALSE(plugins->isChecked());
    // The wrong password was told.
    ASSERT_EQ(boxes.MsgBoxes().size(), 1u);
    EXPECT_EQ(boxes.MsgBoxes()[0].text, QStringLiteral("Wrong password. The lock settings stay as they were."));
}

TEST_F(SettingsTabTest, PasswordProtectionNeedsTheEnginesPasswordToBeRemoved)
{
    m_pPage->show();
    m_Wnd.m_Password = "secret";
    // Password protection is turned on behind the page, at the engine, so the page has to be
    // refreshed before its box shows it.
    m_Wnd.m_Lock[3] = 1;
    m_pPage->RefreshPage();
    auto* password = Find<QCheckBox>("m_pLockPasswordCheckBox");
    ASSERT_TRUE(password->isChecked());
    ZCInputDlgDriver dialogs;
    ZCScriptedDialogs boxes;
    const struct
    {
        const char* what;
        std::function<void(ZCInputDlg&)> act;
        // The order matters: the two failing attempts must leave the protection on for the next
        // one, and the right password comes last. The wrong one differs from the right one just in
        // its capital letter, so case counts.
        bool removed;
    } cases[] = {
        {"cancelled",
         [](ZCInputDlg& d) { ZCInputDlgDriver::TypeAndClick(d, QStringLiteral("secret"), "m_pCancelBtn"); }, false},
        {"wrong", [](ZCInputDlg& d) { ZCInputDlgDriver::TypeAndClick(d, QStringLiteral("Secret"), "m_pOkBtn"); },
         false},
        {"right", [](ZCInputDlg& d) { ZCInputDlgDriver::TypeAndClick(d, QStringLiteral("secret"), "m_pOkBtn"); }, true},
    };
    boxes.ClickMsgBoxCaption(QStringLiteral("Ok"));  // the wrong one is told
    for (const auto& c : cases)
    {
        dialogs.Then(c.act);
        Click("m_pLockPasswordCheckBox");
        EXPECT_EQ(password->isChecked(), !c.removed) << c.what;
        const auto writes = WritesOf(eMixerParamType_MixerSettingLockOptions);
        // The engine's flags were set directly, so the first recorded write comes from the
        // cancelled attempt: the box is checked again and the options go out with the password
        // flag still 1.
        ASSERT_FALSE(writes.empty()) << c.what;
        EXPECT_EQ(writes.back().m_Flags[3], c.removed ? 0 : 1) << c.what;
        EXPECT_TRUE(writes.back().m_Password.empty()) << c.what;
    }
    EXPECT_EQ(dialogs.Unexpected(), 0);
    // One message for three attempts: cancelling is silent, although the right password had been
    // typed. No answer left over means that the wrong attempt used up the prepared Ok.
    ASSERT_EQ(boxes.MsgBoxes().size(), 1u);
    EXPECT_EQ(boxes.PendingAnswers(), 0u);
}

TEST_F(SettingsTabTest, NewPasswordCancelledEmptyOrTooLongLeavesTheProtectionOff)
{
    m_pPage->show();
    ZCInputDlgDriver dialogs;
    auto* password = Find<QCheckBox>("m_pLockPasswordCheckBox");
    // Cancelled.
    dialogs.Then([](ZCInputDlg& d) { ZCInputDlgDriver::TypeAndClick(d, QStringLiteral("abc"), "m_pCancelBtn"); });
    Click("m_pLockPasswordCheckBox");
    EXPECT_FALSE(password->isChecked());
    // Seventeen characters are refused by the dialog, which stays open; then cancelled.
    dialogs.Then([](ZCInputDlg& d) {
        ZCInputDlgDriver::TypeAndClick(d, QString(17, 'x'), "m_pOkBtn");
        // Works on the same dialog object as the line above, which is possible because the refused
        // password leaves it open.
        ZCInputDlgDriver::TypeAndClick(d, QString(), "m_pCancelBtn");
    });
    {
        ZCLogCapture log(7);
        QTimer closer;
        // A notice about the length would be modal and stop the test. The timer still runs inside
        // such a box's event loop and closes any modal window that is not the password dialog
        // itself.
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget(); box && !qobject_cast<ZCInputDlg*>(box))
                box->close();
        });
        closer.start(5);
        Click("m_pLockPasswordCheckBox");
    }
    EXPECT_FALSE(password->isChecked());
    // Writes are allowed here, since unchecking the box again can send the options, but none may
    // carry a password or turn the protection on.
    for (const ZSWrite& w : WritesOf(eMixerParamType_MixerSettingLockOptions))
    {
        EXPECT_TRUE(w.m_Password.empty());
        EXPECT_EQ(w.m_Flags[3], 0);
    }
    EXPECT_TRUE(m_Wnd.m_Password.empty());
}

TEST_F(SettingsTabTest, TempoFieldShowsTheEngineAndWritesOnlyTheUsersValue)
{
    auto* field = Find<ZCContinousControl>("m_pTempoVal");
    m_pPage->OnSetupTempoGUI(128.0);
    EXPECT_EQ(field->text(), QStringLiteral("128"));
    EXPECT_EQ(field->GetValue(), 128.0);
    // An equal notification does not touch the field; an engine value is never written back.
    field->setText(QStringLiteral("128.0"));
    m_pPage->OnSetupTempoGUI(128.0);
    EXPECT_EQ(field->text(), QStringLiteral("128.0"));
    m_pPage->OnSetupTempoGUI(90.0);
    EXPECT_EQ(field->text(), QStringLiteral("90"));
    EXPECT_TRUE(m_Wnd.m_WrittenTempo.empty());
    // A user's change writes and shows whole numbers, whatever the fraction.
    emit field->SelectionChanged(133.6);
    // The engine gets the exact 133.6, while the field shows it rounded to 134.
    EXPECT_EQ(m_Wnd.m_WrittenTempo, std::vector<double>{133.6});
    EXPECT_EQ(field->text(), QStringLiteral("134"));
    // The LED follows the window's half beats; TAP goes to the window.
    auto* led = Find<QRadioButton>("m_pTempoLED");
    for (bool on : {true, false, true})
    {
        // Ending on true after a false shows that the lamp follows the value it is given and does
        // not just toggle or stay lit.
        m_pPage->OnLEDTimerTimeOut(on);
        EXPECT_EQ(led->isChecked(), on);
    }
    // Disabled, so that a click cannot change the lamp and the window alone drives it.
    EXPECT_FALSE(led->isEnabled());
    m_pPage->show();
    Click("m_pTapTempoBtn");
    EXPECT_EQ(m_Wnd.m_Taps, 1);
    // The field takes 5 to 500 beats per minute and nothing outside.
    const double before = field->GetValue();
    for (double outside : {4.0, 501.0})
    {
        // A value outside the range is dropped, not moved to the nearest limit: the field keeps
        // what it had. The loop below shows that both limits themselves are accepted.
        field->SetValue(outside);
        EXPECT_EQ(field->GetValue(), before) << outside;
    }
    for (double edge : {5.0, 500.0})
    {
        field->SetValue(edge);
        EXPECT_EQ(field->GetValue(), edge) << edge;
    }
}

TEST_F(SettingsTabTest, ALockedConsoleRefusesTheOptionsWithOneMessageAndTheNextShowTellsTheTruth)
{
    m_pPage->show();
    // The window now records a lock-options write but answers -7 and keeps its own flags.
    m_Wnd.m_LockAnswer = -7;
    auto* plugins = Find<QCheckBox>("m_pLockPluginsCheckBox");
    // What the message box says, read while it runs, then its OK clicked.
    struct
    {
        int count = 0;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    } seen;
    // The click below blocks in the message box's own event loop, where this timer still fires. It
    // has to be started before the click.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick may come before the box is on the screen; the next one tries again.
        if (!box || !box->isVisible())
            return;
        // Clicking Ok ends the box, so the count is the number of boxes shown, and a second
        // message would make it 2.
        ++seen.count;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(5);
    Click("m_pLockPluginsCheckBox");
    Settle();
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, QStringLiteral("SET LOCK OPTIONS"));
    EXPECT_EQ(seen.text, QStringLiteral("Unlock console before setting the options"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    // One write was tried and nothing more; the box keeps the user's state until the next show,
    // which reads the console's options again.
    const auto writes = WritesOf(eMixerParamType_MixerSettingLockOptions);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].m_Flags[0], 1);
    EXPECT_EQ(m_Wnd.m_Lock[0], 0);
    EXPECT_TRUE(plugins->isChecked());
    // The refresh takes the check mark away because the engine still holds 0. The write count
    // staying at 1 shows that this correction is not sent back as a user's change.
    m_pPage->RefreshPage();
    EXPECT_FALSE(plugins->isChecked());
    EXPECT_EQ(WritesOf(eMixerParamType_MixerSettingLockOptions).size(), 1u);
}

TEST_F(SettingsTabTest, TheLogsButtonOpensTheUsersOwnLogsFolderWithTheDesktop)
{
    m_pPage->show();
    // Has to exist before the click, as it collects the addresses that the page hands to the
    // desktop.
    OpenedUrls opened;
    Click("m_pOpenLogsFolder");
    ASSERT_EQ(opened.urls.size(), 1);
    const QUrl url = opened.urls[0];
    EXPECT_TRUE(url.toString().startsWith(QStringLiteral("file:///"))) << url.toString().toStdString();
    EXPECT_EQ(url.toLocalFile(), tqMixerAppUtils::GetLogsFolderPath());
    EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral("/Tarno Audio/Logs"))) << url.toString().toStdString();
    // The expected folder is compared with the home directory of the account running the test, so
    // the result does not depend on one machine.
    EXPECT_TRUE(url.toLocalFile().startsWith(QString::fromUtf8(qgetenv("HOME"))));
    EXPECT_TRUE(m_Wnd.m_Writes.empty());
}

TEST_F(SettingsTabTest, TheStudioFamilyTradesTheAlignmentForTheAutoWizard)
{
    m_pPage->show();
    auto* mixerAligned = Find<QRadioButton>("m_pMixerDelayCompRadioButton");
    auto* busAligned = Find<QRadioButton>("m_pBusDelayCompRadioButton");
    auto* wizard = Find<QCheckBox>("m_pEnableAutoWizardCheckBox");
    // This program is not of the studio family.
    EXPECT_TRUE(mixerAligned->isVisible());
    EXPECT_TRUE(busAligned->isVisible());
    EXPECT_FALSE(wizard->isVisible());
    const struct
    {
        bool studio;
        bool alignment;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases)
    {
        // The family is switched on and off again on the same page, so hiding must be reversible.
        // Alignment buttons and wizard box are opposites: one kind is visible exactly when the
        // other is not.
        m_pPage->ApplyApplicationFamily(c.studio);
        EXPECT_EQ(mixerAligned->isVisible(), c.alignment) << c.studio;
        EXPECT_EQ(busAligned->isVisible(), c.alignment) << c.studio;
        EXPECT_EQ(wizard->isVisible(), !c.alignment) << c.studio;
    }
    // Hidden buttons stay bound: the console's answer still sets them.
    m_pPage->ApplyApplicationFamily(true);
    // Control 4 is the bus alignment button, which the line above has just hidden.
    const ZSSurfaceControlInfo info = Info(4, 1.0);
    EXPECT_EQ(m_pPage->UpdateViewBySurfaceCInfo(&info), 0);
    EXPECT_TRUE(busAligned->isChecked());
}

TEST(SettingsTabFormTest, WhatTheMainWindowTellsAHiddenPageIsOnItsFormWhenTheFormIsMade)
{
    ZCSettingsWnd wnd;
    ZCSettingsSignals mainWnd;
    wnd.m_Config = 2;
    // Made by a first need, then by the first show.
    ZCSettingsTab_KQ4VN needed(&wnd, &mainWnd);
    ZCSettingsTab_KQ4VN shown(&wnd, &mainWnd);
    // The three signals arrive while neither page has a form, so each page has to keep the tempo,
    // the lamp and the configuration until there are widgets to show them.
    emit mainWnd.tempoTimerTimeout(true);
    emit mainWnd.tempoChanged(133.0);
    emit mainWnd.updateConfigOptions(true);
    for (ZCSettingsTab_KQ4VN* page : {&needed, &shown})
        EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty()) << "nothing of the form is made before it is needed";

    // Asking for the buttons is the first need that makes this page's form. They are indexed by
    // configuration number, so the window's configuration 2 must be the checked one.
    const std::vector<QAbstractButton*> configs = needed.GetConfigButtons();
    ASSERT_EQ(configs.size(), 3u);
    EXPECT_TRUE(configs[2]->isChecked());
    EXPECT_FALSE(configs[1]->isChecked());
    EXPECT_EQ(needed.findChild<ZCContinousControl*>(QStringLiteral("m_pTempoVal"))->text(), QStringLiteral("133"));
    EXPECT_TRUE(needed.findChild<QRadioButton*>(QStringLiteral("m_pTempoLED"))->isChecked());

    // Showing reads the engine's tempo; the lamp is the main window's alone.
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    auto* lamp = shown.findChild<QRadioButton*>(QStringLiteral("m_pTempoLED"));
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->isVisible());
    EXPECT_TRUE(lamp->isChecked());
    // The signal had said 133, but showing the page reads the engine, whose tempo is 120, and the
    // engine's value wins. The page that was never shown keeps 133.
    EXPECT_EQ(shown.findChild<ZCContinousControl*>(QStringLiteral("m_pTempoVal"))->text(), QStringLiteral("120"));
    EXPECT_TRUE(shown.GetConfigButtons()[2]->isChecked());
    shown.hide();
    shown.show();
    // Hiding and showing again must reuse the form; a second one would add another lamp with the
    // same name.
    EXPECT_EQ(shown.findChildren<QRadioButton*>(QStringLiteral("m_pTempoLED")).size(), 1);
    // The pointer was taken before the page was hidden, so this also shows that the lamp from the
    // first show is still the connected one.
    emit mainWnd.tempoTimerTimeout(false);
    EXPECT_FALSE(lamp->isChecked());
}

TEST(SettingsTabFormTest, AFormMadeAtTheFirstShowStandsAsOneMadeWithThePageAndAnswersTheSurfaces)
{
    ZCSettingsWnd wnd;
    ZCFormPair<ZCSettingsTab_KQ4VN> pair([&](QWidget* window) {
        auto* page = new ZCSettingsTab_KQ4VN(&wnd, nullptr, window);
        page->setObjectName(QStringLiteral("MixerSettingsTab_KQ4"));
        return page;
    });
    // Both pages get their maps before they are shown, and the next check proves that building the
    // maps does not by itself make the late page's form.
    for (ZCSettingsTab_KQ4VN* page : {pair.Eager(), pair.Late()})
        page->BuildControlMaps();
    EXPECT_FALSE(pair.Late()->FormMade());
    pair.Show();
    ASSERT_TRUE(pair.WaitForExposed());
    EXPECT_TRUE(pair.Late()->FormMade());
    EXPECT_EQ(FormLayout(pair.Late()), FormLayout(pair.Eager()));
    // Two empty layouts would be equal too, so the size check gives the comparison above its
    // meaning. The tab order has the same kind of check below.
    ASSERT_GT(FormLayout(pair.Late()).size(), 20u);
    const std::vector<std::string> order = pair.LateTabOrder();
    EXPECT_EQ(order, pair.EagerTabOrder());
    ASSERT_GT(order.size(), 15u);
    // The widget named after must remain last in the tab order. If the late form's widgets were
    // appended to the chain instead of taking the page's place in it, they would come behind this
    // one.
    EXPECT_EQ(order.back(), "after");
    EXPECT_LT(std::find(order.begin(), order.end(), "m_pChannelRadioButtonBig"),
              std::find(order.begin(), order.end(), "m_pMixerDelayCompRadioButton"));

    // The control map asked for before the form: a surface's answer reaches a page never shown.
    ZCSettingsTab_KQ4VN hidden(&wnd, nullptr);
    hidden.BuildControlMaps();
    ExpectAnswerChecksHiddenButton(hidden, 1, 6, "m_pDSPOptimizedRadioBtn");
}

// A chosen option reads at a glance, and with the same indicator as on the U/I settings page: the
// accent box with its tick when checked, an empty box when not, for radio buttons and check boxes.
TEST_F(SettingsTabTest, CheckedOptionsShowTheAccentIndicatorAndUncheckedOnesAnEmptyBox)
{
    // Counts the orange pixels of the indicator. The colour is tested by range, with strong red,
    // middle green and little blue, so that smoothed or slightly scaled edges still count in part.
    const auto accentPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 130 && c.green() < 190 && c.blue() < 90)
                    ++count;
            }
        return count;
    };
    const QImage selected(QStringLiteral(":/Resources/Images/setuptab_kq/button_selected.png"));
    // Without orange pixels in the reference picture the limit for checked buttons would be 0 and
    // each of them would pass. A picture that fails to load also counts 0 and stops the test here.
    ASSERT_GT(accentPixels(selected), 0);
    m_pPage->show();
    Settle();
    const struct
    {
        const char* m_Name;
        bool m_bChecked;
    } cases[] = {
        {"m_pChannelRadioButtonSml", true},     {"m_pChannelRadioButtonMed", false},
        {"m_pLockPluginsCheckBox", true},       {"m_pLockRoutingCheckBox", false},
        {"m_pLoadNewSessionRadioButton", true}, {"m_pLastSessionRadioButton", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        auto* button = Find<QAbstractButton>(c.m_Name);
        ASSERT_NE(button, nullptr);
        {
            // The state is set without the page hearing of it, so nothing is written and no dialog
            // opens. The inner block ends the silence before the button is drawn.
            QSignalBlocker quiet(button);
            button->setChecked(c.m_bChecked);
        }
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A checked button needs three quarters of the reference picture's orange pixels, for
        // example 75 out of 100, which leaves room for differences in drawing. An unchecked one
        // may not have a single such pixel.
        if (c.m_bChecked)
            EXPECT_GE(accentPixels(shown), accentPixels(selected) * 3 / 4);
        else
            EXPECT_EQ(accentPixels(shown), 0);
    }
}
