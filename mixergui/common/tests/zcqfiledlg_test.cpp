// The save-file dialog road: the answer comes back unchanged, cancelling gives an empty path.
#include "zcqfiledlg.h"
#include "zcscripteddialogs.h"

#include <gtest/gtest.h>

// Two scripted answers are queued, two save requests take them in order, and the checks then cover
// the returned paths, the filter written back through the pointer and the arguments recorded for
// each request.
TEST(ZCQFileDlg, ReturnsTheChosenPathOrEmptyWhenCancelled)
{
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(QStringLiteral("/tmp/shows/Friday.qrv"), QStringLiteral("Mixer Sessions (*.qrv)"));
    // The null path plays the user cancelling, so it carries no filter.
    dialogs.AnswerFileDlg(QString());

    QString filter = QStringLiteral("unchanged");
    EXPECT_EQ(ZCQFileDlg::GetSaveFileName(nullptr, QStringLiteral("Save Session As"), QStringLiteral("/tmp/shows"),
                                          QStringLiteral("Mixer Sessions (*.qrv)"), &filter,
                                          QFileDialog::DontConfirmOverwrite),
              QStringLiteral("/tmp/shows/Friday.qrv"));
    EXPECT_EQ(filter, QStringLiteral("Mixer Sessions (*.qrv)"));

    // Set again because the first call left the scripted filter here; a cancelled call must leave
    // this marker alone.
    filter = QStringLiteral("unchanged");
    EXPECT_TRUE(
        ZCQFileDlg::GetSaveFileName(nullptr, QStringLiteral("Save Template"), QString(), QString(), &filter).isEmpty());
    EXPECT_EQ(filter, QStringLiteral("unchanged"));

    // Fatal on a mismatch, since the lines below index entries 0 and 1.
    ASSERT_EQ(dialogs.FileDlgs().size(), 2u);
    EXPECT_EQ(dialogs.FileDlgs()[0].caption, QStringLiteral("Save Session As"));
    EXPECT_EQ(dialogs.FileDlgs()[0].directory, QStringLiteral("/tmp/shows"));
    EXPECT_EQ(dialogs.FileDlgs()[0].options, QFileDialog::Options(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialogs.FileDlgs()[1].caption, QStringLiteral("Save Template"));
}
