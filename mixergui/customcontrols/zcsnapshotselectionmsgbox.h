// Message box with a check-list of scenes: the first button ("Ok") is enabled only while at least
// one scene is checked; the caller collects the checked scenes after exec().
#pragma once

#include "scenelistentry.h"
#include "zccustommsgbox.h"

#include <vector>

class QListWidget;
class QListWidgetItem;

class ZCSnapshotSelectionMSGBox : public ZCBaseCustomMsgBox
{
    Q_OBJECT

public:
    ZCSnapshotSelectionMSGBox(QWidget* parent, const std::vector<SceneListEntry>* entries, const QString& text,
                              const QStringList& captions, int defaultIndex, int escapeIndex, bool escapeAllowed,
                              int iconType);

    // Appends a copy of every checked entry, in list order.
    void GetCheckedSnapshots(std::vector<SceneListEntry>& checked) const;
    QListWidget* GetListWidget() const { return m_pListWidget; }

public slots:
    void onListWidgetItemClicked(QListWidgetItem* item);

private:
    QListWidget* m_pListWidget = nullptr;
    const std::vector<SceneListEntry>* m_pEntries;
};
