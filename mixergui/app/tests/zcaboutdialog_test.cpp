// The about dialog: the versions the engine reports and a failed read, the document buttons and
// what they hand to the desktop's handler (a recorder script stands in for it), a missing
// document, and hidden buttons for documents the product does not have.
// Sets TARNO_DESKTOP_OPENER while a test runs (process-wide) and puts it back.
#include "zcaboutdialog.h"

#include "commonutils_system.h"
#include "zccustommsgbox.h"
#include "zcdialoghooks.h"
#include "zcfakemainwnd.h"
#include "zsmixerparambasic.h"

#include "zlogcapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the mixer's main window: the dialog reads its versions through GetMixerParam, so a
// test sets what that read returns and counts how often it was asked.
class VersionsMainWnd : public ZCFakeMainWnd
{
public:
    // 0 fills in the versions; any other value is returned with the parameter left untouched. Set
    // it before the dialog is built, because the constructor already reads.
    int result = 0;
    int reads = 0;
    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override
    {
        ++reads;
        // This check must come before the downcast below: static_cast does not verify the type, so
        // another parameter would be written as if it were a versions parameter.
        if (param->m_Type != 7026)
            return -1;
        if (result == 0)
        {
            auto* v = static_cast<tqMixerNS::ZSMixerParamVersions*>(param);
            v->m_AppVersion = "12.3.0.112";
            v->m_DriverVersion = "4.1.7";
            v->m_ThirdVersion = "third";
        }
        return result;
    }
};

// Has no leading colon: the style sheets checked below hold ":/Resources/...", so the colon of the
// Qt resource path is added by the dialog.
const QString kImages = QStringLiteral("/Resources/Images/AboutDialog_KQ");
const QString kUserGuide = QStringLiteral("Quorvel KQ4 User Guide.pdf");
const QString kManual = QStringLiteral("Quorvel KQ4 Quick Start Guide.pdf");

class AboutDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Kept apart from the value because qgetenv returns an empty array both for an unset
        // variable and for an empty one, and TearDown has to tell the two apart.
        m_hadOpener = qEnvironmentVariableIsSet("TARNO_DESKTOP_OPENER");
        m_oldOpener = qgetenv("TARNO_DESKTOP_OPENER");
        // The dialog finds its documents below the program's folder, as the installed program does.
        m_documents =
            QDir(QCoreApplication::applicationDirPath()).relativeFilePath(m_dir.filePath(QStringLiteral("Documents")));
        // The folder exists but stays empty; a test that needs a document puts it there itself.
        QDir().mkpath(m_dir.filePath(QStringLiteral("Documents")));
        m_recorder = m_dir.filePath(QStringLiteral("opener"));
        QFile script(m_recorder);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Writes each argument on a line of its own. The record is written under another name and
        // then renamed within the same folder, so TakeRecord, which waits for "opener.args" to
        // exist, cannot read a half-written one.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.args\"\n");
        // Closing writes out what QFile still buffers, so the script is complete before a click
        // can start it.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TARNO_DESKTOP_OPENER", m_recorder.toUtf8());
    }
    void TearDown() override
    {
        // The answerer set in a test captures that test's locals by reference; they are gone once
        // the body has ended, so it must not stay installed for a later box.
        ZCDialogHooks::SetMsgBoxAnswerer(nullptr);
        if (m_hadOpener)
            qputenv("TARNO_DESKTOP_OPENER", m_oldOpener);
        else
            qunsetenv("TARNO_DESKTOP_OPENER");
    }

    // The ASSERT here ends only this helper: the test is marked as failed but its body runs on.
    void PutDocument(const QString& name)
    {
        QFile f(m_dir.filePath(QStringLiteral("Documents/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }

    // What the handler was started with; empty when it was not started within the bound.
    QString TakeRecord()
    {
        const QString record = m_recorder + QStringLiteral(".args");
        QElapsedTimer waited;
        waited.start();
        // The handler is a process of its own, so its record appears some time after the click.
        // qWait keeps the events running meanwhile, and after 10 seconds the open below fails and
        // gives the empty string.
        while (!QFile::exists(record) && waited.elapsed() < 10000)
            QTest::qWait(10);
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QString text = QString::fromUtf8(f.readAll());
        f.close();
        // Removed so that the next call waits for a new record; otherwise the second click of a
        // test would be judged by the record of the first.
        QFile::remove(record);
        return text;
    }

    // GoogleTest builds a new fixture for each test, so each starts with its own folder, without
    // documents or an old record.
    QTemporaryDir m_dir;
    QString m_documents;
    QString m_recorder;
    bool m_hadOpener = false;
    QByteArray m_oldOpener;
    // The dialogs get a pointer to this window. As a fixture member it outlives them, since they
    // are locals of the test bodies.
    VersionsMainWnd m_wnd;
};

}  // namespace

TEST_F(AboutDialogTest, ShowsTheDriverAndEngineVersionsTheEngineReports)
{
    ZCAboutDialog dialog(nullptr, &m_wnd, kImages, QStringLiteral("QUORVEL KQ4 Version"), m_documents, kUserGuide,
                         kManual);
    // The constructor alone makes the one read; the dialog is never shown in this test.
    EXPECT_EQ(m_wnd.reads, 1);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("DriverVersion"))->text(), QStringLiteral("4.1.7"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("MixerVersion"))->text(), QStringLiteral("12.3.0.112"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblMixerVersion"))->text(),
              QStringLiteral("QUORVEL KQ4 Version"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblDriverVersion"))->text(), QStringLiteral("Driver Version"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("AboutDialog"));
    EXPECT_EQ(dialog.size(), QSize(600, 480));
    EXPECT_EQ(dialog.maximumSize(), QSize(600, 480));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(
        dialog.styleSheet().contains(QStringLiteral("url(:/Resources/Images/AboutDialog_KQ/bg_about_box.png)")));
    auto* guide = dialog.findChild<QPushButton*>(QStringLiteral("btnUserGuide"));
    auto* manual = dialog.findChild<QPushButton*>(QStringLiteral("btnMixerManual"));
    EXPECT_TRUE(guide->styleSheet().contains(QStringLiteral(":/Resources/Images/AboutDialog_KQ/user_on.png")));
    EXPECT_TRUE(manual->styleSheet().contains(QStringLiteral(":/Resources/Images/AboutDialog_KQ/quick_off.png")));
    // isHidden rather than isVisible: a child of a dialog that was not shown is never visible,
    // while isHidden tells whether the button itself was hidden.
    EXPECT_FALSE(guide->isHidden());
    EXPECT_FALSE(manual->isHidden());
}

TEST_F(AboutDialogTest, AFailedVersionReadLeavesTheLabelsEmptyAndLogsOnce)
{
    m_wnd.result = -7;
    // The capture has to start before the dialog is built, as the failed read is logged during
    // construction.
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    ZCAboutDialog dialog(nullptr, &m_wnd, kImages, QStringLiteral("QUORVEL KQ4 Version"), m_documents, kUserGuide,
                         kManual);
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("DriverVersion"))->text().isEmpty());
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("MixerVersion"))->text().isEmpty());
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].m_Text, "Unable to get versions for driver and application.");
    EXPECT_EQ(records[0].m_Level, 5);
    EXPECT_EQ(records[0].m_Domain, "MIXER");
    EXPECT_EQ(records[0].m_Category, "general");

    // A later successful read fills them.
    m_wnd.result = 0;
    // The same dialog reads again, so a failure in the constructor is not final.
    dialog.UpdateVersions();
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("MixerVersion"))->text(), QStringLiteral("12.3.0.112"));
}

TEST_F(AboutDialogTest, EachButtonOpensItsDocumentWithTheDesktopHandler)
{
    PutDocument(kUserGuide);
    PutDocument(kManual);
    ZCAboutDialog dialog(nullptr, &m_wnd, kImages, QStringLiteral("QUORVEL KQ4 Version"), m_documents, kUserGuide,
                         kManual);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);

    const struct
    {
        const char* button;
        QString file;
    } kCases[] = {{"btnMixerManual", kManual}, {"btnUserGuide", kUserGuide}};
    for (const auto& c : kCases)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
        const QString record = TakeRecord();
        // An empty record, which means the handler did not start in time, fails here too. The loop
        // stops at the first failure instead of parsing nothing.
        ASSERT_TRUE(record.endsWith(QLatin1Char('\n'))) << c.button << " " << record.toStdString();
        const QStringList args = record.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(args.size(), 1) << record.toStdString();  // one argument: the URL, no shell between
        const QUrl url(args[0]);
        EXPECT_EQ(url.scheme(), QStringLiteral("file"));
        // Canonical paths are compared because the dialog was given a relative folder. A file that
        // does not exist has an empty canonical path, so both documents must have been put there
        // for this to tell anything.
        EXPECT_EQ(QFileInfo(url.toLocalFile()).canonicalFilePath(),
                  QFileInfo(m_dir.filePath(QStringLiteral("Documents/") + c.file)).canonicalFilePath())
            << args[0].toStdString();
        EXPECT_EQ(url, tqMixerAppUtils::MakeLocalDocumentUrl(m_documents, c.file));
    }
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(AboutDialogTest, AMissingDocumentIsLoggedByNameToldToTheUserAndNothingOpens)
{
    ZCAboutDialog dialog(nullptr, &m_wnd, kImages, QStringLiteral("QUORVEL KQ4 Version"), m_documents, kUserGuide,
                         kManual);
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    // The user is told, in a box over the dialog, which document is missing and where it was looked for.
    QStringList told;
    // Answers the box in the user's place and notes it as one string, such as "text|Ok|over the
    // dialog", so that text, buttons and parent are compared together.
    ZCDialogHooks::SetMsgBoxAnswerer([&](ZCBaseCustomMsgBox& box) {
        told << box.GetText() + QLatin1Char('|') + box.GetCaptions().join(QLatin1Char(',')) + QLatin1Char('|') +
                    (box.parentWidget() == &dialog ? QStringLiteral("over the dialog") : QStringLiteral("elsewhere"));
        return 0;
    });
    // The message names the absolute folder without ".." parts, although the dialog was given a
    // path relative to the program.
    const QString folder = QDir::cleanPath(m_dir.filePath(QStringLiteral("Documents")));
    dialog.on_btnMixerManual_clicked();
    dialog.on_btnUserGuide_clicked();
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_Text, "Could not open the manual file:" + kManual.toStdString());
    EXPECT_EQ(records[1].m_Text, "Could not open the user guide file:" + kUserGuide.toStdString());
    EXPECT_EQ(records[0].m_Level, 5);
    EXPECT_FALSE(QFile::exists(m_recorder + QStringLiteral(".args")));
    const QString missing =
        QStringLiteral("%1: The document \"%2\" is not installed: it is not in %3.|Ok|over the dialog");
    EXPECT_EQ(told, QStringList({missing.arg(QStringLiteral("Quick Start Guide"), kManual, folder),
                                 missing.arg(QStringLiteral("User Guide"), kUserGuide, folder)}));

    // A handler that cannot be started is logged and told the same way.
    told.clear();
    // The document must exist now, or the dialog would report it as missing and not get as far as
    // starting the handler.
    PutDocument(kManual);
    // Changed while the dialog is alive: the opener is looked up when a document is opened, not
    // when the dialog is built.
    qputenv("TARNO_DESKTOP_OPENER", m_dir.filePath(QStringLiteral("no-such-opener")).toUtf8());
    dialog.on_btnMixerManual_clicked();
    // The log was not cleared as the notes were, so the new record is the third, after the two for
    // the missing documents.
    ASSERT_EQ(log.Records().size(), 3u);
    EXPECT_EQ(log.Records()[2].m_Text, "Could not open the manual file:" + kManual.toStdString());
    EXPECT_EQ(told,
              QStringList(
                  QStringLiteral("Quick Start Guide: No program to open \"%1/%2\" could be started.|Ok|over the dialog")
                      .arg(folder, kManual)));
}

TEST_F(AboutDialogTest, ADocumentWithoutAFileNameHasNoButton)
{
    const struct
    {
        QString guide;
        QString manual;
        bool guideShown;
        bool manualShown;
    } kCases[] = {
        {kUserGuide, QString(), true, false},
        {QString(), kManual, false, true},
        {QString(), QString(), false, false},
    };
    for (const auto& c : kCases)
    {
        // The file names go in through the constructor, so each case needs a dialog of its own.
        ZCAboutDialog dialog(nullptr, &m_wnd, kImages, QStringLiteral("V"), m_documents, c.guide, c.manual);
        auto* guide = dialog.findChild<QPushButton*>(QStringLiteral("btnUserGuide"));
        auto* manual = dialog.findChild<QPushButton*>(QStringLiteral("btnMixerManual"));
        // Both buttons are found in each case: one without a document is hidden and disabled, not
        // left out.
        EXPECT_EQ(!guide->isHidden(), c.guideShown);
        EXPECT_EQ(guide->isEnabled(), c.guideShown);
        EXPECT_EQ(!manual->isHidden(), c.manualShown);
        EXPECT_EQ(manual->isEnabled(), c.manualShown);
    }
}
