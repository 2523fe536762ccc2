// The Qt bridge of the native layer's popup menus: in the running program a popup is shown as a
// real QMenu built from the menu model (texts, separators, sub-menus, checked and disabled states,
// images, and the fonts and colours that owner-drawn items drew with), and the chosen id returns.
#pragma once

#include "nativemenu.h"

#include <QMenu>

#include <cstdint>
#include <memory>

namespace tqNative {
namespace QtBridge {

// A QMenu that paints items in the text and back colours their owner drew with.
class ZCQtPopupMenu : public QMenu
{
public:
    explicit ZCQtPopupMenu(QWidget* parent = nullptr) : QMenu(parent) {}

    // Action properties that carry an owner-drawn item's colours (QColor).
    static const char* const kTextColourProperty;
    static const char* const kBackColourProperty;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A QMenu (with sub-menus) that mirrors the popup's menu tree. Each action's data is the item id.
std::unique_ptr<ZCQtPopupMenu> BuildQtMenu(const PopupRequest& request, QWidget* parent = nullptr);
// The item id an action of such a menu stands for; 0 for null or foreign actions.
std::uint32_t ChosenId(const QAction* action);
// Shows the popup at its position and waits for the choice: the chosen id, or 0 when dismissed.
std::uint32_t ShowPopup(const PopupRequest& request);
// Makes ShowPopup the native layer's popup chooser and keeps the native monitors in step with the
// screens. Call on the GUI thread once a QApplication exists.
void InstallPopupChooser();
// Copies the screens' geometries and work areas into the native monitor table.
void SyncMonitorsFromScreens();

}  // namespace QtBridge
}  // namespace tqNative
