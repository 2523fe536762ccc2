// SCAFFOLDING: the top bar's scene menu, until the product top bar's own scene menu replaces it.
// It works the top bar form's scene menu button and opens under its scene name, so that the scenes
// can be stored and recalled in the running program now: the button opens the menu ("Store" and
// the scenes in pages of 25). The top bar's status part keeps the scene name current.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "isceneactionadder.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
class ZCMainWndInterface;

class ZCScaffoldSceneMenu : public QObject, public ISceneActionAdder
{
    Q_OBJECT
public:
    // The label and button are the tool bar's.
    ZCScaffoldSceneMenu(ZCMainWndInterface* intf, QLabel* label, QPushButton* button);

    void AddSceneAction(QMenu* subMenu, const QString& name, int sceneIndex) override;

    // A new menu: "Store" unless noHeader, then the scene list.
    void Build(bool noHeader);
    // Modal below the label; nothing while it is open or before it was built.
    void Show();
    bool IsOpen() const;
    int Store();
    // The snapshot menu enabled or not: its button.
    void SetEnabled(bool enable);
    QMenu* GetMenu() const;
    QPushButton* GetButton() const { return m_pButton; }

private slots:
    void OnItemClicked(QAction* action);

private:
    ZCMainWndInterface* m_pIntf;
    QWidget* m_pToolBar;
    QLabel* m_pLabel;
    QPushButton* m_pButton;
    QPointer<QMenu> m_pMenu;
    int m_SceneCount = 0;
};
