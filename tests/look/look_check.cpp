// The look check over the whole program: the main window built by the product's GUI builder
// against the simulated console with its default fixture, in this process, offscreen; every page
// of every tab and selector, then the dialogs and popup menus the program makes, each rendered with
// the program's own style sheets and measured (zclookcheck.h). Prints each fault as
// "page | widget | what | value" and fails on any.
//   look_check [--sheet=<file.png>]
// With --sheet it also writes a contact sheet of every view it looked at, and each view's image in
// full beside it (folder <file>_views), for a person to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "lookviews.h"
#include "mainwndsimtest.h"
#include "zce2edriver.h"
#include "zclookcheck.h"
#include "zcmixerapp.h"
#include "zcrecoveryhandler.h"
#include "zcsysteminventorytab.h"

namespace {

QString g_Sheet;

struct ZSPageStep
{
    QString m_Caption;  // the button to click
    QString m_Parent;   // the button's selector column, empty for the top bar
    QString m_Page;     // what must show afterwards
    QString m_Name;     // the view's name in faults and on the sheet
};

// A grid of the views' images scaled down, each captioned with its name; each row as tall as its
// tallest image.
void WriteSheet(const std::vector<std::pair<QString, QImage>>& views, const QString& file)
{
    constexpr int kCell = 480;
    constexpr int kCaption = 22;
    constexpr int kColumns = 4;
    constexpr int kGap = 16;
    std::vector<QImage> small;
    for (const auto& view : views)
        small.push_back(view.second.width() > kCell ? view.second.scaledToWidth(kCell, Qt::SmoothTransformation)
                                                    : view.second);
    std::vector<int> rowTop(1, kGap);
    for (size_t row = 0; row * kColumns < small.size(); ++row)
    {
        int tallest = 0;
        for (size_t i = row * kColumns; i < std::min(small.size(), (row + 1) * kColumns); ++i)
            tallest = std::max(tallest, small[i].height());
        rowTop.push_back(rowTop.back() + kCaption + tallest + kGap);
    }
    QImage sheet(kColumns * (kCell + kGap) + kGap, rowTop.back(), QImage::Format_RGB32);
    sheet.fill(QColor(0x1b, 0x1d, 0x1f));
    QPainter painter(&sheet);
    painter.setPen(QColor(0xe8, 0xe8, 0xe8));
    QFont font(look::ExpectedFamily());
    font.setPixelSize(13);
    painter.setFont(font);
    const QString folder = file + QStringLiteral("_views");
    QDir().mkpath(folder);
    for (size_t i = 0; i < views.size(); ++i)
    {
        const int x = kGap + int(i % kColumns) * (kCell + kGap);
        const int y = rowTop[i / kColumns];
        painter.drawText(QRect(x, y, kCell, kCaption), Qt::AlignLeft | Qt::AlignVCenter, views[i].first);
        painter.drawImage(x, y + kCaption, small[i]);
        views[i].second.save(folder + QLatin1Char('/') +
                             QString(views[i].first).replace(QLatin1Char('/'), QLatin1Char('_')) +
                             QStringLiteral(".png"));
    }
    painter.end();
    if (sheet.save(file))
        std::printf("contact sheet: %s\n", qPrintable(file));
    else
        std::printf("could not write the contact sheet %s\n", qPrintable(file));
}

// Every view looked at in this run, for the contact sheet.
std::vector<std::pair<QString, QImage>> g_Views;

class LookCheck : public ZCMainWndSimTest
{
protected:
    // Checks one top-level widget as it shows now and keeps its image for the sheet.
    void Look(QWidget* window, const QString& name)
    {
        m_Check.Check(window, name);
        ++m_Looked;
        if (!g_Sheet.isEmpty())
            g_Views.emplace_back(name, m_Check.LastImage());
    }
    // Prints the faults, one a line, and fails on any.
    void Report()
    {
        std::printf("%s", qPrintable(m_Check.Report()));
        std::printf("%zu views looked at, %zu faults\n", m_Looked, m_Check.Faults().size());
        EXPECT_TRUE(m_Check.Faults().empty()) << m_Check.Faults().size() << " look faults (listed above)";
    }

    look::ZCLookCheck m_Check;
    size_t m_Looked = 0;
};

TEST_F(LookCheck, EveryPageIsReadableAndWhole)
{
    const QString top;
    const QString setup = QStringLiteral("ViewSelectorPanel_KQ4");
    const QString show = QStringLiteral("ShowTabViewSelectorFrame");
    const std::vector<ZSPageStep> steps = {
        {QStringLiteral("CHANNEL"), top, QStringLiteral("CHANNEL"), QStringLiteral("CHANNEL")},
        {QStringLiteral("MIXER1"), top, QStringLiteral("MIXER1"), QStringLiteral("MIXER1")},
        {QStringLiteral("MIXER2"), top, QStringLiteral("MIXER2"), QStringLiteral("MIXER2")},
        {QStringLiteral("SHOW"), top, QStringLiteral("SCENES"), QStringLiteral("SHOW scenes")},
        {QStringLiteral("RECALL SAFE"), show, QStringLiteral("RECALL SAFE"), QStringLiteral("SHOW recall safe")},
        {QStringLiteral("SESSIONS"), show, QStringLiteral("SESSIONS"), QStringLiteral("SHOW sessions")},
        {QStringLiteral("PATCH"), top, QStringLiteral("PatchTabFrame"), QStringLiteral("PATCH")},
        {QStringLiteral("SETUP"), top, QStringLiteral("SYSTEM INVENTORY"), QStringLiteral("SETUP inventory")},
        {QStringLiteral("MIXER SETTINGS"), setup, QStringLiteral("MIXER SETTINGS"),
         QStringLiteral("SETUP mixer settings")},
        {QStringLiteral("U/I SETTINGS"), setup, QStringLiteral("U/I SETTINGS"), QStringLiteral("SETUP U/I settings")},
    };
    for (const ZSPageStep& step : steps)
    {
        QAbstractButton* button = e2e::FindButton(m_pWnd, step.m_Caption, step.m_Parent);
        ASSERT_NE(button, nullptr) << qPrintable(step.m_Caption) << " is not there to click";
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::PageShown(m_pWnd, step.m_Page); }, 10000))
            << qPrintable(step.m_Page) << " did not show";
        Settle();
        // The inventory shows its servers' read-outs (temperature, processor meters) from its
        // first link poll on, as a user sees it a second after opening it: looked at after that
        // poll, every run alike.
        if (step.m_Page == QLatin1String("SYSTEM INVENTORY"))
        {
            auto* inventory = m_pWnd->findChild<ZCSystemInventoryTab*>();
            ASSERT_NE(inventory, nullptr);
            QSignalSpy polled(inventory->LinkTimer(), &QTimer::timeout);
            ASSERT_TRUE(polled.wait(10000)) << "the inventory's link poll did not come";
            Settle();
        }
        Look(m_pWnd, step.m_Name);
    }
    Report();
}

// The dialogs and popup menus, each made as the program makes it.
TEST_F(LookCheck, EveryDialogAndMenuIsReadableAndWhole)
{
    for (const look::ZSLookView& view : look::ProgramViews(*m_pWnd))
    {
        bool seen = false;
        view.m_Show([&](QWidget* window) {
            seen = true;
            Settle();
            Look(window, view.m_Name);
        });
        EXPECT_TRUE(seen) << qPrintable(view.m_Name) << " did not show";
        Settle();
    }
    Report();
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--sheet=")))
            g_Sheet = QFileInfo(arg.mid(8)).absoluteFilePath();
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char pattern[] = "/tmp/kq4-look-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (!root)
        return 2;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                             "PUBLIC", "TARNO_COMMON_APPDATA", "TMPDIR"})
    {
        const std::string dir = std::string(root) + "/" + name;
        mkdir(dir.c_str(), 0700);
        setenv(name, dir.c_str(), 1);
    }
    setenv("HOME", root, 1);
    // No watchdog is started for the check.
    ZCRecoveryHandler::SetWatchdogLauncher(
        [](const std::string&, const std::vector<std::string>&, const std::string&) {});
    int appArgc = 1;
    // The application object sets the program's font as it does for the program.
    ZCMixerApp app(appArgc, argv, "KQ4");
    gpMixerApp = &app;
    const int result = RUN_ALL_TESTS();
    if (!g_Sheet.isEmpty())
        WriteSheet(g_Views, g_Sheet);
    gpMixerApp = nullptr;
    app.UnInitialize();
    QDir(QString::fromLocal8Bit(root)).removeRecursively();
    return result;
}
