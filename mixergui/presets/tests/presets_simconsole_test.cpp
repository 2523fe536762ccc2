// The preset requests end to end against the simulated console in this process: a channel saved
// to a preset file comes back when the file is loaded, a load with selectors leaves those controls
// alone, a file's presets go into the user presets, and the console's factory description becomes
// menus while a malformed one is refused without a crash.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "commonutils_msgbox.h"
#include "presetsfakewnd.h"
#include "simconsoletestsupport.h"
#include "simpresetstestapi.h"
#include "zcchannelpresetmenu_kq.h"
#include "zcchannelpresetmenucommon.h"
#include "zcenginelink.h"
#include "zcpresetselectordlg.h"
#include "zcscripteddialogs.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"

namespace {

// The main window's engine road, straight to the console.
class ZCConsoleWnd : public ZCFakeMainWnd
{
public:
    explicit ZCConsoleWnd(ZCRx_App& rx) : m_Link(rx) {}
    int GetMixerParam(tqMixerNS::ZSMixerParam* p) override { return m_Link.Get(p); }
    int SetMixerParam(tqMixerNS::ZSMixerParam* p) override { return m_Link.Set(p); }
    int SendMixerCommand(tqMixerNS::ZSMixerCommand* c) override { return m_Link.Set(c); }
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* r) override { return m_Link.Get(r); }
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* r) override { return m_Link.Set(r); }
    bool IsPresetFilterSupported() override { return true; }

private:
    ZCRxEngineLink m_Link;
};

constexpr std::array<int32_t, 6> kGain{0, 0, 0, 0, 0, 0};
constexpr std::array<int32_t, 6> kFader{0, 0, 7, 0, -1, 0};

class PresetsSimConsole : public ZCSimConsoleRunningTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleRunningTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pWnd = std::make_unique<ZCConsoleWnd>(*m_pRx);
        m_pCommon = std::make_unique<ZCChannelPresetMenuCommon>(m_pWnd.get());
        m_pCommon->SetModifierSource([] { return Qt::KeyboardModifiers(); });
    }
    void TearDown() override
    {
        m_pCommon.reset();
        m_pWnd.reset();
        ZCSimConsoleRunningTest::TearDown();
    }
    // Builds the factory menu from the console's description.
    int FactoryMenu(QMenu& menu)
    {
        auto tree =
            std::make_unique<tqMixerNS::ZSMixerParamMemObj>(tqMixerNS::eMixerParamType_PresetsFactoryPresetNames);
        EXPECT_EQ(m_pWnd->GetMixerParam(tree.get()), 0);
        return m_pCommon->BuildMenuFromDescription(static_cast<const char*>(tree->m_Data.GetPtr()),
                                                   tree->m_Data.GetPtrSize(), &menu, 15);
    }

    // Chooses the channel preset menu's item of that text, as a click on it does; false when the
    // menu has none.
    static bool ChooseMenuItem(ZCChannelPresetMenu_KQ& presetMenu, const QString& text)
    {
        // The exports sit in the session section.
        QMenu menu;
        presetMenu.PrepareChannelPresetMenu(&menu, 0);
        QMenu session;
        presetMenu.PrepareSessionMenu(&session, 0);
        for (QMenu* m : {&menu, &session})
            for (QAction* a : m->findChildren<QAction*>())
                if (a->text() == text)
                {
                    presetMenu.PresetMenuItemSelected(a);
                    return true;
                }
        return false;
    }

    // Answers the preset selector with "Save all to User Presets" and LOAD, as a user picking it
    // would; the text of every message box shown goes to told, when given, and beforeLoad (when
    // given) runs just before LOAD.
    static ZCChannelPresetMenu_KQ::ZSDialogRunner SaveAllRunner(std::vector<QString>* told,
                                                                std::function<void()> beforeLoad = {})
    {
        ZCChannelPresetMenu_KQ::ZSDialogRunner runner;
        runner.m_Exec = [told, beforeLoad](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog); box && told)
                told->push_back(box->text());
            if (auto* selector = qobject_cast<ZCPresetSelectorDlg*>(&dialog))
            {
                if (beforeLoad)
                    beforeLoad();
                emit selector->PresetSelected(QString::fromLatin1(ZCChannelPresetMenu_KQ::kSaveAllEntry));
                emit selector->loadPresetClicked();
            }
            return int(QDialog::Rejected);
        };
        return runner;
    }

    std::unique_ptr<ZCConsoleWnd> m_pWnd;
    std::unique_ptr<ZCChannelPresetMenuCommon> m_pCommon;
};

TEST_F(PresetsSimConsole, AChannelSavedToAFileComesBackWhenTheFileIsLoaded)
{
    const QString file = QString::fromStdString(m_Home) + QString::fromUtf8("/Bühne.xps");
    ASSERT_EQ(SetControlValue(kGain, 0.62), 0);
    ASSERT_EQ(SetControlValue(kFader, 0.81), 0);
    ASSERT_EQ(m_pCommon->SendPresetCommand(file, tqMixerNS::eMixerCommandType_PresetsSaveToFile, 0), 0);

    ASSERT_EQ(SetControlValue(kGain, 0.1), 0);
    ASSERT_EQ(SetControlValue(kFader, 0.2), 0);
    ASSERT_EQ(m_pCommon->LoadPresetFromFile(QString(), file, {{7, -1, -1, -1}}, false), 0);
    EXPECT_DOUBLE_EQ(ControlValue(kGain), 0.62);
    EXPECT_DOUBLE_EQ(ControlValue(kFader), 0.2);  // the excluded fader stays
    ASSERT_EQ(m_pCommon->LoadPresetFromFile(QString(), file, {}, false), 0);
    EXPECT_DOUBLE_EQ(ControlValue(kFader), 0.81);

    ASSERT_EQ(m_pCommon->SaveAllFilePresetsToUser(file), 0);
    ZCSimPresetsTestApi* presets = PresetsTestApi(m_pApi);
    ASSERT_NE(presets, nullptr);
    // Saved from a channel without a preset, the preset takes the file's name.
    EXPECT_EQ(presets->UserPresetNames(), std::vector<std::string>{"B\xC3\xBChne"});

    // A file that is not there: the console's answer comes back, nothing changes.
    EXPECT_NE(m_pCommon->LoadPresetFromFile(QString(), file + "x", {}, false), 0);
    EXPECT_DOUBLE_EQ(ControlValue(kFader), 0.81);
}

// The save dialog hands back the name as the user typed it: the file gets the extension that
// import's filter looks for, and is written once under that name.
TEST_F(PresetsSimConsole, SaveToFileWritesAFileThatImportsFilterFinds)
{
    ZCChannelPresetMenu_KQ presetMenu(m_pWnd.get());
    const QString folder = QString::fromStdString(m_Home) + "/presets";
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case
    {
        QString typed;
        QString written;
    };
    const Case cases[] = {
        {"Lead", "Lead.xps"},
        {"Lead.xps", "Lead.xps"},
        {"Stage.XPS", "Stage.XPS"},
        {"Lead.xps.old", "Lead.xps.old.xps"},
    };
    ASSERT_EQ(SetControlValue(kGain, 0.62), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        for (const QString& leaf : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + "/" + leaf);
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(folder + "/" + c.typed);
        ASSERT_TRUE(ChooseMenuItem(presetMenu, "Save to File"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{c.written});
        EXPECT_EQ(QDir(folder).entryList({"*.xps"}, QDir::Files), QStringList{c.written});
    }
    // What was written imports.
    ASSERT_EQ(SetControlValue(kGain, 0.1), 0);
    ASSERT_EQ(m_pCommon->LoadPresetFromFile(QString(), folder + "/Lead.xps.old.xps", {}, false), 0);
    EXPECT_DOUBLE_EQ(ControlValue(kGain), 0.62);
}

// Import from File through the filter dialog as a user ticks it, with clicks on its boxes: what is
// ticked comes from the file, what is not stays, and Select All follows the boxes.
TEST_F(PresetsSimConsole, AnImportLoadsTheTickedParametersOfTheFile)
{
    const QString file = QString::fromStdString(m_Home) + "/Lead.xps";
    ASSERT_EQ(SetControlValue(kGain, 0.62), 0);
    ASSERT_EQ(SetControlValue(kFader, 0.81), 0);
    ASSERT_EQ(m_pCommon->SendPresetCommand(file, tqMixerNS::eMixerCommandType_PresetsSaveToFile, 0), 0);

    struct Case
    {
        const char* m_Name;
        std::vector<const char*> m_Clicks;  // the boxes, in the order clicked
        bool m_bAllTicked;                  // Select All after the clicks
        double m_Gain, m_Fader;
    };
    const std::vector<const char*> everyBox = {"m_pName", "m_pPreamp", "m_pInput",   "m_pMatrixInput",
                                               "m_pRack", "m_pAux1_8", "m_pAux9_16", "m_pTavik",
                                               "m_pPan",  "m_pMute",   "m_pFader",   "m_pRouting"};
    const Case cases[] = {
        {"Select All ticked and unticked, then the fader", {"m_pChkAll", "m_pChkAll", "m_pFader"}, false, 0.1, 0.81},
        {"Select All, then Name unticked", {"m_pChkAll", "m_pName"}, false, 0.62, 0.81},
        {"only the fader", {"m_pFader"}, false, 0.1, 0.81},
        {"every box by hand", everyBox, true, 0.62, 0.81},
        {"nothing ticked", {}, false, 0.1, 0.2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ASSERT_EQ(SetControlValue(kGain, 0.1), 0);
        ASSERT_EQ(SetControlValue(kFader, 0.2), 0);
        ZCChannelPresetMenu_KQ presetMenu(m_pWnd.get());
        bool allTicked = !c.m_bAllTicked;
        ZCChannelPresetMenu_KQ::ZSDialogRunner runner;
        runner.m_Exec = [&](QDialog& dialog) {
            dialog.show();
            for (const char* name : c.m_Clicks)
            {
                auto* box = dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
                EXPECT_NE(box, nullptr) << name;
                if (box)
                    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
            }
            allTicked = dialog.findChild<QCheckBox*>("m_pChkAll")->isChecked();
            QTest::mouseClick(dialog.findChild<QPushButton*>("m_pBtnDone"), Qt::LeftButton);
            return dialog.result();
        };
        presetMenu.SetDialogRunner(runner);
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(file);
        ASSERT_TRUE(ChooseMenuItem(presetMenu, "Import from File"));
        EXPECT_EQ(allTicked, c.m_bAllTicked);
        EXPECT_DOUBLE_EQ(ControlValue(kGain), c.m_Gain);
        EXPECT_DOUBLE_EQ(ControlValue(kFader), c.m_Fader);
    }
}

// A file chosen for import that the console refuses (damaged, larger than a preset file may be, not
// a regular file) is told to the user in the program's own box, with the place in the file and what
// is wrong there as the console found it; nothing is imported.
TEST_F(PresetsSimConsole, AnImportTheConsoleRefusesIsToldWithWhereAndWhy)
{
    ZCChannelPresetMenu_KQ presetMenu(m_pWnd.get());
    std::vector<QString> plainBoxes;
    ZCChannelPresetMenu_KQ::ZSDialogRunner runner;
    runner.m_Exec = [&plainBoxes](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            plainBoxes.push_back(box->text());
        return int(QDialog::Rejected);
    };
    runner.m_AskName = [](ZCChannelPresetMenu_KQ&, QWidget*, QString&) { return false; };
    presetMenu.SetDialogRunner(runner);
    const QString folder = QString::fromStdString(m_Home) + "/presets";
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto write = [&folder](const char* leaf, const std::string& text) {
        const QString path = folder + "/" + leaf;
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    };
    const QString large = folder + "/large.xps";
    {
        // 200 MB without taking the room: the size alone refuses it.
        std::ofstream(large.toStdString()) << "presets:\n";
        ASSERT_EQ(::truncate(large.toLocal8Bit().constData(), 200LL * 1024 * 1024), 0);
    }
    const QString fifo = folder + "/fifo.xps";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const struct
    {
        const char* what;
        QString path;
        QString why;  // the second line of the box
    } cases[] = {
        {"a quote not closed", write("pbad1.xps", "xps: 1\npresets:\n- name: \"Gala\n"),
         "pbad1.xps:3:9: the quote opened here is not closed before the end of the file."},
        {"a map left open", write("pbad2.xps", "xps: 1\npresets:\n- {name: Gala, controls: []\n"),
         "pbad2.xps:4:1: a map opened with \"{\" is not closed with \"}\" after its last entry."},
        {"a layout on a control with no width",
         write("pbad3.xps", "xps: 1\npresets:\n- name: Gala\n  controls:\n  - {at: [7, 0, -1, 0], value: 0.5, "
                            "stem: 4}\n"),
         "pbad3.xps:5:43: presets[0].controls[0].stem: the layout 4 is given on a control that is no strip's "
         "width."},
        {"not presets", write("garbage.xps", "\x01\x02not: [a preset\xff"),
         "garbage.xps:1:1: a list opened with \"[\" is not closed with \"]\" after its last entry."},
        {"too large", large,
         "large.xps: the preset file holds 209715200 bytes, more than the 8388608 a preset file may hold."},
        {"not a regular file", fifo, "fifo.xps: the preset file is not a regular file (a FIFO)."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(c.path);
        dialogs.ClickMsgBoxCaption(QStringLiteral("Ok"));
        ASSERT_TRUE(ChooseMenuItem(presetMenu, "Import from File"));
        EXPECT_TRUE(plainBoxes.empty()) << "a plain box, not the program's";
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].className, QStringLiteral("ZCCustomMsgBox"));
        EXPECT_EQ(dialogs.MsgBoxes()[0].text.toStdString(),
                  ("The preset file " + c.path + " could not be imported.\n" + c.why + "\nNothing was changed.")
                      .toStdString());
    }
    auto users = std::make_unique<tqMixerNS::ZSMixerParamPresetName>(tqMixerNS::eMixerParamType_PresetsUser);
    ASSERT_EQ(m_pWnd->GetMixerParam(users.get()), 0);
    EXPECT_EQ(users->GetNumNames(), 0);
}

// "Save all to User Presets" stores all of a file's presets or none, and the user hears when none
// were: past the 256 user presets the console holds (those it had are kept), or a file damaged
// since its list was shown.
TEST_F(PresetsSimConsole, SaveAllThatStoresNothingIsToldAndKeepsThePresetsStored)
{
    ZCChannelPresetMenu_KQ presetMenu(m_pWnd.get());
    std::vector<QString> told;
    // Written over the file between its list and the save, when set.
    std::string damage;
    QString listedFile;
    ZCChannelPresetMenu_KQ::ZSDialogRunner runner = SaveAllRunner(&told, [&] {
        if (!damage.empty())
            std::ofstream(listedFile.toStdString(), std::ios::binary) << damage;
    });
    runner.m_AskName = [](ZCChannelPresetMenu_KQ&, QWidget*, QString&) { return false; };
    presetMenu.SetDialogRunner(runner);
    const QString folder = QString::fromStdString(m_Home) + "/presets";
    ASSERT_TRUE(QDir().mkpath(folder));
    auto writePresets = [&folder](const QString& leaf, const QString& prefix, int count) {
        const QString path = folder + "/" + leaf;
        std::ofstream out(path.toStdString());
        out << "xps: 1\npresets:\n";
        for (int i = 1; i <= count; ++i)
            out << "- {name: \"" << prefix.toStdString() << " " << i << "\"}\n";
        return path;
    };
    ZCSimPresetsTestApi* presets = PresetsTestApi(m_pApi);
    ASSERT_NE(presets, nullptr);
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(writePresets("full.xps", "Stored", 256));
        ASSERT_TRUE(ChooseMenuItem(presetMenu, "Import from File"));
        EXPECT_TRUE(dialogs.MsgBoxes().empty());
        EXPECT_TRUE(told.empty());
    }
    const std::vector<std::string> stored = presets->UserPresetNames();
    ASSERT_EQ(stored.size(), 256u);
    const QString limit =
        QString::fromLatin1(ZCChannelPresetMenu_KQ::kPresetLimitText) + "\nNone of the presets in %1 were added.";
    // The file read again says where it is damaged.
    const QString refused = "The preset file %1 could not be imported.\ntwo.xps:1:1: a list opened with \"[\" is not "
                            "closed with \"]\" after its last entry.\nNothing was changed.";
    const struct
    {
        const char* m_Case;
        const char* m_Prefix;
        std::string m_Damage;
        QString m_Limit;    // the notice of the limit, if one
        QString m_Refused;  // the refusal of the file, if one
        QString m_Replace;  // the question before stored presets are replaced, answered Yes, if one
    } cases[] = {
        {"two new names past the limit", "Extra", "", limit, QString(), QString()},
        {"two names stored, which replace theirs", "Stored", "", QString(), QString(),
         "The user presets \"Stored 1\", \"Stored 2\" already exist.\nDo you want to replace them?"},
        {"damaged after its list was shown", "Extra", "\x01not: [presets\xff", QString(), refused, QString()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Case);
        listedFile = writePresets("two.xps", c.m_Prefix, 2);
        damage = c.m_Damage;
        told.clear();
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(listedFile);
        if (!c.m_Replace.isEmpty())
            dialogs.AnswerMsgBox(tqMixerAppUtils::eMsgBoxBtnYes);
        if (!c.m_Limit.isEmpty() || !c.m_Refused.isEmpty())
            dialogs.AnswerMsgBox(0);
        ASSERT_TRUE(ChooseMenuItem(presetMenu, "Import from File"));
        EXPECT_EQ(dialogs.PendingAnswers(), 0u);
        const auto named = [&](const QString& text) { return text.isEmpty() ? text : text.arg(listedFile); };
        QStringList shown;
        for (const ZSShownMsgBox& box : dialogs.MsgBoxes())
            shown << box.text;
        EXPECT_EQ(shown.join('|').toStdString(), (c.m_Replace + named(c.m_Limit) + named(c.m_Refused)).toStdString());
        EXPECT_TRUE(told.empty()) << "a plain box, not the program's";
        EXPECT_EQ(presets->UserPresetNames(), stored);
    }
}

// A console may take "Save all to User Presets" and refuse it in the command's result rather than
// in the call's answer: the user hears of the limit, or of the refused file, all the same.
TEST_F(PresetsSimConsole, SaveAllRefusedInTheCommandsResultIsTold)
{
    ZCChannelPresetMenu_KQ presetMenu(m_pWnd.get());
    std::vector<QString> told;
    ZCChannelPresetMenu_KQ::ZSDialogRunner runner = SaveAllRunner(&told);
    runner.m_AskName = [](ZCChannelPresetMenu_KQ&, QWidget*, QString&) { return false; };
    presetMenu.SetDialogRunner(runner);
    const QString folder = QString::fromStdString(m_Home) + "/presets";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/two.xps";
    std::ofstream(file.toStdString()) << "xps: 1\npresets:\n- {name: \"Extra 1\"}\n- {name: \"Extra 2\"}\n";
    const QString limit = QString::fromLatin1(ZCChannelPresetMenu_KQ::kPresetLimitText) + "\nNone of the presets in " +
                          file + " were added.";
    // The file itself reads well: the console gives no reason, and the box names what it refuses.
    const QString refused = "The preset file " + file +
                            " could not be imported: it is damaged, too large, or not a regular file.\nNothing was "
                            "changed.";
    const struct
    {
        const char* m_Case;
        int m_Result;  // in the command's result field; the call answers 0
        QString m_Limit;
        QString m_Refused;
    } cases[] = {
        {"the limit", -19, limit, QString()},
        {"a refused file", -1, QString(), refused},
        {"stored", 0, QString(), QString()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Case);
        m_pApi->FailCommand(tqMixerNS::eMixerCommandType_PresetsImportToUser, c.m_Result, 0);
        told.clear();
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(file);
        if (!c.m_Limit.isEmpty() || !c.m_Refused.isEmpty())
            dialogs.AnswerMsgBox(0);
        ASSERT_TRUE(ChooseMenuItem(presetMenu, "Import from File"));
        EXPECT_EQ(dialogs.PendingAnswers(), 0u);
        QStringList shown;
        for (const ZSShownMsgBox& box : dialogs.MsgBoxes())
            shown << box.text;
        EXPECT_EQ(shown.join('|').toStdString(), (c.m_Limit + c.m_Refused).toStdString());
        EXPECT_TRUE(told.empty()) << "a plain box, not the program's";
    }
}

// "Save all to User Presets" replaces user presets of the file's names only when the user says so.
TEST_F(PresetsSimConsole, SaveAllAsksBeforeReplacingUserPresetsOfTheSameName)
{
    ZCChannelPresetMenu_KQ presetMenu(m_pWnd.get());
    ZCChannelPresetMenu_KQ::ZSDialogRunner runner = SaveAllRunner(nullptr);
    presetMenu.SetDialogRunner(runner);
    const std::string file = m_Home + "/two.xps";
    ZCSimPresetsTestApi* presets = PresetsTestApi(m_pApi);
    ASSERT_NE(presets, nullptr);
    // "Lead" is stored; the file holds another "Lead" and a new "Pad".
    ASSERT_EQ(m_pCommon->SendPresetCommand("Lead", tqMixerNS::eMixerCommandType_PresetsSaveAsNew, 0), 0);
    std::ofstream(file) << "xps: 1\npresets:\n- {name: \"Lead\"}\n- {name: \"Pad\"}\n";
    const QString question = "The user preset \"Lead\" already exists.\nDo you want to replace it?";
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(QString::fromStdString(file));
        dialogs.AnswerMsgBox(tqMixerAppUtils::eMsgBoxBtnNo);
        ASSERT_TRUE(ChooseMenuItem(presetMenu, "Import from File"));
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text, question);
        EXPECT_EQ(presets->UserPresetNames(), std::vector<std::string>{"Lead"});  // nothing sent
    }
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerFileDlg(QString::fromStdString(file));
        dialogs.AnswerMsgBox(tqMixerAppUtils::eMsgBoxBtnYes);
        ASSERT_TRUE(ChooseMenuItem(presetMenu, "Import from File"));
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
        EXPECT_EQ(dialogs.MsgBoxes()[0].text, question);
        EXPECT_EQ((std::vector<std::string>{"Lead", "Pad"}), presets->UserPresetNames());
    }
}

// A preset file typed without its extension is the file the save writes: a file there is replaced
// only after the question that names it.
TEST_F(PresetsSimConsole, SaveToFileAsksBeforeReplacingTheFileItWrites)
{
    ZCChannelPresetMenu_KQ presetMenu(m_pWnd.get());
    const QString folder = QString::fromStdString(m_Home) + "/presets";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString lead = folder + "/Lead.xps";
    const std::string kOld = "xps: 1\npresets: []\n";
    ASSERT_EQ(SetControlValue(kGain, 0.62), 0);
    for (const char* item : {"Save to File", "Export User Presets", "Export All Presets"})
        for (int answer : {tqMixerAppUtils::eMsgBoxBtnNo, tqMixerAppUtils::eMsgBoxBtnYes})
        {
            SCOPED_TRACE(std::string(item) + (answer == tqMixerAppUtils::eMsgBoxBtnYes ? " Yes" : " No"));
            std::ofstream(lead.toStdString()) << kOld;
            ZCScriptedDialogs dialogs;
            dialogs.AnswerFileDlg(folder + "/Lead");
            dialogs.AnswerMsgBox(answer);
            if (answer == tqMixerAppUtils::eMsgBoxBtnNo)
                dialogs.AnswerFileDlg(QString());  // the dialog again: cancelled
            ASSERT_TRUE(ChooseMenuItem(presetMenu, item));
            ASSERT_EQ(dialogs.MsgBoxes().size(), 1u);
            EXPECT_EQ(dialogs.MsgBoxes()[0].text, "Lead.xps already exists.\nDo you want to replace it?");
            EXPECT_EQ(dialogs.PendingAnswers(), 0u);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Lead.xps"});
            std::ifstream in(lead.toStdString());
            const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (answer == tqMixerAppUtils::eMsgBoxBtnNo)
                EXPECT_EQ(now, kOld);
            else
                EXPECT_NE(now, kOld);
        }
}

TEST_F(PresetsSimConsole, AFactoryPresetChosenFromTheConsolesMenuLoads)
{
    QMenu menu;
    ASSERT_EQ(FactoryMenu(menu), 0);
    QAction* kick = nullptr;
    for (QAction* top : menu.actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->text() == "Kick")
                    kick = a;
    ASSERT_NE(kick, nullptr);
    const ZSChannelPresetMenuData data = ZSChannelPresetMenuData::FromVariant(kick->data());
    QSignalSpy loaded(m_pCommon.get(), &ZCChannelPresetMenuCommon::presetLoaded);
    ASSERT_EQ(m_pCommon->SendPresetCommand(data.m_Name, tqMixerNS::eMixerCommandType_PresetsLoadFactory, data.m_Extra),
              0);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_DOUBLE_EQ(ControlValue(kGain), 0.35);
    std::string name;
    int state = 0;
    bool dirty = true;
    PresetsTestApi(m_pApi)->CurrentPreset(name, state, dirty);
    EXPECT_EQ(name, "Kick");
    EXPECT_EQ(state, 1);
    EXPECT_FALSE(dirty);
}

TEST_F(PresetsSimConsole, AMalformedFactoryDescriptionIsRefusedWithoutACrash)
{
    ZCSimPresetsTestApi* presets = PresetsTestApi(m_pApi);
    ASSERT_NE(presets, nullptr);
    presets->SetFactoryYaml("- {title: Vocals, subMenu: [{title: Lead}, {title: Bad, userData: [}]}\n");
    QMenu broken;
    EXPECT_EQ(FactoryMenu(broken), -1);
    EXPECT_TRUE(broken.actions().isEmpty());

    presets->SetFactoryYaml(
        "- {title: Vocals, subMenu: [{title: Lead}, {title: Bad, userData: huge}]}\n- {title: Late}\n");
    QMenu partial;
    EXPECT_EQ(FactoryMenu(partial), -2);
    ASSERT_EQ(partial.actions().size(), 1);
    ASSERT_NE(partial.actions()[0]->menu(), nullptr);
    ASSERT_EQ(partial.actions()[0]->menu()->actions().size(), 1);
    EXPECT_EQ(partial.actions()[0]->menu()->actions()[0]->text(), "Lead");
    presets->ClearFactoryYaml();
}

}  // namespace
