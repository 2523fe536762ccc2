// Where the running program's dialogs open under a window manager. Its own main road builds the
// window against the simulated console, and a driver acts as the user on a virtual X display with
// real pointer events (xdotool): the SHOW tab's button dragged off the panel brings SHOW up in a
// window of its own, away from the main window; its top bar's PRESET menu opens the file dialog of
// "Import from File", which stands centred on SHOW's window as the window manager frames both, each
// measured on the X server with its frame. Every wait is bounded; the program exits 0 when all held.
//   xvfb-run -a -s "-screen 0 1920x1080x24" dialogs_e2e <folder> (under openbox: dialogs_e2e.sh)
#include "itopbar.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcmixerappmainwnd.h"
#include "zcpopupdlg.h"
#include "zcqcustompushbutton.h"
#include "zctopbar_base.h"
#include "zctopbar_kq.h"
#include "zctopbarbtnpanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMargins>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using e2e::MixerMainWindow;

QString g_Folder;
constexpr uint16_t kShow = 3;
// Where SHOW's window is put: clear of the main window's middle, and with room around its own
// middle for the dialog, so that a dialog centred on either window tells which it was.
const QPoint kShowAt(560, 250);

ZCPopupDlg* ShowPopUp()
{
    return e2e::ShownPopUpOf(kShow);
}

ZCTopBar_KQ* ShowTopBar()
{
    ZCPopupDlg* popup = ShowPopUp();
    return popup && popup->GetTopBar() ? qobject_cast<ZCTopBar_KQ*>(popup->GetTopBar()->GetWidget()) : nullptr;
}

QFileDialog* FileDialog()
{
    return e2e::VisibleTopLevel<QFileDialog>();
}

using e2e::FramedOnServer;
using e2e::FrameExtents;

// The last two measures of the dialog and of SHOW's window: the check waits until they hold still.
struct ZSMeasure
{
    QRect m_Dialog;
    QRect m_Owner;
    bool operator==(const ZSMeasure& o) const { return m_Dialog == o.m_Dialog && m_Owner == o.m_Owner; }
};
ZSMeasure g_Last;

bool DialogAndOwnerHoldStill()
{
    QFileDialog* dialog = FileDialog();
    ZCPopupDlg* popup = ShowPopUp();
    if (!dialog || !popup)
        return false;
    const ZSMeasure now{FramedOnServer(dialog, true), FramedOnServer(popup, true)};
    const bool still = now.m_Dialog.isValid() && now.m_Owner.isValid() && now == g_Last;
    g_Last = now;
    return still;
}

std::vector<e2e::Step> Steps()
{
    auto showButton = []() -> QAbstractButton* {
        auto* topBar = dynamic_cast<ZCTopBar_Base*>(MixerMainWindow()->Services().GetTopBar());
        return topBar && topBar->GetTabButtonPanel() ? topBar->GetTabButtonPanel()->Button(kShow) : nullptr;
    };
    return {
        {QStringLiteral("the window is up against the console"),
         [] {
             return MixerMainWindow() && MixerMainWindow()->IsEngineReady() &&
                    MixerMainWindow()->ArePositionsRestored();
         },
         QString(), [showButton] { return e2e::DragDown(showButton()); }},  // SHOW's button torn off the panel
        {QStringLiteral("SHOW is in a window of its own"), [] { return ShowTopBar() != nullptr; }, QString(),
         [] {
             ShowPopUp()->move(kShowAt);
             return true;
         }},
        {QStringLiteral("SHOW's window stands where it was put"),
         [] { return ShowPopUp() && ShowPopUp()->pos() == kShowAt; }, QString(),
         [] { return e2e::Click(ShowTopBar()->Form().PresetBtn); }},
        {QStringLiteral("SHOW's top bar opened its PRESET menu"),
         [] { return e2e::MenuEntry(ShowTopBar()->GetPresetMenu(), QStringLiteral("Import from File")) != nullptr; },
         QString(),
         [] {
             QMenu* menu = ShowTopBar()->GetPresetMenu();
             return e2e::ClickAt(e2e::EntryCentre(menu, e2e::MenuEntry(menu, QStringLiteral("Import from File"))));
         }},
        {QStringLiteral("the file dialog is up and framed, and it and SHOW's window hold still"),
         [] { return DialogAndOwnerHoldStill(); }, QStringLiteral("import_on_show.png"),
         [] {
             // Centred on the window it was asked from, the frames of both counted: a dialog centred
             // on the inside of SHOW's window stands half the difference of the frame's top and
             // bottom too low.
             const QRect dialog = g_Last.m_Dialog;
             const QRect owner = g_Last.m_Owner;
             const QPoint off = dialog.center() - owner.center();
             // Placed before it has a frame, the dialog is given its owner's; a frame the manager
             // draws otherwise (a dialog's has no grip at its foot) moves its middle by half the
             // difference, and no more.
             const QMargins mine = FrameExtents(FileDialog()), theirs = FrameExtents(ShowPopUp());
             const int slackX = std::abs(mine.left() + mine.right() - theirs.left() - theirs.right()) / 2 + 1;
             const int slackY = std::abs(mine.top() + mine.bottom() - theirs.top() - theirs.bottom()) / 2 + 1;
             const QRect main = FramedOnServer(MixerMainWindow(), false);
             std::fprintf(stderr,
                          "dialogs_e2e: the file dialog %d,%d %dx%d, SHOW's window %d,%d %dx%d, the main window "
                          "%d,%d %dx%d; off by %d,%d\n",
                          dialog.x(), dialog.y(), dialog.width(), dialog.height(), owner.x(), owner.y(), owner.width(),
                          owner.height(), main.x(), main.y(), main.width(), main.height(), off.x(), off.y());
             const bool whole = QGuiApplication::primaryScreen()->availableGeometry().contains(dialog);
             if (!whole)
                 std::fprintf(stderr, "dialogs_e2e: the dialog does not lie wholly on the screen\n");
             const bool centred = std::abs(off.x()) <= slackX && std::abs(off.y()) <= slackY;
             if (!centred)
                 std::fprintf(stderr,
                              "dialogs_e2e: the file dialog is not centred on SHOW's window (frames %d,%d,%d,%d "
                              "and %d,%d,%d,%d)\n",
                              mine.left(), mine.top(), mine.right(), mine.bottom(), theirs.left(), theirs.top(),
                              theirs.right(), theirs.bottom());
             FileDialog()->reject();
             return whole && centred;
         }},
    };
}

void InstallDriver()
{
    QTimer::singleShot(0, [] { new e2e::Driver(g_Folder, QStringLiteral("dialogs"), Steps()); });
}
Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

}  // namespace

int main(int argc, char** argv)
{
    return e2e::RunMixerProgram(argc, argv, &g_Folder);
}
