// The patch tab as the main window and the GUI builder drive it: its selector panels, the grid
// frame the matrix library draws in, and the sub-view reports.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;
class ZCSubViewPanel;

// One selector button of a patch sub-view list.
struct ZSSelectorButtonDescriptor
{
    QString m_Caption;
    QStringList m_Captions;  // empty
    QString m_SecondCaption;
    QString m_StyleSheet;
    int m_Enabled = 0;
    int m_SubView = -1;
    int m_Last = -1;
};

class IPatchTab
{
public:
    virtual ~IPatchTab() = default;
    virtual void SetMainSelectorPanel(QWidget* panel) = 0;
    virtual void SetRowSelectorPanel(QWidget* panel) = 0;
    virtual void SetColSelectorPanel(ZCSubViewPanel* panel) = 0;
    virtual void SetMatrixControlFrame(QWidget* frame) = 0;
    virtual void AddMainViewToRowSelectorBtnsMapEntry(int mainButton,
                                                      const std::vector<ZSSelectorButtonDescriptor>& list) = 0;
    virtual void AddMainViewToColSelectorBtnsMapEntry(int mainButton,
                                                      const std::vector<ZSSelectorButtonDescriptor>& list) = 0;
    // Reports the current patch sub view to the engine again.
    virtual void NotifyIOViewModeChanged() = 0;
    // Mirrors a surface sub-view change (sub views 12, 13, 14).
    virtual void SelectMainViewBySurfaceSubview(uint16_t subView) = 0;
    // Preparation before the selectors are set, and after.
    virtual void PrepareTab() = 0;
    virtual void PrepareSelectors() = 0;
    virtual void FinishPreparation() = 0;
};
