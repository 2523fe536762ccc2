// Adds one scene action to a scene sub-menu: the scene menus of the top bar and the channel menus
// are built in pages by the main window, and each menu's owner says what its action does.
#pragma once

class QMenu;
class QString;

class ISceneActionAdder
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    virtual ~ISceneActionAdder() = default;                                                // 0
    virtual void AddSceneAction(QMenu* subMenu, const QString& name, int sceneIndex) = 0;  // 1
};
