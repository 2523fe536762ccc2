// Writes a PNG of the main window for each tab: the window is built by the GUI builder, a
// recording engine thread answers each view change, and each tab button is clicked in turn.
// Run it under Xvfb to see the real window system's rendering: mainwnd_screenshots <folder>.
#include "recordingmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcscaffoldpages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    ZCMixerGUIBuilder_KQ4 builder;
    auto* wnd = new RecordingMainWnd();
    builder.BuildMainWindow(wnd);
    wnd->SetEngineReady(true);
    wnd->move(0, 0);
    wnd->show();
    if (!QTest::qWaitForWindowExposed(wnd))
        return 1;
    wnd->CompleteInitialization("KQ4", 2, &builder);
    auto* topBar = dynamic_cast<ZCScaffoldTopBar*>(wnd->GetTopBar());
    int failures = 0;
    const char* names[] = {"MIXER1", "MIXER2", "CHANNEL", "SHOW", "PATCH", "SETUP"};
    for (int view : {2, 0, 1, 3, 4, 5})
    {
        if (view != 2)
            QTest::mouseClick(topBar->GetPanel()->Button(view), Qt::LeftButton);
        auto* page = wnd->FindTabPage(static_cast<uint16_t>(view));
        if (!QTest::qWaitFor([&] { return page->isVisible() && wnd->GetCurrentView() == view; }, 5000))
        {
            std::fprintf(stderr, "view %d was not shown\n", view);
            ++failures;
            continue;
        }
        QTest::qWait(100);
        const QString file = folder + QStringLiteral("/mainwnd_%1.png").arg(QString::fromLatin1(names[view]));
        if (!wnd->grab().save(file))
            ++failures;
        else
            std::printf("%s\n", qPrintable(file));
    }
    wnd->StopEngine();
    delete wnd;
    return failures == 0 ? 0 : 1;
}
