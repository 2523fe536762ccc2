// The session helpers against the simulated console loaded in this process: folders, the channel
// configuration of a session file, the recent-file list and the template commands.
#include "simconsoletestsupport.h"

#include <QCoreApplication>

#include <fstream>
#include <memory>

#include "zcsessionlinkedwnd.h"
#include "zcsessionhelpers.h"
#include "zemixerparamtype.h"

using namespace tqMixerAppUtils;

namespace {

class SessionHelpersSimConsole : public ZCSimConsoleRunningTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleRunningTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pWnd = std::make_unique<ZCSessionLinkedWnd>(m_pRx);
        m_Root = m_Home + "/public/Tarno Audio/Quorvel";
        ClearRecentFileList();
    }
    std::unique_ptr<ZCSessionLinkedWnd> m_pWnd;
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
    EXPECT_TRUE(IsEmptySessionTemplatePath(m_pWnd.get(),
                                           QString::fromStdString(m_Root + "/Templates/Empty Session.qrv")));
    EXPECT_FALSE(IsEmptySessionTemplatePath(m_pWnd.get(),
                                            QString::fromStdString(m_Root + "/Templates/empty session.qrv")));
    m_pApi->FailGet(tqMixerNS::eMixerParamType_SessionFolder, -7);
    EXPECT_EQ(GetSessionFolder(m_pWnd.get(), false), QString());  // empty, not "/"
}

TEST_F(SessionHelpersSimConsole, ConfigurationOfASessionFileAgainstTheCurrentOne)
{
    const std::string wide = m_Root + "/Sessions/Wide.qrv";
    std::ofstream(wide) << "qrv: 2\nproduct: KQ4\nconfig: {inputs: 64}\n";
    bool matches = true;
    int sessionInputs = 0, currentInputs = 0;
    ASSERT_EQ(CheckConfigMismatch(m_pWnd.get(), QString::fromStdString(wide), matches, sessionInputs, currentInputs), 0);
    EXPECT_FALSE(matches);
    EXPECT_EQ(sessionInputs, 64);
    EXPECT_EQ(currentInputs, 32);

    const std::string same = m_Root + "/Sessions/Same.qrv";
    std::ofstream(same) << "qrv: 2\nproduct: KQ4\nconfig: {inputs: 32}\n";
    ASSERT_EQ(CheckConfigMismatch(m_pWnd.get(), QString::fromStdString(same), matches, sessionInputs, currentInputs), 0);
    EXPECT_TRUE(matches);

    // A damaged file is the engine's error, and never a match.
    const std::string damaged = m_Root + "/Sessions/Damaged.qrv";
    std::ofstream(damaged) << "qrv: [\n";
    EXPECT_NE(CheckConfigMismatch(m_pWnd.get(), QString::fromStdString(damaged), matches, sessionInputs, currentInputs), 0);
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

TEST_F(SessionHelpersSimConsole, SaveAsAnswersTheSavedPathAndTemplatesStartUntitledSessions)
{
    QString saved;
    ASSERT_EQ(SendPathCommand(m_pWnd.get(), eCmdSaveSessionAs, QString::fromStdString(m_Root + "/Sessions/Gala"), &saved), 0);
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
