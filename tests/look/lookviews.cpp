#include "lookviews.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "commonutils_msgbox.h"
#include "zcaboutdialog.h"
#include "zcmixerappmainwnd.h"

namespace look
{

bool LookAtModal(const std::function<void()>& run, const ZTLook& look)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* shown = nullptr;
        const bool showed = QTest::qWaitFor(
            [&] {
                shown = QApplication::activePopupWidget();
                if (!shown)
                    shown = QApplication::activeModalWidget();
                return shown != nullptr && shown->isVisible();
            },
            5000);
        if (!showed)
            return;
        seen = true;
        look(shown);
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->reject();
        else
            shown->close();
    });
    run();
    return seen;
}

namespace
{

ZSLookView Modal(const QString& name, std::function<void()> run)
{
    return {name, [run](const ZTLook& look) { LookAtModal(run, look); }};
}

}  // namespace

std::vector<ZSLookView> ProgramViews(ZCMixerAppMainWnd& wnd)
{
    using namespace tqMixerAppUtils;
    QWidget* parent = &wnd;
    std::vector<ZSLookView> views;
    views.push_back(Modal(QStringLiteral("message box: question"),
                          [parent] { ShowOkCancelMessage(parent, QStringLiteral("Delete the selected scenes?")); }));
    views.push_back(Modal(QStringLiteral("message box: error"),
                          [parent] { ShowErrorMessage(parent, QStringLiteral("The session could not be saved.")); }));
    views.push_back(Modal(QStringLiteral("message box: large warning"), [parent] {
        ShowErrorMessage(parent, QStringLiteral("The console did not answer in time. Check the network."), true);
    }));
    views.push_back(Modal(QStringLiteral("message box: error with logs folder"), [parent] {
        ShowErrorWithLogsFolder(parent, QStringLiteral("The engine could not be started."));
    }));
    views.push_back(Modal(QStringLiteral("message box: driver channels"),
                          [&wnd, parent] { ConfirmDriverChannelsChange(&wnd, parent); }));
    views.push_back(Modal(QStringLiteral("about"), [&wnd] { ZCAboutDialog::RunFromTopBar(&wnd, &wnd); }));
    return views;
}

}  // namespace look
