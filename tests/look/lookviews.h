// The dialogs and popup menus the program makes, each opened the way the program opens it, for the
// look check to look at while it shows.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;
class ZCMixerAppMainWnd;

namespace look {

// Looks at a window while it shows.
using ZTLook = std::function<void(QWidget* window)>;

struct ZSLookView
{
    QString m_Name;
    // Opens the view, calls look with it while it shows, and closes it again.
    std::function<void(const ZTLook& look)> m_Show;
};

// Every dialog and popup menu of the program, over its main window.
std::vector<ZSLookView> ProgramViews(ZCMixerAppMainWnd& wnd);

// Runs `run`, which shows a modal dialog or a popup menu and waits for it to close; looks at the
// modal dialog or menu once it shows, then closes it. False when none showed.
bool LookAtModal(const std::function<void()>& run, const ZTLook& look);

}  // namespace look
