// The channel context menu: its three sections and their enabled rules, and what each chosen entry
// sends: deletes under Control, the name prompt's numbering, import of one or several presets, the
// filtered paste, exports whose paths go whole or not at all, and the 256-preset notice.
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

#include "inputdlgdriver.h"
#include "presetsfakewnd.h"
#include "uiconstants.h"
#include "zcchannelpresetmenu_kq.h"
#include "zcscripteddialogs.h"

namespace {

// Checks the channel preset menu by choosing its entries and reading the raw bytes that reach a
// fake window. The fixture hands the menu a modifier source and a dialog runner, so held keys, the
// filter and selector dialogs and the name prompts are answered from fixture members instead of by
// a user. A test sets the window's state, builds a QMenu with one of the Prepare methods, picks an
// entry by its text, then looks at the recorded commands, writes, signals or message boxes. File
// dialogs and custom message boxes take a separate path, scripted by ZCScriptedDialogs, whose
// answers must be queued before the entry is chosen.
class ChannelPresetMenu : public ::testing::Test
{
protected:
    // The lambdas capture the fixture and read its members when they are called, so a test can
    // change m_Held, m_Names or m_bFilterAccepts between two choices without installing a new
    // runner.
    void SetUp() override
    {
        m_pMenu = std::make_unique<ZCChannelPresetMenu_KQ>(&m_Wnd);
        m_pMenu->Common().SetModifierSource([this] { return m_Held; });
        ZCChannelPresetMenu_KQ::ZSDialogRunner runner;
        runner.m_Exec = [this](QDialog& dialog) {
            m_Shown.push_back(dialog.objectName().isEmpty() ? dialog.metaObject()->className() : dialog.objectName());
            // Only boxes run through this runner land in m_BoxText; those taken by
            // ZCScriptedDialogs are read from its MsgBoxes() instead.
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                m_BoxText = box->text();
            if (&dialog == &m_pMenu->SelectorDialog())
            {
                // The list is copied before the hook runs, so m_Listed holds what was offered even
                // if the hook then selects or loads something.
                m_Listed = Entries();
                if (m_OnSelector)
                    m_OnSelector();
                // Zero equals QDialog::Rejected. The import tests still load from this dialog,
                // because loading hangs on its signals and on LoadSelectedPreset(), not on this
                // result.
                return 0;
            }
            if (&dialog == &m_pMenu->FilterDialog())
            {
                if (!m_bFilterAccepts)
                    return int(QDialog::Rejected);
                // The user selects all, then leaves the rack out.
                ZCPresetFilterDlg& filter = m_pMenu->FilterDialog();
                // In Qt, setChecked() does not emit clicked(), so the handler for the click has to
                // be called by hand on the next line.
                filter.findChild<QCheckBox*>("m_pChkAll")->setChecked(true);
                filter.SelectAllClicked();
                // Leaving out this one box is what gives the tests their count of 11: the command
                // lists the rack's selectors as the part not to load, while routing stays checked.
                filter.Box("m_pRack")->setChecked(false);
                filter.ApplySelectedFilters();
                return int(QDialog::Accepted);
            }
            return int(QDialog::Accepted);
        };
        // An empty queue means the user declines the prompt. Otherwise each prompt takes one name
        // from the front, so the order in m_Names is the order of the prompts.
        runner.m_AskName = [this](ZCChannelPresetMenu_KQ&, QWidget*, QString& name) {
            if (m_Names.empty())
                return false;
            name = m_Names.front();
            m_Names.pop_front();
            return true;
        };
        m_pMenu->SetDialogRunner(runner);
    }
    QStringList Entries()
    {
        QStringList texts;
        QListWidget* list = m_pMenu->SelectorDialog().List();
        // Each row must carry a button as its item widget, since the cast result is used without a
        // null check.
        for (int i = 0; i < list->count(); ++i)
            texts << qobject_cast<QAbstractButton*>(list->itemWidget(list->item(i)))->text();
        return texts;
    }
    QAction* Find(QMenu& menu, const QString& text)
    {
        // findChildren() searches recursively, so entries inside submenus are found too, such as
        // "Snare" under "Drums". The first action with exactly this text wins; nullptr means there
        // is none.
        for (QAction* a : menu.findChildren<QAction*>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Hands the action straight to the menu's handler, so a disabled entry would be sent as well;
    // the enabled rules need their own checks. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    void Choose(QMenu& menu, const QString& text)
    {
        QAction* action = Find(menu, text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        m_pMenu->PresetMenuItemSelected(action);
    }
    // Needs at least one recorded command, as back() on an empty container is undefined. Tests
    // that expect no command compare sizes or use empty() instead.
    const ZCPresetsFakeWnd::ZTBytes& Last() { return m_Wnd.m_Commands.back(); }

    // Declared before m_pMenu so that it is destroyed after it: the menu keeps working with a
    // pointer to this window.
    ZCPresetsFakeWnd m_Wnd;
    std::unique_ptr<ZCChannelPresetMenu_KQ> m_pMenu;
    Qt::KeyboardModifiers m_Held;
    std::deque<QString> m_Names;
    std::vector<QString> m_Shown;
    QString m_BoxText;
    QStringList m_Listed;
    // Runs while the selector dialog counts as open, standing in for what the user does there.
    // Left empty, the dialog closes with nothing clicked.
    std::function<void()> m_OnSelector;
    bool m_bFilterAccepts = true;
};

TEST_F(ChannelPresetMenu, ThePresetsSectionFollowsTheCurrentPreset)
{
    m_Wnd.m_CurrentName = "Vox";
    m_Wnd.m_CurrentState = 2;
    m_Wnd.m_UserNames = {"Kick", "Vox"};
    // The nested subMenu makes the later search for "Snare" prove that factory entries below the
    // first level are built as well.
    m_Wnd.m_FactoryYaml = "- {title: Drums, subMenu: [{title: Snare, index: 1, userData: 201}]}\n";
    QMenu menu;
    m_pMenu->PrepareChannelPresetMenu(&menu, 0);
    QStringList top;
    // actions() holds the top level only, so the presets inside the two submenus do not show up in
    // the compared list.
    for (QAction* a : menu.actions())
        if (!a->isSeparator())
            top << a->text();
    EXPECT_EQ(top, (QStringList{"Channel Presets :", "Factory Presets", "User Presets", "Import from File", "Paste",
                                "Save - \"Vox\"", "Save to User Presets", "Rename Preset", "Save to File", "Copy",
                                "Set Channel Color"}));
    // The first entry is the section's heading, which must not be selectable.
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
    EXPECT_TRUE(Find(menu, "Vox")->isChecked());
    EXPECT_FALSE(Find(menu, "Kick")->isChecked());
    ASSERT_NE(Find(menu, "Snare"), nullptr);

    m_Wnd.m_CurrentName.clear();
    m_Wnd.m_CurrentState = 0;
    // A fresh QMenu is needed because the entries take their text and enabled state from the
    // window when the menu is prepared. With no current preset, "Save" also loses the quoted name.
    QMenu none;
    m_pMenu->PrepareChannelPresetMenu(&none, 0);
    EXPECT_NE(Find(none, "Save"), nullptr);
    EXPECT_FALSE(Find(none, "Save to User Presets")->isEnabled());
    EXPECT_FALSE(Find(none, "Rename Preset")->isEnabled());
}

TEST_F(ChannelPresetMenu, WithControlHeldAUserPresetIsDeletedByItsBareName)
{
    m_Wnd.m_UserNames = {"Kick"};
    m_Wnd.m_FactoryYaml = "- {title: Snare, index: 1, userData: 201}\n";
    m_Held = Qt::ControlModifier;
    QMenu menu;
    m_pMenu->PrepareChannelPresetMenu(&menu, 0);
    Choose(menu, "Del Kick");
    // Offset 20 of a recorded command holds its id as a 32-bit integer; the tests tell commands
    // apart by it.
    EXPECT_EQ(At<int32_t>(Last(), 20), 3004);
    // The name field starts at 60 and is 1025 bytes long, so it ends exactly at 60 + 1025 = 1085,
    // the size of the whole command.
    EXPECT_EQ(Last().size(), 1085u);
    EXPECT_EQ(TextAt(Last(), 60, 1025), "Kick");
    // A factory preset chosen with Control held loads under its own name, never "Del ...".
    Choose(menu, "Del Snare");
    EXPECT_EQ(At<int32_t>(Last(), 20), 3002);
    EXPECT_EQ(TextAt(Last(), 1093, 1025), "Snare");
    // 201 is the userData from the YAML above, so a factory preset is sent with its stored id as
    // well as its name.
    EXPECT_EQ(At<int64_t>(Last(), 3151), 201);
}

TEST_F(ChannelPresetMenu, AUserPresetLoadsThroughTheFilterDialog)
{
    // Both of the menu's dialogs are frameless dialogs of their own.
    EXPECT_EQ(m_pMenu->FilterDialog().windowFlags(), UIConst::kFramelessDialogFlags);
    EXPECT_EQ(m_pMenu->SelectorDialog().windowFlags(), UIConst::kFramelessDialogFlags);
    m_Wnd.m_UserNames = {"Kick"};
    QMenu menu;
    m_pMenu->PrepareChannelPresetMenu(&menu, 0);
    Choose(menu, "Kick");
    EXPECT_EQ(At<int32_t>(Last(), 20), 3003);
    // The fields follow each other without padding: the name takes 1341 to 2365, the flag byte
    // sits at 1341 + 1025 = 2366, and the selector count begins at 2367.
    EXPECT_EQ(TextAt(Last(), 1341, 1025), "Kick");
    EXPECT_EQ(At<uint8_t>(Last(), 2366), 0);   // routing checked: not kept
    EXPECT_EQ(At<int32_t>(Last(), 2367), 11);  // the rack's eleven selectors
    m_bFilterAccepts = false;
    // Rejecting the filter must cancel the load altogether, not load the preset unfiltered, so the
    // number of commands stays the same.
    const std::size_t sent = m_Wnd.m_Commands.size();
    Choose(menu, "Kick");
    EXPECT_EQ(m_Wnd.m_Commands.size(), sent);
}

TEST_F(ChannelPresetMenu, ANameInUseIsNumberedRoundByRound)
{
    m_Wnd.m_UserNames = {"Vox", "Vox 1"};
    QSignalSpy saved(m_pMenu.get(), &ZCChannelPresetMenu_KQ::presetSaved);
    QMenu menu;
    m_pMenu->PrepareChannelPresetMenu(&menu, 0);
    m_Names = {"Vox"};  // then every later prompt is declined
    Choose(menu, "Save");
    EXPECT_EQ(At<int32_t>(Last(), 20), 3010);
    // "Vox" is taken, so " 1" is added; "Vox 1" is taken too, so the next round adds " 2" to that
    // and gets "Vox 1 2", which is free. Declining a later prompt keeps the numbered name, whereas
    // declining the first one drops the save.
    EXPECT_EQ(TextAt(Last(), 1093, 1025), "Vox 1 2");
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved[0][0].toString(), "Vox 1 2");

    // A free name is saved after a single prompt, so the second entry must not be taken; if it
    // were, the saved name would be "unused".
    m_Names = {"Bass", "unused"};
    Choose(menu, "Save");
    EXPECT_EQ(TextAt(Last(), 1093, 1025), "Bass");
    m_Names = {"Vox", "Lead"};  // a second prompt answered with a free name
    Choose(menu, "Save");
    EXPECT_EQ(TextAt(Last(), 1093, 1025), "Lead");
    const std::size_t sent = m_Wnd.m_Commands.size();
    m_Names.clear();  // the first prompt declined: nothing is saved
    Choose(menu, "Save");
    EXPECT_EQ(m_Wnd.m_Commands.size(), sent);
}

// The name dialog the menu opens itself holds a new preset's name to the 127 bytes the lists keep:
// a longer name is refused with a message that counts it, and the dialog stays open on it as typed;
// shortened there by a key, it is saved whole, never cut behind the user's back.
TEST_F(ChannelPresetMenu, ThePresetNameDialogRefusesANameLongerThanTheListsKeep)
{
    // It shares m_Wnd with the fixture's menu, so Last() still sees its commands. Choose() cannot
    // be used here, because that goes to m_pMenu.
    ZCChannelPresetMenu_KQ own(&m_Wnd);  // its own dialogs, not the fixture's answers
    ZCScriptedDialogs dialogs;
    dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
    ZCInputDlgDriver driver;
    // U+00E9 takes two bytes in UTF-8, so the limit is tested in bytes, not characters: 64 of them
    // make 128 bytes and are refused, 63 make 126 and fit.
    const QString e(QChar(0xE9));
    QString keptAfterRefusal;
    bool openAfterRefusal = false;
    // The steps are queued now and run once the dialog is open, since choosing the entry below
    // does not return until the dialog closes.
    driver.Then([&](ZCInputDlg& dialog) {
        ZCInputDlgDriver::TypeAndClick(dialog, e.repeated(64), "m_pOkBtn");  // 128 bytes
        keptAfterRefusal = ZCInputDlgDriver::Edit(dialog)->text();
        openAfterRefusal = dialog.isVisible();
        // End puts the cursor behind the last character and drops any selection, so Backspace
        // removes exactly one character.
        QTest::keyClick(ZCInputDlgDriver::Edit(dialog), Qt::Key_End);
        QTest::keyClick(ZCInputDlgDriver::Edit(dialog), Qt::Key_Backspace);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("m_pOkBtn")), Qt::LeftButton);
    });
    QMenu menu;
    own.PrepareChannelPresetMenu(&menu, 0);
    QAction* save = Find(menu, "Save");
    ASSERT_NE(save, nullptr);
    const std::size_t sent = m_Wnd.m_Commands.size();
    own.PresetMenuItemSelected(save);
    // One dialog for both attempts shows that the refusal kept it open rather than asking again
    // with a new one.
    EXPECT_EQ(driver.Shown(), 1);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(keptAfterRefusal, e.repeated(64));
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_TRUE(dialogs.MsgBoxes()[0].text.startsWith(QStringLiteral("A preset's name can hold at most 127 bytes")))
        << dialogs.MsgBoxes()[0].text.toStdString();
    EXPECT_TRUE(dialogs.MsgBoxes()[0].text.contains(QStringLiteral("64 characters in 128 bytes")))
        << dialogs.MsgBoxes()[0].text.toStdString();
    ASSERT_EQ(m_Wnd.m_Commands.size(), sent + 1);
    EXPECT_EQ(At<int32_t>(Last(), 20), 3010);
    EXPECT_EQ(TextAt(Last(), 1093, 1025), e.repeated(63).toUtf8().toStdString());
}

TEST_F(ChannelPresetMenu, TheUserPresetLimitIsTold)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerMsgBox(0);
    // The window now answers the save command with -19, the result the menu must turn into the
    // limit notice. presetSaved must then stay silent, as nothing was stored.
    m_Wnd.m_Results[3010] = -19;
    QSignalSpy saved(m_pMenu.get(), &ZCChannelPresetMenu_KQ::presetSaved);
    QMenu menu;
    m_pMenu->PrepareChannelPresetMenu(&menu, 0);
    m_Names = {"New"};
    Choose(menu, "Save");
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_EQ(dialogs.MsgBoxes()[0].text, QString::fromLatin1(ZCChannelPresetMenu_KQ::kPresetLimitText));
    EXPECT_EQ(dialogs.MsgBoxes()[0].captions, QStringList{"Ok"});
    EXPECT_EQ(dialogs.MsgBoxes()[0].iconType, 2);
    EXPECT_EQ(saved.count(), 0);
}

// The menu is also in the detached windows, which a console notice over the main window leaves
// free: the preset road's notices and questions wait until the notice has closed.
TEST_F(ChannelPresetMenu, ThePresetRoadsBoxesWaitTheirTurnBehindAConsoleNotice)
{
    struct Case
    {
        const char* name;
        // Queues the console result and the dialog answers for one case, and has to run before the
        // entry is chosen.
        std::function<void(ZCScriptedDialogs&)> arrange;
        const char* entry;
        const char* boxHas;
    };
    const Case cases[] = {
        {"the user-preset limit",
         [this](ZCScriptedDialogs& d) {
             m_Wnd.m_Results[3010] = -19;
             m_Names = {"New"};
             d.AnswerMsgBox(0);
         },
         "Save", "has exceeded 256"},
        {"a preset file's path too long for the console",
         [](ZCScriptedDialogs& d) {
             // The path is 1 + 300 + 4 = 305 bytes long, more than the 256-byte path field that
             // import commands carry.
             d.AnswerFileDlg("/" + QString(300, 'x') + ".xps");
             d.AnswerMsgBox(0);
         },
         "Import from File", "too long"},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so the box count and the pending answers checked below belong
        // to that case alone.
        ZCScriptedDialogs dialogs;
        c.arrange(dialogs);
        QMenu menu;
        m_pMenu->PrepareChannelPresetMenu(&menu, 0);
        const ZSBehindNotice run = RunBehindConsoleNotice(dialogs, [&] {
            Choose(menu, c.entry);
            return 0;
        });
        // Both checks are needed: a box that was never asked for would also give a count of zero
        // answered while the notice was up.
        EXPECT_TRUE(run.m_bBoxAsked) << c.name;
        EXPECT_EQ(run.m_AnsweredWhileNoticeUp, 0u) << c.name << ": a box stood over the console notice";
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << c.name;
        EXPECT_TRUE(dialogs.MsgBoxes()[0].text.contains(QLatin1String(c.boxHas))) << c.name;
        EXPECT_EQ(dialogs.PendingAnswers(), 0u) << c.name;
    }
}

TEST_F(ChannelPresetMenu, ImportingSeveralPresetsOffersThemAndSaveAll)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg("/tmp/presets/three.xps");
    m_Wnd.m_FileNames = {"A", "B", "C"};
    // Calling the signal emits it, as a click on the "Save all" row would.
    m_OnSelector = [this] { m_pMenu->SelectorDialog().PresetSelected(ZCChannelPresetMenu_KQ::kSaveAllEntry); };
    // Queued, so Load is pressed only after the selection has been handled and the selector's run
    // has returned. The slot waits for processEvents() below; without that call no import command
    // would be sent.
    QObject::connect(
        &m_pMenu->SelectorDialog(), &ZCPresetSelectorDlg::PresetSelected, m_pMenu.get(),
        [this] { m_pMenu->SelectorDialog().loadPresetClicked(); }, Qt::QueuedConnection);
    QMenu menu;
    m_pMenu->PrepareChannelPresetMenu(&menu, 0);
    Choose(menu, "Import from File");
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Listed, (QStringList{"A", "B", "C", "Save all to User Presets"}));
    EXPECT_EQ(m_Wnd.m_ListedPaths, std::vector<std::string>{"/tmp/presets/three.xps"});
    // "Save all" goes out as one command, 3008, carrying the file's path, not as one load for each
    // preset.
    EXPECT_EQ(At<int32_t>(Last(), 20), 3008);
    EXPECT_EQ(TextAt(Last(), 1085, 256), "/tmp/presets/three.xps");
}

TEST_F(ChannelPresetMenu, AStaleSelectionIsNeverLoadedFromTheNextFile)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg("/tmp/one.xps");
    dialogs.AnswerFileDlg("/tmp/two.xps");
    // Both files list the same names, so a "B" left over from the first file would also be valid
    // in the second and would load without an error.
    m_Wnd.m_FileNames = {"A", "B"};
    QMenu menu;
    m_pMenu->PrepareChannelPresetMenu(&menu, 0);
    m_OnSelector = [this] { m_pMenu->PresetNameSelectedFromDialog("B"); };
    Choose(menu, "Import from File");
    EXPECT_EQ(m_pMenu->SelectedPresetName(), "B");
    m_OnSelector = nullptr;  // the second file: Load without a click
    Choose(menu, "Import from File");
    m_pMenu->LoadSelectedPreset();
    // Covers the whole test: the first file had a selection but no Load, the second a Load but no
    // selection, and neither may send a command.
    EXPECT_TRUE(m_Wnd.m_Commands.empty());
}

TEST_F(ChannelPresetMenu, ImportingOnePresetLoadsItAndAnEmptyFileIsTold)
{
    ZCScriptedDialogs dialogs;
    // Accented letters make the path longer in bytes than in characters, so the check below shows
    // that it travels as UTF-8.
    dialogs.AnswerFileDlg(QString::fromUtf8("/tmp/\xc3\xa9t\xc3\xa9.xps"));
    dialogs.AnswerFileDlg("/tmp/empty.xps");
    dialogs.AnswerFileDlg(QString());  // cancelled: nothing at all
    m_Wnd.m_FileNames = {"Only"};
    QMenu menu;
    m_pMenu->PrepareChannelPresetMenu(&menu, 0);
    Choose(menu, "Import from File");
    EXPECT_EQ(At<int32_t>(Last(), 20), 3001);
    EXPECT_EQ(TextAt(Last(), 1085, 256), "/tmp/\xc3\xa9t\xc3\xa9.xps");
    // A file with a single preset is loaded with the name field left empty; the path alone
    // identifies it.
    EXPECT_EQ(TextAt(Last(), 1341, 1025), "");
    m_Wnd.m_FileNames.clear();
    // With this answer to 3001 the menu must report an empty file. That notice is a plain
    // QMessageBox run through the dialog runner, which is why it is read from m_BoxText.
    m_Wnd.m_Results[3001] = -9;
    Choose(menu, "Import from File");
    EXPECT_EQ(m_BoxText, "No Preset found in file");
    const std::size_t sent = m_Wnd.m_Commands.size();
    Choose(menu, "Import from File");
    EXPECT_EQ(m_Wnd.m_Commands.size(), sent);
}

TEST_F(ChannelPresetMenu, PasteGoesThroughTheFilterWhenTheConsoleFilters)
{
    QMenu menu;
    m_pMenu->PrepareChannelPresetMenu(&menu, 0);
    m_bFilterAccepts = false;
    Choose(menu, "Paste");
    EXPECT_TRUE(m_Wnd.m_Commands.empty());
    m_bFilterAccepts = true;
    Choose(menu, "Paste");
    // 1085 bytes, as in the plain paste, then a flag byte and a 4-byte count make 1090, followed
    // by 11 selectors of 16 bytes each: 1266 in total.
    ASSERT_EQ(Last().size(), 1090u + 11u * 16u);
    EXPECT_EQ(At<int32_t>(Last(), 20), 3016);
    EXPECT_EQ(At<uint8_t>(Last(), 1085), 0);
    EXPECT_EQ(At<int32_t>(Last(), 1086), 11);
    EXPECT_EQ(At<int32_t>(Last(), 1090), 1);
    // The menu is not rebuilt after this change, so the console's filter support must be looked up
    // when Paste is chosen, not when the menu is prepared.
    m_Wnd.m_bFilter = false;
    Choose(menu, "Paste");
    EXPECT_EQ(At<int32_t>(Last(), 20), 3013);
    EXPECT_EQ(Last().size(), 1085u);
}

TEST_F(ChannelPresetMenu, ExportPathsGoWholeAsUtf8OrNotAtAll)
{
    ZCScriptedDialogs dialogs;
    const QString accented = QString::fromUtf8("/tmp/S\xc3\xa4nger.xps");
    dialogs.AnswerFileDlg(accented);
    // 1101 bytes, too long for the 1025-byte path field of the export command. Export allows
    // longer paths than import, whose field has 256.
    dialogs.AnswerFileDlg("/" + QString(1100, 'x'));
    dialogs.AnswerMsgBox(0);
    QMenu menu;
    m_pMenu->PrepareSessionMenu(&menu, 0);
    Choose(menu, "Export All Presets");
    EXPECT_EQ(At<int32_t>(Last(), 20), 3007);
    EXPECT_EQ(TextAt(Last(), 1093, 1025), accented.toUtf8().toStdString());
    // The count must not change: a shortened path would write to a file the user did not name, so
    // the command is dropped and a box shown instead.
    const std::size_t sent = m_Wnd.m_Commands.size();
    Choose(menu, "Export User Presets");
    EXPECT_EQ(m_Wnd.m_Commands.size(), sent);
    ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
    EXPECT_TRUE(dialogs.MsgBoxes()[0].text.contains("too long"));
    EXPECT_EQ(dialogs.FileDlgs()[0].caption, "Save Preset to File");
    EXPECT_EQ(dialogs.FileDlgs()[0].filter, "XPS Files (*.xps)");
}

TEST_F(ChannelPresetMenu, SceneEntriesWaitForScenesAndSendTheirCommands)
{
    QMenu empty;
    m_pMenu->PrepareChannelSceneMenu(&empty, 0);
    EXPECT_NE(Find(empty, "Set Channel Recall Safe On"), nullptr);
    // The entries stay in the menu but are disabled while there is no scene to update.
    for (const char* text : {"Update Current Scene", "Update All Scenes", "Update Channel State to Scene(s)"})
        EXPECT_FALSE(Find(empty, text)->isEnabled()) << text;

    m_Wnd.m_Scenes = {"Intro", "Encore"};
    m_Wnd.m_bRecallSafe = true;
    QMenu menu;
    m_pMenu->PrepareChannelSceneMenu(&menu, 0);
    EXPECT_NE(Find(menu, "Set Channel Recall Safe Off"), nullptr);
    Choose(menu, "Encore");
    EXPECT_EQ(At<int32_t>(Last(), 20), 3018);
    // Scenes are sent by zero-based position, so "Encore", the second of two, goes out as 1.
    EXPECT_EQ(At<int32_t>(Last(), 52), 1);
    Choose(menu, "Update All Scenes");
    EXPECT_EQ(At<int32_t>(Last(), 20), 3019);
    // -1 takes the place of a scene index here and means all of them.
    EXPECT_EQ(At<int32_t>(Last(), 52), -1);
    QSignalSpy snapshot(m_pMenu.get(), &ZCChannelPresetMenu_KQ::updateTrackStateToSnapshot);
    Choose(menu, "Update Channel State to Scene(s)");
    EXPECT_EQ(snapshot.count(), 1);

    // m_bRecallSafe is still true, but when the track cannot be read the menu must not claim that
    // state, so the "Off" entry must be gone.
    m_Wnd.m_TrackRead = -7;
    QMenu noTrack;
    m_pMenu->PrepareChannelSceneMenu(&noTrack, 0);
    EXPECT_EQ(Find(noTrack, "Set Channel Recall Safe Off"), nullptr);
}

TEST_F(ChannelPresetMenu, RenameWritesTheOldAndTheNewName)
{
    m_Wnd.m_CurrentName = "Vox";
    // Room for a 41-byte head and two name fields of 128 bytes each, 297 in all, for the old and
    // the new name.
    m_Wnd.m_ParamSize = 41 + 128 + 128;
    QMenu menu;
    m_pMenu->PrepareChannelPresetMenu(&menu, 0);
    m_Names = {QString::fromUtf8("Stimme \xc3\xbc")};
    Choose(menu, "Rename Preset");
    ASSERT_EQ(m_Wnd.m_ParamWrites.size(), 1u);
    // Rename is written as a parameter, not sent as a command: it is recorded in m_ParamWrites,
    // and its id sits at offset 28 instead of 20.
    EXPECT_EQ(At<int32_t>(m_Wnd.m_ParamWrites[0], 28), 3005);
}

// Handed to a menu builder as its provider, the menu reads and writes records through the main
// window, the window's answer (a failure too) coming back as is, and refuses any takeover of outputs.
TEST_F(ChannelPresetMenu, AsAMenuProviderItUsesTheWindowsRecordsAndTakesNoOutputs)
{
    // The calls go through the base interface, the way a menu builder that knows only the provider
    // would make them.
    tqMixerMenuUtilsNS::ZCMixerMenuProvider& provider = *m_pMenu;
    m_Wnd.m_Palette = {{{10, 20, 30}}, {{40, 50, 60}}};
    // One success and one failure: the menu must pass the window's code on unchanged, and the
    // palette's contents count only when the code is 0.
    for (int read : {0, -25})
    {
        m_Wnd.m_PaletteRead = read;
        tqMixerNS::ZSMixerParamColorPalette palette;
        EXPECT_EQ(provider.GetMixerStruct(&palette), read);
        if (read == 0)
        {
            EXPECT_EQ(palette.m_Count, 2u);
            EXPECT_EQ(palette.m_Colors[1].m_Green, 50);
        }
    }

    tqMixerNS::ZSMixerControl fader;
    fader.m_ControlRef.m_TrackIndex = 6;
    fader.m_Value = 0.75;
    EXPECT_EQ(provider.SetMixerStruct(&fader), 0);
    ASSERT_EQ(m_Wnd.m_ColourWrites.size(), 1u);
    EXPECT_EQ(m_Wnd.m_ColourWrites[0].m_Index, 0.75);
    ASSERT_EQ(m_Wnd.m_StructWrites.size(), 1u);
    // The size recorded must equal the record's own m_Size, so the fader is passed on whole.
    EXPECT_EQ(m_Wnd.m_StructWrites[0].size(), static_cast<std::size_t>(fader.m_Size));

    // The answer is no even for an empty list, so the refusal does not depend on what would be
    // taken over.
    EXPECT_FALSE(provider.ConfirmOutputsTakeover({}));
    EXPECT_FALSE(provider.ConfirmOutputsTakeover({"Bus 1 -> Out 3", "Bus 2 -> Out 4"}));

    // Without a window nothing is read or written.
    ZCChannelPresetMenu_KQ alone(nullptr);
    tqMixerNS::ZSMixerParamColorPalette palette;
    // The result must be nonzero, so that a caller does not take the untouched palette for one
    // that was read.
    EXPECT_NE(static_cast<tqMixerMenuUtilsNS::ZCMixerMenuProvider&>(alone).GetMixerStruct(&palette), 0);
    EXPECT_NE(static_cast<tqMixerMenuUtilsNS::ZCMixerMenuProvider&>(alone).SetMixerStruct(&fader), 0);
    // Still the single write made through the fixture's menu; the one without a window added
    // nothing.
    EXPECT_EQ(m_Wnd.m_StructWrites.size(), 1u);
}

}  // namespace
