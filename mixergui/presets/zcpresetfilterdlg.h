// The preset parameter filter dialog: one check box per parameter group of a channel preset; Done
// turns the unchecked groups into the control selectors a preset load leaves out, plus whether the
// routing is loaded. The channel context menu keeps one for its whole life.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

#include "zcpresetfiltertable.h"

class QCheckBox;
class QPushButton;

class ZCPresetFilterDlg : public QDialog
{
    Q_OBJECT
public:
    ZCPresetFilterDlg(const ZSPresetFilterRow* table, uint32_t rows, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());

    // Results of the last accepted run.
    const std::vector<tqMixerNS::ZSControlSelector>& ExcludedControls() const { return m_Excluded; }
    bool Routing() const { return m_bRouting; }

    // Before each run: the twelve visible boxes enabled, the four others enabled, hidden and checked.
    void PrepareForRun();
    QCheckBox* Box(const char* objectName) const;
    // How often this process read the style-sheet resource (at most once).
    static int StyleSheetReads();

public slots:
    void ApplySelectedFilters();
    void onCancelSelection();
    void SelectAllClicked();

private:
    void BuildForm();
    // A box the user can tick: enabled and not hidden.
    static bool IsUserBox(const QCheckBox* box);
    // Select All ticked exactly when every box the user can tick is ticked.
    void FollowBoxes();

    std::vector<tqMixerNS::ZSControlSelector> m_Excluded;
    bool m_bRouting = false;
    const ZSPresetFilterRow* m_pTable;
    uint32_t m_TableSize;
    QCheckBox* m_pChkAll = nullptr;
    std::vector<QCheckBox*> m_Boxes;  // the sixteen group boxes, Routing among them
};
