// The message-box shortcuts: what each one asks (captions, indexes, icon, links) and how it turns
// the answer into its result; a few run the real box and answer it with keys or clicks.
#include "commonutils_msgbox.h"
#include "zcmodaldriver.h"
#include "zcopenedurls.h"
#include "zcscripteddialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QListWidget>
#include <QUrl>

#include "zcsnapshotselectionmsgbox.h"

#include <gtest/gtest.h>

using namespace tqMixerAppUtils;

namespace {

// One row of the table below. Rows are filled by position, so the order of the fields is part of
// every row: three ints stand side by side here, and swapping two of them would still compile
// while checking the wrong property.
struct ShortcutCase
{
    const char* name;
    std::function<int()> call;  // runs the shortcut, returns its result (or -100 for none)
    // In button order. The two indexes below count into this list, and the expected button ids are
    // derived from it.
    QStringList captions;
    int defaultIndex;
    // Equal to defaultIndex where Return and Escape should both land on the same button, as with
    // the error boxes, whose index 0 is "Ok".
    int escapeIndex;
    int iconType;
    bool shownFirst;
    bool links;
    int answer;      // the button id the box returns
    // Not always the answer itself: for the OK/Cancel question, button id 4 becomes 1, while -1
    // and 0 both become 0.
    int result;      // the shortcut's result
    bool opensLogs;  // the logs folder is opened
};

// Keeps the order given. The text is read as Latin-1, so a caption outside that set needs another
// way in.
QStringList L(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* c : list)
        out << QString::fromLatin1(c);
    return out;
}

}  // namespace

// Drives each shortcut through a scripted dialog: the row's answer is queued, the shortcut runs,
// and then the recorded box is compared with the row, followed by the result and any opened
// folder.
TEST(MsgBoxShortcuts, EachShortcutAsksItsBoxAndReadsTheAnswer)
{
    const QString text = QStringLiteral("A question?");
    const QStringList okCancel = L({"Ok", "Cancel"});
    const QStringList logs = L({"Ok", "Open Logs Folder"});
    // The lambdas hold text by reference, so the table must not outlive this test body.
    const std::vector<ShortcutCase> kCases = {
        {"OkCancel Ok", [&] { return int(ShowOkCancelMessage(nullptr, text)); }, okCancel, 0, 1, 1, false, false, 4, 1,
         false},
        {"OkCancel Cancel", [&] { return int(ShowOkCancelMessage(nullptr, text)); }, okCancel, 0, 1, 1, false, false,
         -1, 0, false},
        {"OkCancel rejected", [&] { return int(ShowOkCancelMessage(nullptr, text)); }, okCancel, 0, 1, 1, false, false,
         0, 0, false},
        {"OkCancel icon 3", [&] { return int(ShowOkCancelMessageWithIcon(nullptr, text, 3)); }, okCancel, 0, 1, 3,
         false, false, 4, 1, false},
        {"Error small",
         [&] {
             ShowErrorMessage(nullptr, text, false);
             return -100;
         },
         L({"Ok"}), 0, 0, 3, true, false, 4, -100, false},
        {"Error large",
         [&] {
             // The last argument picks the icon: true expects type 4 here, false expects type 3 in
             // the row above.
             ShowErrorMessage(nullptr, text, true);
             return -100;
         },
         L({"Ok"}), 0, 0, 4, true, false, 4, -100, false},
        {"Logs Ok",
         [&] {
             ShowErrorWithLogsFolder(nullptr, text);
             return -100;
         },
         logs, 0, 0, 4, true, true, 4, -100, false},
        {"Logs open",
         [&] {
             ShowErrorWithLogsFolder(nullptr, text);
             return -100;
         },
         logs, 0, 0, 4, true, true, 7, -100, true},
        {"Logs no links open",
         [&] {
             // Differs from ShowErrorWithLogsFolder in two expected values: icon 3 instead of 4,
             // and links switched off. The buttons and what they do are the same.
             ShowErrorWithLogsFolderNoLinks(nullptr, text);
             return -100;
         },
         logs, 0, 0, 3, true, false, 7, -100, true},
        {"Logs no links Ok",
         [&] {
             ShowErrorWithLogsFolderNoLinks(nullptr, text);
             return -100;
         },
         logs, 0, 0, 3, true, false, 4, -100, false},
        {"Driver Yes", [&] { return int(ConfirmDriverChannelsChange(nullptr, nullptr)); }, L({"No", "Yes"}), 0, 0, 5,
         false, false, 2, 1, false},
        {"Driver No", [&] { return int(ConfirmDriverChannelsChange(nullptr, nullptr)); }, L({"No", "Yes"}), 0, 0, 5,
         false, false, 3, 0, false},
    };
    for (const ShortcutCase& c : kCases)
    {
        // Both recorders are made anew for each row, so the counts of one box and one opened
        // folder are never mixed with those of an earlier row.
        OpenedUrls opened;
        ZCScriptedDialogs dialogs;
        // Has to come before the call, since the shortcut asks its box and reads the answer within
        // that call.
        dialogs.AnswerMsgBox(c.answer);
        EXPECT_EQ(c.call(), c.result) << c.name;
        // An ASSERT and not an EXPECT, because the next line takes the first element.
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << c.name;
        const ZSShownMsgBox& box = dialogs.MsgBoxes()[0];
        EXPECT_EQ(box.className, QStringLiteral("ZCCustomMsgBox")) << c.name;
        EXPECT_EQ(box.status, 1000) << c.name;
        EXPECT_EQ(box.captions, c.captions) << c.name;
        EXPECT_EQ(box.defaultIndex, c.defaultIndex) << c.name;
        EXPECT_EQ(box.escapeIndex, c.escapeIndex) << c.name;
        EXPECT_TRUE(box.escapeAllowed) << c.name;
        EXPECT_EQ(box.iconType, c.iconType) << c.name;
        EXPECT_EQ(box.shownBeforeExec, c.shownFirst) << c.name;
        EXPECT_EQ(box.linksEnabled, c.links) << c.name;
        // The driver question takes no text from its caller and is compared with its own constant.
        // The row is recognised by its name, so a new row for that question must have a name
        // starting with "Driver".
        const QString expectedText = QString::fromLatin1(c.name).startsWith(QLatin1String("Driver"))
                                         ? QString::fromUtf8(kDriverChannelsChangeText)
                                         : text;
        EXPECT_EQ(box.text, expectedText) << c.name;
        // The style sheet gave every button its id.
        QList<int> ids;
        // The last branch gives 7 to every caption not named before it, which in this table is
        // only "Open Logs Folder"; a new caption needs its own branch. For {"No", "Yes"} the list
        // becomes {3, 2}.
        for (const QString& caption : c.captions)
            ids << (caption == QLatin1String("Ok")       ? 4
                    : caption == QLatin1String("Cancel") ? -1
                    : caption == QLatin1String("Yes")    ? 2
                    : caption == QLatin1String("No")     ? 3
                                                         : 7);
        EXPECT_EQ(box.buttonIds, ids) << c.name;

        if (c.opensLogs)
        {
            ASSERT_EQ(opened.urls.size(), 1) << c.name;
            EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(GetLogsFolderPath())) << c.name;
        }
        else
        {
            EXPECT_TRUE(opened.urls.isEmpty()) << c.name;
        }
    }
}

TEST(MsgBoxShortcuts, LogsFolderIsTheUsersOwn)
{
    const QString logs = GetLogsFolderPath();
    ASSERT_FALSE(logs.isEmpty());
    EXPECT_TRUE(logs.endsWith(QStringLiteral("Tarno Audio/Logs"))) << logs.toStdString();
    // The test main points the user's folders below a temporary HOME.
    EXPECT_TRUE(logs.startsWith(QString::fromUtf8(qgetenv("HOME")))) << logs.toStdString();

    OpenedUrls opened;
    OpenLogsFolder();
    ASSERT_EQ(opened.urls.size(), 1);
    // Three slashes mean a file URL with no host and an absolute path.
    EXPECT_TRUE(opened.urls[0].toString().startsWith(QStringLiteral("file:///")));
    EXPECT_EQ(opened.urls[0].toLocalFile(), logs);
}

// The box is answered by a callback that ticks rows in its list first, so the test covers the way
// from the ticked rows back to the caller's scene entries.
TEST(MsgBoxShortcuts, SelectSnapshotsHandsBackTheCheckedScenes)
{
    std::vector<SceneListEntry> scenes(4);
    for (int i = 0; i < 4; ++i)
    {
        scenes[i].m_nSceneIndex = i;
        scenes[i].m_strName = QStringLiteral("S%1").arg(i);
    }
    const QString text = QStringLiteral("Select Scenes for updating state");
    {
        ZCScriptedDialogs dialogs;
        dialogs.AnswerMsgBoxWith([](ZCBaseCustomMsgBox& box) {
            // The cast is unchecked and relies on SelectSnapshots opening this class of box; the
            // class name is compared only after the callback has run.
            QListWidget* list = static_cast<ZCSnapshotSelectionMSGBox&>(box).GetListWidget();
            list->item(1)->setCheckState(Qt::Checked);
            list->item(3)->setCheckState(Qt::Checked);
            // The callback's return value stands for the pressed button, and 4 is the id of "Ok".
            return 4;
        });
        std::vector<SceneListEntry> selected;
        EXPECT_TRUE(SelectSnapshots(nullptr, text, scenes, selected));
        ASSERT_EQ(selected.size(), 2u);
        // Rows 1 and 3 were ticked, so the result holds S1 and then S3, in list order.
        EXPECT_EQ(selected[0].m_nSceneIndex, 1);
        EXPECT_EQ(selected[1].m_strName, QStringLiteral("S3"));
        const ZSShownMsgBox& box = dialogs.MsgBoxes().at(0);
        EXPECT_EQ(box.className, QStringLiteral("ZCSnapshotSelectionMSGBox"));
        EXPECT_EQ(box.iconType, 0);
        EXPECT_EQ(box.captions, L({"Ok", "Cancel"}));
        EXPECT_EQ(box.listEntries, (QStringList{"S0", "S1", "S2", "S3"}));
    }
    for (int answer : {-1, 0})
    {  // "Cancel" and Escape-less rejection
        ZCScriptedDialogs dialogs;
        dialogs.AnswerMsgBoxWith([answer](ZCBaseCustomMsgBox& box) {
            // A row is ticked before the refusal, so there is a selection that the shortcut must
            // not hand back.
            static_cast<ZCSnapshotSelectionMSGBox&>(box).GetListWidget()->item(0)->setCheckState(Qt::Checked);
            return answer;
        });
        std::vector<SceneListEntry> selected(1);
        EXPECT_FALSE(SelectSnapshots(nullptr, text, scenes, selected));
        EXPECT_EQ(selected.size(), 1u) << "left untouched";
    }
}

// The real boxes, answered by keys and clicks.
TEST(MsgBoxShortcuts, KeysOnTheRealBoxes)
{
    const QString text = QStringLiteral("Proceed?");
    const struct
    {
        const char* name;
        std::function<int()> call;
        int key;  // 0: click the caption instead
        const char* caption;
        int result;
    } kCases[] = {
        {"OkCancel Escape", [&] { return int(ShowOkCancelMessage(nullptr, text)); }, Qt::Key_Escape, "", 0},
        {"OkCancel Return", [&] { return int(ShowOkCancelMessage(nullptr, text)); }, Qt::Key_Return, "", 1},
        {"Driver Escape", [&] { return int(ConfirmDriverChannelsChange(nullptr, nullptr)); }, Qt::Key_Escape, "", 0},
        {"Driver Return", [&] { return int(ConfirmDriverChannelsChange(nullptr, nullptr)); }, Qt::Key_Return, "", 0},
        {"Driver click Yes", [&] { return int(ConfirmDriverChannelsChange(nullptr, nullptr)); }, 0, "Yes", 1},
        // A destructive step goes ahead only on "Yes": Escape is "No".
        {"Destructive Escape", [&] { return int(ConfirmDestructive(nullptr, text)); }, Qt::Key_Escape, "", 0},
        {"Destructive Return", [&] { return int(ConfirmDestructive(nullptr, text)); }, Qt::Key_Return, "", 1},
        {"Destructive click No", [&] { return int(ConfirmDestructive(nullptr, text)); }, 0, "No", 0},
        {"Destructive click Yes", [&] { return int(ConfirmDestructive(nullptr, text)); }, 0, "Yes", 1},
    };
    for (const auto& c : kCases)
    {
        // The key or click is arranged before the call, because the call returns only once its box
        // has been answered.
        ZCModalDriver driver;
        // Key 0 marks a row that clicks its caption; the Qt key codes used here are not zero.
        if (c.key)
            driver.PressKeyWhenShown(c.key);
        else
            driver.ClickWhenShown(QString::fromLatin1(c.caption));
        EXPECT_EQ(c.call(), c.result) << c.name;
        // Checked beside the result because several rows expect 0, which alone would not show that
        // a box was shown and answered.
        EXPECT_TRUE(driver.Done()) << c.name;
    }

    // A destructive question closed by the window, not by a button, is "No" too.
    {
        ZCModalDriver driver;
        driver.ActWhenShown([](QWidget& box) { box.close(); });
        EXPECT_FALSE(ConfirmDestructive(nullptr, text));
        EXPECT_TRUE(driver.Done());
    }

    // Escape and Return on the logs-folder box never open the folder.
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return)})
    {
        OpenedUrls opened;
        ZCModalDriver driver;
        driver.PressKeyWhenShown(key);
        ShowErrorWithLogsFolder(nullptr, text);
        EXPECT_TRUE(driver.Done());
        EXPECT_TRUE(opened.urls.isEmpty());
    }
}
