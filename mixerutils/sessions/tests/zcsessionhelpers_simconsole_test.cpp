// The session helpers against the simulated console loaded in this process: folders, the channel
// configuration of a session file, the recent-file list and the template commands.
#include "simconsoletestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstdlib>

#include <fstream>
#include <memory>

#include "zcsessionhelpers.h"
#include "zcsessionlinkedwnd.h"
#include "zemixerparamtype.h"

using namespace tqMixerAppUtils;

namespace {

class SessionHelpersSimConsole : public ZCSessionLinkedTest
{
protected:
    void SetUp() override
    {
        ZCSessionLinkedTest::SetUp();
        m_Root = m_Home + "/public/Tarno Audio/Quorvel";
    }
    std::string m_Root;
};

QStringList Paths(int count, const QString& prefix)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << prefix + QString::number(i);
    return list;
}

TEST_F(SessionHelpersSimConsole, FoldersComeFromTheEngineOrAreEmpty)
{
    EXPECT_EQ(GetSessionFolder(m_pWnd.get(), false), QString::fromStdString(m_Root + "/Sessions/"));
    EXPECT_EQ(GetSessionTemplateFolder(m_pWnd.get()), QString::fromStdString(m_Root + "/Templates/"));
    EXPECT_TRUE(
        IsEmptySessionTemplatePath(m_pWnd.get(), QString::fromStdString(m_Root + "/Templates/Empty Session.qrv")));
    EXPECT_FALSE(
        IsEmptySessionTemplatePath(m_pWnd.get(), QString::fromStdString(m_Root + "/Templates/empty session.qrv")));
    m_pApi->FailGet(tqMixerNS::eMixerParamType_SessionFolder, -7);
    EXPECT_EQ(GetSessionFolder(m_pWnd.get(), false), QString());  // empty, not "/"
}

TEST_F(SessionHelpersSimConsole, ConfigurationOfASessionFileAgainstTheCurrentOne)
{
    const std::string wide = m_Root + "/Sessions/Wide.qrv";
    std::ofstream(wide) << "qrv: 2\nproduct: KQ4\nconfig: {inputs: 64}\n";
    bool matches = true;
    int sessionInputs = 0, currentInputs = 0;
    ASSERT_EQ(CheckConfigMismatch(m_pWnd.get(), QString::fromStdString(wide), matches, sessionInputs, currentInputs),
              0);
    EXPECT_FALSE(matches);
    EXPECT_EQ(sessionInputs, 64);
    EXPECT_EQ(currentInputs, 32);

    const std::string same = m_Root + "/Sessions/Same.qrv";
    std::ofstream(same) << "qrv: 2\nproduct: KQ4\nconfig: {inputs: 32}\n";
    ASSERT_EQ(CheckConfigMismatch(m_pWnd.get(), QString::fromStdString(same), matches, sessionInputs, currentInputs),
              0);
    EXPECT_TRUE(matches);

    // A damaged file is the engine's error, and never a match.
    const std::string damaged = m_Root + "/Sessions/Damaged.qrv";
    std::ofstream(damaged) << "qrv: [\n";
    EXPECT_NE(CheckConfigMismatch(m_pWnd.get(), QString::fromStdString(damaged), matches, sessionInputs, currentInputs),
              0);
    EXPECT_FALSE(matches);
}

TEST_F(SessionHelpersSimConsole, RecentFileListRules)
{
    ASSERT_EQ(SendPathCommand(m_pWnd.get(), eCmdSaveSessionAs, QString::fromStdString(m_Root + "/Sessions/Gala")), 0);
    const QString gala = QString::fromStdString(m_Root + "/Sessions/Gala.qrv");

    // Thirty other paths: the current session joins them as a 31st, first.
    {
        QStringList thirty = Paths(30, "/x/");
        ClearRecentFileList();
        for (auto it = thirty.rbegin(); it != thirty.rend(); ++it)
            AddToRecentFileList(*it);
        AddCurrentSessionToRecentFiles(m_pWnd.get(), QString());
        const QStringList list = GetRecentFileList();
        ASSERT_EQ(list.size(), 31);
        EXPECT_EQ(list.first(), gala);
        EXPECT_EQ(list.last(), "/x/29");
    }
    // The 31st path through the list's own insertion pushes the oldest out; a second insertion
    // moves an entry to the front without a duplicate.
    ClearRecentFileList();
    for (const QString& p : Paths(31, "/y/"))
        AddToRecentFileList(p);
    QStringList list = GetRecentFileList();
    ASSERT_EQ(list.size(), 30);
    EXPECT_EQ(list.first(), "/y/30");
    EXPECT_FALSE(list.contains("/y/0"));
    AddToRecentFileList("/y/10");
    list = GetRecentFileList();
    EXPECT_EQ(list.size(), 30);
    EXPECT_EQ(list.first(), "/y/10");
    EXPECT_EQ(list.count("/y/10"), 1);
    RemoveFromRecentFileList("/y/10");
    EXPECT_FALSE(GetRecentFileList().contains("/y/10"));
}

// The settings are read once per process and kept: each case runs in a process of its own (a
// death-test child), with a settings file made before the program's first read of it.
class SettingsFileBounds : public ::testing::Test
{
protected:
    void SetUp() override { ::testing::GTEST_FLAG(death_test_style) = "threadsafe"; }
    // In the child: a fresh configuration folder below a temporary home; its settings folder.
    static QString FreshConfigFolder()
    {
        char pattern[] = "/tmp/kq4-settings-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::exit(90);
        setenv("HOME", pattern, 1);
        setenv("XDG_CONFIG_HOME", (std::string(pattern) + "/config").c_str(), 1);
        const QString folder = QString::fromUtf8(pattern) + "/config/Tarno Audio";
        if (!QDir().mkpath(folder))
            std::exit(91);
        return folder;
    }
};

TEST_F(SettingsFileBounds, AStoredRecentListOfTenThousandEntriesIsReadAtItsLength)
{
    EXPECT_EXIT(
        {
            FreshConfigFolder();
            // Short paths, so that the file stays within the settings file's bound.
            {
                QSettings writer(QStringLiteral("Tarno Audio"), QStringLiteral("KQ4"));
                writer.setValue(QStringLiteral("recentFileList"), Paths(10000, "/"));
            }
            const QStringList list = GetRecentFileList();
            std::exit(list.size() == kMaxRecentFiles + 1 && list.first() == "/0" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SettingsFileBounds, AnOversizedSettingsFileIsKeptAsideUnreadAndTheSettingsStartEmpty)
{
    EXPECT_EXIT(
        {
            const QString folder = FreshConfigFolder();
            {
                std::ofstream file((folder + "/KQ4.conf").toStdString());
                file << "[General]\nrecentFileList=/a/1, /a/2\npadding=" << std::string(2 * 1024 * 1024, 'x') << "\n";
            }
            const QStringList list = GetRecentFileList();
            const QStringList kept = QDir(folder).entryList({QStringLiteral("KQ4 (damaged *).conf")}, QDir::Files);
            // Exit codes say which expectation failed.
            std::exit(!list.isEmpty()                                      ? 1
                      : kept.size() != 1                                   ? 2
                      : QFileInfo(folder + "/" + kept[0]).size() < 2000000 ? 3
                                                                           : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A recent list stored as a serialised object whose declared count is damaged: the settings would
// allocate what it declares at the first read of every start.
const char kSerialisedRecentList[] =
    "[General]\nrecentFileList=@Variant(\\0\\0\\0\\v\\\\00\\0\\x1\\0\\0\\0\\x4\\0/\\0x)\n";

TEST_F(SettingsFileBounds, ASettingsFileWithASerialisedObjectIsKeptAsideUnread)
{
    EXPECT_EXIT(
        {
            const QString folder = FreshConfigFolder();
            {
                std::ofstream file((folder + "/KQ4.conf").toStdString());
                file << kSerialisedRecentList;
            }
            const QStringList list = GetRecentFileList();
            const QStringList kept = QDir(folder).entryList({QStringLiteral("KQ4 (damaged *).conf")}, QDir::Files);
            std::exit(!list.isEmpty() ? 1 : kept.size() != 1 ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// What the program writes passes, and so does what the settings write for it; anything that the
// settings would read as an object does not, however it is spelled.
TEST(SettingsFileText, OnlyTextsAndListsOfTextsPass)
{
    const struct
    {
        const char* text;
        bool passes;
    } cases[] = {
        {"[General]\nrecentFileList=/home/a/Gala.qrv, /home/a/Show.qrv\n", true},
        {"[General]\nrecentFileList=@Invalid()\n", true},                        // an empty list
        {"[General]\nrecentFileList=@@x, /b\n", true},                           // a text starting with "@"
        {"[General]\nrecentFileList=/h\\xfc/x\n", true},                         // an escape inside a text
        {"[General]\nwindowPositions=\"{main: {x: 0, y: 0}}, \\\\n\"\n", true},  // a comma inside quotes
        {kSerialisedRecentList, false},
        {"[General]\nrecentFileList=/a, @Variant(\\0)\n", false},  // as a list entry
        {"[General]\nstamp=@DateTime(\\0)\n", false},
        {"[General]\nrecentFileList=\\x40Variant(\\0)\n", false},  // "@" as an escape
        {"[General]\nrecentFileList=\"\"@Variant(\\0)\n", false},  // behind empty quotes
        {"[General]\nrecentFileList=\\\n@Variant(\\0)\n", false},  // on a continued line
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldsOnlyTextValues(QByteArray(c.text)), c.passes) << c.text;
}

TEST_F(SessionHelpersSimConsole, SaveAsAnswersTheSavedPathAndTemplatesStartUntitledSessions)
{
    QString saved;
    ASSERT_EQ(
        SendPathCommand(m_pWnd.get(), eCmdSaveSessionAs, QString::fromStdString(m_Root + "/Sessions/Gala"), &saved), 0);
    EXPECT_EQ(saved, QString::fromStdString(m_Root + "/Sessions/Gala.qrv"));
    QString path;
    bool ownFile = false;
    ASSERT_EQ(ReadCurrentSession(m_pWnd.get(), path, ownFile), 0);
    EXPECT_EQ(path, saved);
    EXPECT_TRUE(ownFile);
    EXPECT_EQ(SendSaveSessionCommand(m_pWnd.get()), 0);

    tqMixerNS::ZCSessionUtils utils(m_pWnd.get());
    ASSERT_EQ(utils.CreateSessionFromTemplate(ZCFixedString<31>("KQ4"), false, false), 0);
    ASSERT_EQ(ReadCurrentSession(m_pWnd.get(), path, ownFile), 0);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(ownFile);
    EXPECT_EQ(SendSaveSessionCommand(m_pWnd.get()), -1017);  // untitled: the program asks for a file

    ASSERT_EQ(ApplySessionTemplateFile(m_pWnd.get(), saved), 0);
    ASSERT_EQ(ReadCurrentSession(m_pWnd.get(), path, ownFile), 0);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(IsDAWUsingDriver(m_pWnd.get()));

    std::remove((m_Root + "/Templates/Empty Session.qrv").c_str());
    EXPECT_EQ(utils.CreateSessionFromTemplate(ZCFixedString<31>("KQ4"), false, false), -1013);
}

TEST_F(SessionHelpersSimConsole, FileInfoTextOfABlankPathIsEmpty)
{
    EXPECT_EQ(GetSessionFileInfoText("  "), QString());
    const std::string file = m_Root + "/Sessions/Info.qrv";
    std::ofstream(file) << "12345";
    const QString text = GetSessionFileInfoText(QString::fromStdString(file));
    EXPECT_TRUE(text.startsWith("Info\nModified: "));
    EXPECT_TRUE(text.endsWith("\nFile Size: 5"));
}

}  // namespace
