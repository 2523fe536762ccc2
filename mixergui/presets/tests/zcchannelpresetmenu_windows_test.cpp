// The channel context menu is a hidden child of the main window, while its entries are chosen from
// the top bar of whichever window the user works in. Every dialog of an entry chosen in a detached
// window is a dialog of that window (it opens over it, and raises no other), whichever window the
// window system has active meanwhile; a request from a key belongs to the active window.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "presetsfakewnd.h"
#include "uiconstants.h"
#include "zcchannelpresetmenu_kq.h"
#include "zccustommsgbox.h"
#include "zcscripteddialogs.h"
#include "zctestwindows.h"

namespace {

// The window a dialog's parent is in: the window it opens over and stays above.
QWidget* WindowOfParent(const QWidget* dialog)
{
    return dialog && dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

// A dialog the menu asked for: what it was, and the window of its parent.
struct ZSSeen
{
    QString m_What;
    QWidget* m_pWindow;
};

class PresetDialogsFromADetachedWindow : public ::testing::Test
{
public:
    void SetUp() override
    {
        Open(m_Main, QRect(60, 60, 500, 360));
        Open(m_Detached, QRect(600, 120, 400, 300));
        m_pTopBar = new QWidget(&m_Detached);
        // As the GUI builder makes it: a hidden child of the main window.
        m_pMenu = new ZCChannelPresetMenu_KQ(&m_Wnd, &m_Main);
        m_pMenu->hide();
        ZCChannelPresetMenu_KQ::ZSDialogRunner runner;
        runner.m_Exec = [this](QDialog& dialog) {
            Saw(dialog.objectName().isEmpty() ? dialog.metaObject()->className() : dialog.objectName(),
                WindowOfParent(&dialog));
            if (&dialog == &m_pMenu->SelectorDialog() && m_OnSelector)
                m_OnSelector();
            return int(QDialog::Accepted);
        };
        runner.m_AskName = [this](ZCChannelPresetMenu_KQ&, QWidget* parent, QString& name) {
            Saw(QStringLiteral("Preset name"), parent ? parent->window() : nullptr);
            if (m_Names.empty())
                return false;
            name = m_Names.front();
            m_Names.pop_front();
            return true;
        };
        m_pMenu->SetDialogRunner(runner);
    }

    static void Open(QWidget& window, const QRect& geometry) { testwindows::Open(window, geometry); }
    static void Activate(QWidget& window) { testwindows::Activate(window); }

    void Saw(const QString& what, QWidget* window) { m_Seen.push_back({what, window}); }

    // The next message box: seen, then answered with this button id.
    void AnswerBox(ZCScriptedDialogs& dialogs, int buttonId)
    {
        dialogs.AnswerMsgBoxWith([this, buttonId](ZCBaseCustomMsgBox& box) {
            Saw(QStringLiteral("box"), WindowOfParent(&box));
            return buttonId;
        });
    }

    // The menu a top bar opens for the presets button, made the way the top bar makes it.
    QMenu* PresetMenu(QWidget* topBar)
    {
        auto* menu = new QMenu(topBar);
        m_pMenu->PrepareChannelPresetMenu(menu, 0);
        m_pMenu->PrepareChannelSceneMenu(menu, 0);
        menu->addSeparator();
        m_pMenu->PrepareSessionMenu(menu, 0);
        return menu;
    }

    static QAction* Find(QMenu& menu, const QString& text)
    {
        for (QAction* a : menu.findChildren<QAction*>())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    ZCPresetsFakeWnd m_Wnd;  // outlives the menu, which the main window deletes
    QMainWindow m_Main;
    QWidget m_Detached;
    QWidget* m_pTopBar = nullptr;
    ZCChannelPresetMenu_KQ* m_pMenu = nullptr;
    std::deque<QString> m_Names;
    std::function<void()> m_OnSelector;
    std::vector<ZSSeen> m_Seen;
};

struct ZSEntryCase
{
    const char* m_Entry;
    // Sets the console's answers and the dialogs' answers up.
    std::function<void(PresetDialogsFromADetachedWindow&, ZCScriptedDialogs&)> m_Setup;
    const char* m_Dialogs;  // the dialogs the entry opens, in order ("file": a file dialog)
};

}  // namespace

// The window system still has the main window active (the click on the detached window's top bar
// has not activated it yet, or a dialog just closed handed it back): each dialog goes with the
// window the entry was chosen in, not with the active one.
TEST_F(PresetDialogsFromADetachedWindow, EveryDialogOfAnEntryIsADialogOfThatWindow)
{
    const QString kLong = "/" + QString(1100, 'x');
    const ZSEntryCase cases[] = {
        {"Import from File",  // several presets, all saved over a user preset of the same name
         [](PresetDialogsFromADetachedWindow& t, ZCScriptedDialogs& d) {
             d.AnswerFileDlg("/tmp/two.xps");
             t.m_Wnd.m_FileNames = {"A", "B"};
             t.m_Wnd.m_UserNames = {"A"};
             t.AnswerBox(d, 3);  // "No": nothing replaced
             t.m_OnSelector = [&t] {
                 t.m_pMenu->PresetNameSelectedFromDialog(ZCChannelPresetMenu_KQ::kSaveAllEntry);
                 t.m_pMenu->LoadSelectedPreset();
             };
         },
         "file, PresetSelectorDlg, box"},
        {"Import from File",  // one of several presets, through the filter
         [](PresetDialogsFromADetachedWindow& t, ZCScriptedDialogs& d) {
             d.AnswerFileDlg("/tmp/two.xps");
             t.m_Wnd.m_FileNames = {"A", "B"};
             t.m_OnSelector = [&t] {
                 t.m_pMenu->PresetNameSelectedFromDialog("B");
                 t.m_pMenu->LoadSelectedPreset();
             };
         },
         "file, PresetSelectorDlg, PresetFilterDlg"},
        {"Import from File",  // one preset: the filter, then the console finds none
         [](PresetDialogsFromADetachedWindow& t, ZCScriptedDialogs& d) {
             d.AnswerFileDlg("/tmp/one.xps");
             t.m_Wnd.m_FileNames = {"Only"};
             t.m_Wnd.m_Results[3001] = -9;
         },
         "file, PresetFilterDlg, QMessageBox"},
        {"Import from File",  // a path the console cannot take
         [&kLong](PresetDialogsFromADetachedWindow& t, ZCScriptedDialogs& d) {
             d.AnswerFileDlg(kLong);
             t.AnswerBox(d, 4);
         },
         "file, box"},
        {"Save to User Presets",  // a name in use: asked again
         [](PresetDialogsFromADetachedWindow& t, ZCScriptedDialogs&) {
             t.m_Names = {"Vox", "Lead"};
         },
         "Preset name, Preset name"},
        {"Save to User Presets",  // at the limit
         [](PresetDialogsFromADetachedWindow& t, ZCScriptedDialogs& d) {
             t.m_Names = {"New"};
             t.m_Wnd.m_Results[3010] = -19;
             t.AnswerBox(d, 0);
         },
         "Preset name, box"},
        {"Rename Preset", [](PresetDialogsFromADetachedWindow& t, ZCScriptedDialogs&) { t.m_Names = {"Lead"}; },
         "Preset name"},
        {"Paste", [](PresetDialogsFromADetachedWindow&, ZCScriptedDialogs&) {}, "PresetFilterDlg"},
        {"Kick", [](PresetDialogsFromADetachedWindow&, ZCScriptedDialogs&) {}, "PresetFilterDlg"},
        {"Save to File",  // a path the console cannot take
         [&kLong](PresetDialogsFromADetachedWindow& t, ZCScriptedDialogs& d) {
             d.AnswerFileDlg(kLong);
             t.AnswerBox(d, 4);
         },
         "file, box"},
        {"Export User Presets",
         [](PresetDialogsFromADetachedWindow&, ZCScriptedDialogs& d) { d.AnswerFileDlg(QString()); }, "file"},
        {"Set Channel Color", [](PresetDialogsFromADetachedWindow&, ZCScriptedDialogs&) {}, "ColorPickerDialog"},
    };
    for (const ZSEntryCase& c : cases)
    {
        SCOPED_TRACE(c.m_Entry);
        m_Seen.clear();
        m_Wnd.m_CurrentName = "Vox";
        m_Wnd.m_CurrentState = 2;
        m_Wnd.m_UserNames = {"Vox", "Kick"};
        m_Wnd.m_FileNames.clear();
        m_Wnd.m_Results.clear();
        m_OnSelector = nullptr;
        ZCScriptedDialogs dialogs;
        c.m_Setup(*this, dialogs);
        QMenu* menu = PresetMenu(m_pTopBar);
        QAction* entry = Find(*menu, QString::fromLatin1(c.m_Entry));
        ASSERT_NE(entry, nullptr);
        Activate(m_Main);
        if (entry->data().isValid())
            m_pMenu->PresetMenuItemSelected(entry);
        else
            entry->trigger();  // an entry that acts on its own
        // A file dialog, where an entry opens one, is its first.
        std::vector<ZSSeen> seen;
        for (const ZSShownFileDlg& file : dialogs.FileDlgs())
            seen.push_back({QStringLiteral("file"), file.parent ? file.parent->window() : nullptr});
        seen.insert(seen.end(), m_Seen.begin(), m_Seen.end());
        QStringList shown;
        for (const ZSSeen& s : seen)
            shown << s.m_What;
        EXPECT_EQ(shown.join(QStringLiteral(", ")).toStdString(), c.m_Dialogs);
        for (const ZSSeen& s : seen)
            EXPECT_EQ(s.m_pWindow, &m_Detached) << s.m_What.toStdString() << " is not a dialog of the detached window";
        EXPECT_EQ(dialogs.PendingAnswers(), 0u);
        delete menu;
    }
}

// A request from a key (save, paste) has no menu: its dialogs belong to the window the user works
// in, the active one.
TEST_F(PresetDialogsFromADetachedWindow, ARequestFromAKeyBelongsToTheActiveWindow)
{
    m_Wnd.m_UserNames = {"Vox"};
    for (QWidget* window : {static_cast<QWidget*>(&m_Detached), static_cast<QWidget*>(&m_Main)})
    {
        Activate(*window);
        m_Seen.clear();
        m_Names = {"Lead"};
        m_pMenu->OnSavePreset();  // no current preset: saved as a new one, its name asked
        m_pMenu->OnPastePreset();
        ASSERT_EQ(m_Seen.size(), 2u);
        EXPECT_EQ(m_Seen[0].m_What, "Preset name");
        EXPECT_EQ(m_Seen[1].m_What, "PresetFilterDlg");
        for (const ZSSeen& seen : m_Seen)
            EXPECT_EQ(seen.m_pWindow, window) << seen.m_What.toStdString();
    }
}

// The filter and selector dialogs are made once and kept: each run is a dialog of its window for
// that run only, so a window that goes takes neither with it.
TEST_F(PresetDialogsFromADetachedWindow, TheKeptDialogsOutliveTheWindowTheyRanOver)
{
    auto* detached = new QWidget;
    Open(*detached, QRect(600, 120, 400, 300));
    auto* menu = new QMenu(new QWidget(detached));
    m_pMenu->PrepareChannelPresetMenu(menu, 0);
    m_pMenu->PresetMenuItemSelected(Find(*menu, "Paste"));
    ASSERT_EQ(m_Seen.size(), 1u);
    EXPECT_EQ(m_Seen[0].m_pWindow, detached);
    ZCPresetFilterDlg* filter = &m_pMenu->FilterDialog();
    EXPECT_EQ(filter->parentWidget(), nullptr);
    delete detached;  // and the menu with it
    EXPECT_EQ(&m_pMenu->FilterDialog(), filter);
    EXPECT_EQ(filter->windowFlags(), UIConst::kFramelessDialogFlags);
}
