// SCAFFOLDING: the top bar's scene name and scene menu, until the product top bar's own status
// line and scene menu replace them. They sit where the product top bar's form puts them, so that
// the scenes can be stored, recalled and seen in the running program now: the label shows the
// recalled scene (its number, name and a "*" while changed), the button opens the menu ("Store"
// and the scenes in pages of 25).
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
    // The label and button go on the tool bar; the window's scene signals refresh the label.
    ZCScaffoldSceneMenu(ZCMainWndInterface* intf, QObject* emitter, QWidget* toolBar);

    void AddSceneAction(QMenu* subMenu, const QString& name, int sceneIndex) override;

    void SetLabel(const QString& text);
    QString GetLabelText() const;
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

public slots:
    void RefreshLabel();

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
