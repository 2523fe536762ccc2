// The SCENES page of the SHOW tab: the console's scenes in the scene table, the recalled one
// marked, one scene selected, and beside them the selected scene's scope. The scene buttons, the note, the hot-scene slot and the scene
// actions come with the rest of the page; until then the page only lists and selects.
#pragma once

#include <QString>

#include <vector>

#include "ichildtabpage.h"
#include "scenelistentry.h"
#include "zcscenetable.h"

class QWidget;
class ZCMainWndInterface;
class ZCScopeRecallSafeCommon;

class ZCScenesTab : public IChildTabPage
{
    Q_OBJECT
public:
    ZCScenesTab(ZCMainWndInterface* mainWnd, QObject* signalSource, QWidget* parent = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCScenesTab() override;

    int GetPageId() override { return eChildPageScenes; }
    QString GetTabTitle() override { return m_Title; }
    void SetTabTitle(QString title) override { m_Title = title; }
    int RefreshPage() override;

    // Not built yet: answers eNotImplemented and changes nothing.
    int CreateNewScene();
    int GetSelectedScene() const { return m_SelectedScene; }
    ZCSceneTableView* GetSceneTableView() const { return m_pTable; }
    ZCSceneTableModel* GetSceneTableModel() const { return m_pModel; }
    ZCScopeRecallSafeCommon* GetScopeFrame() const { return m_pScope; }
    const std::vector<SceneListEntry>& GetSceneList() const { return m_SceneList; }

signals:
    void selectedSceneChanged(int scene);

public slots:
    void RefreshSceneList();
    void OnCurrentSceneChanged(int scene);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillSceneGrid();
    void SetSelectedScene(int scene);
    void OnTableSelectionChanged();

    ZCMainWndInterface* m_pMainWndInterface;
    QObject* m_pSignalSource;
    QString m_Title;
    std::vector<SceneListEntry> m_SceneList;
    int m_CurrentRow = -1;
    int m_SelectedScene = -1;
    SceneTableGrid m_Grid;
    ZCSceneTableModel* m_pModel = nullptr;
    ZCSceneTableView* m_pTable = nullptr;
    ZCScopeRecallSafeCommon* m_pScope = nullptr;
};
