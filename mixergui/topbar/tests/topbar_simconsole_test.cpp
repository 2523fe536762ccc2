// The product's top bar in the main window against the simulated console in this process: the
// status line shows the console's load and the recalled scene, the channel display its current
// channel with its name and colour, a rename and a tempo change reach the console, the preset button
// opens the channel menu, and talkback and clear-cues reach the console.
#include "simconsoletestsupport.h"
#include "zcchannelpresetmenu_kq.h"
#include "zccontinouscontrol.h"
#include "zccustomlabel.h"
#include "zcenginelink.h"
#include "zcinlinetextedit.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcnotificationroad.h"
#include "zcqcustompushbutton.h"
#include "zctopbar_common.h"
#include "zctopbar_kq.h"
#include "zcuserkeyselection.h"
#include "zcwndonconsole.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

const char* const kConsole = "fixture: 1\n"
                             "scenes:\n"
                             "  recalled: 0\n"
                             "  list:\n"
                             "    - {name: Intro}\n"
                             "    - {name: Encore}\n";

class TopBarSimConsole : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pApi->UseFixtureText(kConsole);
        ASSERT_EQ(StartEngine(), 0);
        ZSWndOnConsole how;
        how.m_Tab = 2;
        how.m_BeforeShow = [this](ZCMixerAppMainWnd& wnd) {
            m_pTopBar = dynamic_cast<ZCTopBar_KQ*>(wnd.Services().GetTopBar());
            // The load is sampled every 1.5 s in the program; here as soon as the loop comes round.
            if (m_pTopBar != nullptr)
                m_pTopBar->GetStatusPart()->GetMeterTimer()->setInterval(1);
        };
        m_pWnd = OpenMainWindowOnConsole(*m_pRx, m_Builder, m_pLink, how);
        ASSERT_NE(m_pWnd, nullptr);
        ASSERT_NE(m_pTopBar, nullptr);
    }
    void TearDown() override
    {
        ZCRx_App::SetNotificationClient(nullptr);
        // A delivery under way may wait for this thread: the loop keeps turning while it ends.
        if (m_pApi)
        {
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_pApi->Flush(std::chrono::milliseconds(10)); }, 5000));
        }
        StopEngine();
        delete m_pWnd;
        ZCSimConsoleTest::TearDown();
    }
    const Ui::MainWndTopBar_KQ& Form() const { return m_pTopBar->Form(); }

    ZCMixerGUIBuilder_KQ4 m_Builder;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
    ZCMixerAppMainWnd* m_pWnd = nullptr;
    ZCTopBar_KQ* m_pTopBar = nullptr;
};

}  // namespace

TEST_F(TopBarSimConsole, TheStatusLineShowsTheConsolesLoadAndRecalledScene)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().CPUUsage->value() > 0; }, 5000));
    EXPECT_GE(Form().CPUUsage->value(), 20);
    EXPECT_LE(Form().CPUUsage->value(), 35);
    EXPECT_EQ(Form().PeakCPUUsage->value(), Form().CPUUsage->value() + 10);
    EXPECT_FALSE(Form().PeakCPUUsage->isHidden());
    EXPECT_TRUE(Form().DSPText->isHidden());
    EXPECT_TRUE(Form().CPUUsage->styleSheet().contains(QLatin1String("dsp_meter_green_KQ.png")));
    // The sampling goes on, one read after the other.
    EXPECT_TRUE(m_pTopBar->GetStatusPart()->GetMeterTimer()->isActive() ||
                QTest::qWaitFor([&] { return m_pTopBar->GetStatusPart()->GetMeterTimer()->isActive(); }, 1000));

    // The console has recalled its first scene, unchanged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().SceneLabel->text() == QLatin1String("   1:Intro"); }, 5000))
        << Form().SceneLabel->text().toStdString();
}

TEST_F(TopBarSimConsole, TheChannelDisplayShowsTheCurrentChannelAndARenameReachesTheConsole)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pTopBar->GetCurrentChannelName() == QLatin1String("Ch 1"); }, 5000));
    EXPECT_EQ(Form().ChnDisplayTextCtrl->GetFullText(), QStringLiteral("Ch 1"));
    // The first input's colour is the palette's first entry.
    EXPECT_TRUE(Form().ChannelFrame->styleSheet().contains(QLatin1String("rgb(208, 48, 48)")))
        << Form().ChannelFrame->styleSheet().toStdString();

    ZCInLineTextEdit* field = Form().ChnDisplayTextCtrl;
    field->setReadOnly(false);
    field->setText(QStringLiteral("Kick"));
    field->setModified(true);
    emit field->returnPressed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pTopBar->GetCurrentChannelName() == QLatin1String("Kick"); }, 5000));
    tqMixerNS::ZSMixerControl name;
    name.SetTrackID(tqMixerNS::ZSTrackID(0, 0));
    name.m_ControlRef.m_Section = 8;
    ASSERT_EQ(m_pRx->GetMixerControl(&name), 0);
    EXPECT_STREQ(name.m_Text, "Kick");
}

namespace {

// The current channel's name as the console keeps it, in its bytes.
std::string ConsoleName(ZCRx_App& rx)
{
    tqMixerNS::ZSMixerControl name;
    name.SetTrackID(tqMixerNS::ZSTrackID(0, 0));
    name.m_ControlRef.m_Section = 8;
    EXPECT_EQ(rx.GetMixerControl(&name), 0);
    return std::string(name.m_Text, strnlen(name.m_Text, sizeof name.m_Text));
}

// Edits the channel field as the user does: into what it shows, by keys, ended with Return.
void EditByKeys(ZCInLineTextEdit* field, bool replace, const QString& keys)
{
    field->setReadOnly(false);
    field->setFocus(Qt::OtherFocusReason);
    if (replace)
        field->selectAll();
    else
        field->end(false);
    // Key by key with the text each key types: the test keys know no letter beyond ASCII.
    for (const QChar key : keys)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
    QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

// A name typed with a letter beyond ASCII is the name the console keeps and the top bar shows,
// edit after edit: the rename goes out as UTF-8 and the console's answer is read as UTF-8, so the
// next edit starts from the name as typed.
TEST_F(TopBarSimConsole, ANameWithAnAccentedLetterStaysAsTypedThroughEdits)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pTopBar->GetCurrentChannelName() == QLatin1String("Ch 1"); }, 5000));
    ZCInLineTextEdit* field = Form().ChnDisplayTextCtrl;

    EditByKeys(field, true, QString::fromUtf8("\303\251a"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ConsoleName(*m_pRx) == "\303\251a"; }, 5000)) << ConsoleName(*m_pRx);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_pTopBar->GetCurrentChannelName() == QString::fromUtf8("\303\251a"); }, 5000))
        << m_pTopBar->GetCurrentChannelName().toStdString();
    EXPECT_EQ(field->GetFullText(), QString::fromUtf8("\303\251a"));

    for (const char* more : {"b", "c"})
    {
        const std::string expected = ConsoleName(*m_pRx) + more;
        EditByKeys(field, false, QString::fromLatin1(more));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ConsoleName(*m_pRx) == expected; }, 5000))
            << ConsoleName(*m_pRx) << " instead of " << expected;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_pTopBar->GetCurrentChannelName() == QString::fromUtf8(expected.c_str()); }, 5000))
            << m_pTopBar->GetCurrentChannelName().toStdString();
        EXPECT_EQ(field->GetFullText(), QString::fromUtf8(expected.c_str()));
    }
    EXPECT_EQ(ConsoleName(*m_pRx), "\303\251abc");
}

// The channel field holds 24 UTF-16 units, as the console counts a name, in whole characters: typed
// past the limit, what would cross it is left out whole (an emoji is two units and is never halved
// into a '?' the console would keep), and the rest still goes to the console on Return.
TEST_F(TopBarSimConsole, TheChannelFieldTakesWholeCharactersUpToItsLimit)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pTopBar->GetCurrentChannelName() == QLatin1String("Ch 1"); }, 5000));
    ZCInLineTextEdit* field = Form().ChnDisplayTextCtrl;
    const QString guitar = QString::fromUcs4(U"\U0001F3B8");
    const struct
    {
        const char* what;
        int letters;       // typed by QTest::keyClicks
        QString then;      // typed after them, one key a character
        const char* kept;  // what the console keeps (UTF-8)
    } cases[] = {
        {"23 letters and an emoji: the emoji would cross the limit", 23, guitar, "wwwwwwwwwwwwwwwwwwwwwww"},
        {"22 letters and an emoji: 24 units", 22, guitar, "wwwwwwwwwwwwwwwwwwwwww\xF0\x9F\x8E\xB8"},
        {"24 letters and one more", 24, QStringLiteral("x"), "wwwwwwwwwwwwwwwwwwwwwwww"},
        {"an emoji, letters, and an emoji past the limit", 0, guitar + QString(21, QChar('v')) + guitar,
         "\xF0\x9F\x8E\xB8vvvvvvvvvvvvvvvvvvvvv"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        field->setReadOnly(false);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        QTest::keyClicks(field, QString(c.letters, QChar('w')));
        for (const uint code : c.then.toUcs4())
        {
            const QString text = QString::fromUcs4(&code, 1);
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
        }
        EXPECT_EQ(field->text(), QString::fromUtf8(c.kept));
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ConsoleName(*m_pRx) == c.kept; }, 5000)) << ConsoleName(*m_pRx);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_pTopBar->GetCurrentChannelName() == QString::fromUtf8(c.kept); }, 5000));
    }
}

TEST_F(TopBarSimConsole, ATempoChangeReachesTheConsoleAndARefusedOneIsNotKept)
{
    emit Form().TempoValue->SelectionChanged(98.0);
    tqMixerNS::ZSMixerParamDouble tempo(tqMixerNS::eMixerParamType_MixerSettingTempo);
    ASSERT_EQ(m_pRx->GetMixerParam(&tempo), 0);
    EXPECT_EQ(tempo.m_DoubleValue, 98.0);

    // Beyond what the console takes: the field goes back to the console's tempo.
    Form().TempoValue->setText(QStringLiteral("1200"));
    emit Form().TempoValue->SelectionChanged(1200.0);
    ASSERT_EQ(m_pRx->GetMixerParam(&tempo), 0);
    EXPECT_EQ(tempo.m_DoubleValue, 98.0);
    EXPECT_EQ(Form().TempoValue->text(), QStringLiteral("98"));
}

namespace {

// The texts of a menu and of its sub-menus.
QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
    {
        texts << action->text();
        if (action->menu())
            texts << MenuTexts(action->menu());
    }
    return texts;
}

bool SetsOf(ZCSimTestApi* api, ZSSimCall::ZERoad road, int id)
{
    for (const ZSSimCall& call : api->Calls())
        if (call.m_Road == road && call.m_Id == id && call.m_Result == 0)
            return true;
    return false;
}

}  // namespace

TEST_F(TopBarSimConsole, ThePresetButtonOpensTheChannelMenuAndTheLabelFollowsTheConsole)
{
    QStringList shown;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        {
            shown = MenuTexts(menu);
            menu->close();
        }
    });
    QTest::mouseClick(Form().PresetBtn, Qt::LeftButton);
    for (const char* entry : {"Factory Presets", "Kick", "User Presets", "Import from File", "Save to File",
                              "Set Channel Color", "Update Current Scene", "Export All Presets", "Save Session"})
        EXPECT_TRUE(shown.contains(QLatin1String(entry))) << entry;

    // A factory preset loaded on the console names the label; a changed control marks it.
    auto* presets = m_pWnd->findChild<ZCChannelPresetMenu_KQ*>();
    ASSERT_NE(presets, nullptr);
    ASSERT_EQ(presets->Common().SendPresetCommand(QStringLiteral("Kick"), 3002, 200), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().PresetLabel->GetFullText() == QLatin1String("Kick"); }, 5000))
        << Form().PresetLabel->GetFullText().toStdString();
    tqMixerNS::ZSMixerControl gain;
    gain.SetTrackID(tqMixerNS::ZSTrackID(0, 0));
    gain.m_ControlRef.m_Section = 0;
    gain.m_ControlRef.m_Element = 0;
    gain.m_ControlRef.m_SubElement = 0;
    gain.m_ControlRef.m_Param = 0;
    gain.m_Value = 0.9;
    ASSERT_EQ(m_pRx->SetMixerControl(&gain), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().PresetLabel->GetFullText() == QLatin1String("Kick*"); }, 5000))
        << Form().PresetLabel->GetFullText().toStdString();
}

TEST_F(TopBarSimConsole, TalkbackAndClearCuesReachTheConsole)
{
    double talk = -1.0;
    QTest::mousePress(Form().TalkBackBtn, Qt::LeftButton);
    ASSERT_TRUE(m_pApi->StoredControl({8, 0, 14, -1, -1, 0}, talk));
    EXPECT_EQ(talk, 1.0);
    QTest::mouseRelease(Form().TalkBackBtn, Qt::LeftButton);
    ASSERT_TRUE(m_pApi->StoredControl({8, 0, 14, -1, -1, 0}, talk));
    EXPECT_EQ(talk, 0.0);

    // Unlit (nothing soloed): a click sends nothing and leaves it unlit.
    m_pApi->ClearCalls();
    m_pTopBar->SetClearSoloLit(false);
    QTest::mouseClick(Form().ClearSoloBtn, Qt::LeftButton);
    EXPECT_FALSE(m_pTopBar->IsClearSoloLit());
    EXPECT_FALSE(SetsOf(m_pApi, ZSSimCall::eSet, tqMixerNS::eMixerParamType_CuesOnOff));
    // Lit: the click clears every cue on the console.
    m_pTopBar->SetClearSoloLit(true);
    QTest::mouseClick(Form().ClearSoloBtn, Qt::LeftButton);
    EXPECT_TRUE(SetsOf(m_pApi, ZSSimCall::eSet, tqMixerNS::eMixerParamType_CuesOnOff));
}

TEST_F(TopBarSimConsole, TheQuickNavigationMenuListsTheChannelsAndMakesTheChosenOneCurrent)
{
    // The console answers only the names it was given: every track of the menu gets one.
    tqMixerNS::ZSMixerParamTrackTypes types(tqMixerAppUtils::kSelectorUserKeyTrackTypes);
    ASSERT_EQ(m_pRx->GetMixerParam(&types), 0);
    tqMixerNS::ZSMixerParamMixerConfig config;
    ASSERT_EQ(m_pRx->GetMixerParam(&config), 0);
    for (uint32_t t = 0; t < types.GetNumTrackTypes(); ++t)
        for (uint32_t n = 0;
             types.m_TrackTypes[t] >= 0 && n < config.GetNumTracksOfType(static_cast<uint32_t>(types.m_TrackTypes[t]));
             ++n)
        {
            tqMixerNS::ZSMixerControl name;
            name.SetTrackID(config.GetTrackID(static_cast<uint32_t>(types.m_TrackTypes[t]), n));
            name.m_ControlRef.m_Section = 8;
            const std::string text = (types.m_TrackTypes[t] == 0 ? "Ch " : "Bus ") + std::to_string(n + 1);
            tqMixerNS::CopyTextField(name.m_Text, sizeof name.m_Text, text.c_str());
            ASSERT_EQ(m_pRx->SetMixerControl(&name), 0);
        }
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown = MenuTexts(menu);
        for (QAction* action : menu->findChildren<QAction*>())
            if (action->text() == QLatin1String("Ch 3"))
                action->trigger();
        menu->close();
    });
    QTest::mouseClick(Form().ChnMenuBtn, Qt::LeftButton);
    EXPECT_TRUE(shown.contains(QLatin1String("Ch 1"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("Ch 3")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pTopBar->GetCurrentChannelName() == QLatin1String("Ch 3"); }, 5000))
        << m_pTopBar->GetCurrentChannelName().toStdString();
}

TEST_F(TopBarSimConsole, RecallByNumberAsksWithinTheSceneListAndRecallsTheChosenScene)
{
    int minimum = 0, maximum = 0;
    QString label;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QInputDialog*>(widget))
                if (dialog->isVisible())
                {
                    minimum = dialog->intMinimum();
                    maximum = dialog->intMaximum();
                    label = dialog->labelText();
                    dialog->setIntValue(2);
                    dialog->accept();
                }
    });
    m_pTopBar->RecallSceneByNumber();
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(label, QStringLiteral("Enter Scene index to be recalled (1-2):"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().SceneLabel->text() == QLatin1String("   2:Encore"); }, 5000))
        << Form().SceneLabel->text().toStdString();
}
