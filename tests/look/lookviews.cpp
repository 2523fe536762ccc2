/*
 * Builds a list of named views, each a closure that brings up one dialog, message box or popup
 * menu of the program, hands the visible widget to a callback and then gets rid of it. Building
 * the list opens no window; a view appears when the caller runs its m_Show. Views that block in
 * their own event loop go through LookAtModal, which inspects and closes them from a timer, while
 * windows that are just shown are made, looked at and deleted in turn. The closures keep pointers
 * to the main window and its top bar, so both must outlive the list.
 */
#include "lookviews.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

#include "commonutils_msgbox.h"
#include "uiconstants.h"
#include "zcaboutdialog.h"
#include "zccolorpickerdlg.h"
#include "zcfwupdatedlg.h"
#include "zcinputdlg.h"
#include "zcmainwndinventory.h"
#include "zcmixerappmainwnd.h"
#include "zcpresetfilterdlg.h"
#include "zcpresetfiltertable.h"
#include "zcprogressdlg.h"
#include "zcqfiledlg.h"
#include "zctopbar_kq.h"
#include "zcwizarddialog.h"

namespace look {

// Runs a blocking call and looks at the window it opens, from inside that window's own event loop.
// The run function must stay in an event loop until its window closes. Returns true once a window
// was found and passed to the callback.
bool LookAtModal(const std::function<void()>& run, const ZTLook& look)
{
    bool seen = false;
    // Queued before run() because run() does not return while its window is open; the zero timeout
    // fires as soon as the nested event loop starts turning.
    QTimer::singleShot(0, [&] {
        QWidget* shown = nullptr;
        // The window may not be up yet when the timer fires, so this keeps processing events and
        // asks again for up to 5 seconds.
        const bool showed = QTest::qWaitFor(
            [&] {
                // The popup is asked for first, so a menu opened above a modal dialog is the one
                // looked at.
                shown = QApplication::activePopupWidget();
                if (!shown)
                    shown = QApplication::activeModalWidget();
                return shown != nullptr && shown->isVisible();
            },
            5000);
        if (!showed)
            return;
        seen = true;
        // The callback may process events, as look_check's does when it settles the window, and
        // the widget can be deleted meanwhile. The guard then turns null and the closing below is
        // skipped.
        QPointer<QWidget> guard(shown);
        look(shown);
        if (guard.isNull())
            return;
        // Closing the window is what lets run() return. A dialog is rejected, so a question such
        // as deleting scenes ends as cancelled; a menu is no QDialog and is closed instead.
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->reject();
        else
            shown->close();
    });
    run();
    return seen;
}

namespace {

// A view the program runs modally (a dialog's exec, a menu's exec).
ZSLookView Modal(const QString& name, std::function<void()> run)
{
    // The result of LookAtModal is dropped: a caller learns that nothing showed from its callback
    // not having run. The run function is copied into the closure because the view is used after
    // this function has returned.
    return {name, [run](const ZTLook& look) { LookAtModal(run, look); }};
}

// A view the program shows and leaves open: made, shown, looked at and deleted.
ZSLookView Shown(const QString& name, std::function<QWidget*()> make)
{
    // The made window belongs to the unique_ptr and is deleted after the look. Deleting a widget
    // also takes it off its Qt parent's child list, so the parent does not delete it a second
    // time.
    return {name, [make](const ZTLook& look) {
                std::unique_ptr<QWidget> window(make());
                if (!window)
                    return;
                window->show();
                // A window still hidden after 5 seconds is not passed on, so the caller's callback
                // does not run and the view counts as not shown.
                if (QTest::qWaitFor([&] { return window->isVisible(); }, 5000))
                    look(window.get());
            }};
}

ZSWizardMessage WizardMessage(int type, QStringList arguments, QStringList choices = {})
{
    ZSWizardMessage message;
    message.m_Type = type;
    message.m_Arguments = std::move(arguments);
    message.m_Choices = std::move(choices);
    return message;
}

}  // namespace

std::vector<ZSLookView> ProgramViews(ZCMixerAppMainWnd& wnd)
{
    using namespace tqMixerAppUtils;
    QWidget* parent = &wnd;
    // Null when the top bar is of another type or there is none; the four views made from it at
    // the end are then left out of the list.
    auto* topBar = dynamic_cast<ZCTopBar_KQ*>(wnd.Services().GetTopBar());
    std::vector<ZSLookView> views;

    // The program's own message boxes, one of each kind.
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
                          [&wnd, parent] { ConfirmDriverChannelsChange(&wnd.Services(), parent); }));
    views.push_back(Modal(QStringLiteral("message box: scene selection"), [parent] {
        std::vector<SceneListEntry> scenes(3);
        const char* names[] = {"Soundcheck", "Opener", "Encore"};
        for (int i = 0; i < 3; ++i)
        {
            scenes[i].m_nSceneIndex = i;
            scenes[i].m_strName = QString::fromLatin1(names[i]);
        }
        // Receives the selection and is dropped with the closure; only the look of the box matters
        // here.
        std::vector<SceneListEntry> chosen;
        SelectSnapshots(parent, QStringLiteral("Select the scenes to copy."), scenes, chosen);
    }));
    views.push_back(Modal(QStringLiteral("information box"), [] {
        ZCMainWndInventory::ShowInformation(QStringLiteral("Identify"), QStringLiteral("The device is identifying."));
    }));

    // Input, filter, colour, progress, firmware, about.
    views.push_back(Modal(QStringLiteral("input"), [parent] {
        ZCInputDlg dialog(nullptr, parent);
        QString text;
        dialog.GetText(text, QStringLiteral("SCENE NAME"), 32);
    }));
    views.push_back(Modal(QStringLiteral("input: password"), [parent] {
        ZCInputDlg dialog(nullptr, parent, true);
        QString text;
        dialog.GetPassword(text);
    }));
    views.push_back(Modal(QStringLiteral("preset filter"), [] {
        // As the preset menu shows it: frameless, on its own.
        ZCPresetFilterDlg dialog(ZCPresetFilterTable::Rows(), ZCPresetFilterTable::kRows, nullptr,
                                 UIConst::kFramelessDialogFlags);
        dialog.PrepareForRun();
        dialog.exec();
    }));
    views.push_back(Modal(QStringLiteral("colour picker"), [&wnd] {
        ZCColorPickerDlg dialog(&wnd.Services(), &wnd.GetEvents(), nullptr);
        dialog.exec();
    }));
    views.push_back(Shown(QStringLiteral("progress"), [parent]() -> QWidget* {
        auto* dialog = new ZCProgressDlg(parent);
        dialog->SetTitle(QStringLiteral("Loading Session"));
        dialog->Begin(1);
        dialog->UpdateDlgProgress(1, 40);
        return dialog;
    }));
    views.push_back(Shown(QStringLiteral("firmware"), [&wnd, parent]() -> QWidget* {
        auto* dialog = new ZCFWUpdateDlg(&wnd.Services(), &wnd.GetEvents(), parent);
        dialog->SetDevice(QStringLiteral("00:1d:c1:0a:ff:02"), ZCMainWndInventory::kDeviceKindIO, false, false,
                          QStringLiteral("1.3.0"));
        return dialog;
    }));
    views.push_back(Modal(QStringLiteral("about"), [&wnd] { ZCAboutDialog::RunFromTopBar(&wnd, &wnd.Services()); }));

    // The set-up wizard's pages: a choice, a progress, a question, a notice.
    const struct
    {
        const char* m_Name;
        ZSWizardMessage m_Message;
    } wizard[] = {
        {"wizard: choice", WizardMessage(0, {}, {QStringLiteral("eth0"), QStringLiteral("eth1")})},
        {"wizard: progress", WizardMessage(1, {})},
        {"wizard: question", WizardMessage(6, {QStringLiteral("Stage A")})},
        {"wizard: firmware question", WizardMessage(9, {QStringLiteral("KQ4"), QStringLiteral("Stage A")})},
        {"wizard: done", WizardMessage(14, {QStringLiteral("Stage A"), QString()})},
    };
    for (const auto& page : wizard)
    {
        // Copied so that the closure owns its message: the wizard array is gone by the time the
        // view is shown.
        const ZSWizardMessage message = page.m_Message;
        views.push_back(Shown(QString::fromLatin1(page.m_Name),
                              [parent, message]() -> QWidget* { return new ZCWizardDialog(parent, message, 1); }));
    }

    // The stock dialogs the program opens: files, a number. The folder they open on holds files of
    // a few sizes, so their size and date columns are measured with what they show.
    const QString home = QDir::homePath();
    // Two names end in .kq4s, the pattern the save dialog below is given, and one in .kq4p, the
    // pattern of the open dialog. The sizes run from 175 bytes to over a million, so the size
    // column has short and long values to fit.
    const struct
    {
        const char* m_Name;
        int m_Bytes;
    } files[] = {{"Gala.kq4s", 175}, {"Festival Main Stage.kq4s", 1234567}, {"Lead Vocal.kq4p", 20000}};
    for (const auto& f : files)
    {
        // These files are written while the list is built, before either file dialog opens. Each
        // QFile closes at the end of its pass, so the full size is on disk by then. In look_check
        // HOME is a temporary folder that is removed at the end.
        QFile file(QDir(home).filePath(QString::fromLatin1(f.m_Name)));
        // A file already there is left as it is, so building the list again does not rewrite it.
        // The content is only blanks, as the length is all that counts.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(QByteArray(f.m_Bytes, ' '));
    }
    views.push_back(Modal(QStringLiteral("file dialog: save"), [parent, home] {
        ZCQFileDlg::GetSaveFileName(parent, QStringLiteral("Save KQ4 Session File"), home,
                                    QStringLiteral("Session Files (*.kq4s)"));
    }));
    views.push_back(Modal(QStringLiteral("file dialog: open"), [home] {
        ZCQFileDlg::GetOpenFileName(nullptr, QStringLiteral("Open Preset File"), home,
                                    QStringLiteral("Preset Files (*.kq4p)"));
    }));

    // The top bar's popup menus and the recall by number.
    if (topBar)
    {
        views.push_back(Modal(QStringLiteral("menu: preset"), [topBar] { topBar->OnPresetBtnClicked(); }));
        views.push_back(Modal(QStringLiteral("menu: scenes"), [topBar] { topBar->OnSceneMenuBtnClicked(); }));
        views.push_back(Modal(QStringLiteral("menu: quick navigation"),
                              [topBar] { topBar->PrepareAndDisplayQuickNavigationMenu(); }));
        views.push_back(Modal(QStringLiteral("recall by number"), [topBar] { topBar->RecallSceneByNumber(); }));
    }
    return views;
}

}  // namespace look
