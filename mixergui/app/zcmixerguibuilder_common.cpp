// The builder steps shared by every product: the patch tab's row, column and main selector panels
// and the sub-view panel factory.
#include <QToolButton>

#include "kq4assert.h"
#include "zcdeferredpolish.h"
#include "zcmainpanel.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcsubviewpanel.h"

// Builds the patch tab's selector panels at fixed sizes, under the parent the caller passes. The
// row and column panels share one factory and take their settings from the builder's fields; the
// factory can return null, in which case sizing is skipped and the null goes back to the caller.
// The main panel is made at once but its buttons come later, from a copy of the button list, so
// CreateMainSelectorPanel fills that list before asking for the panel.
QWidget* ZCMixerGUIBuilder_KQ4::CreateRowSelectorPanel(ZCMainWndInterface* pMainWndIntf,
                                                       ZCMainWndEvents* pMainWndSignalEmitter, QWidget* pParent)
{
    KQ4_ASSERT(pMainWndIntf != 0);
    KQ4_ASSERT(pMainWndSignalEmitter != 0);
    KQ4_ASSERT(pParent != 0);
    ZCSubViewPanel* panel = CreateSubViewPanel(true, m_RowPanelButtons, pMainWndIntf, pMainWndSignalEmitter, pParent);
    if (panel)
    {
        panel->resize(m_RowPanelWidth, m_RowPanelHeight);
        panel->setFixedSize(m_RowPanelWidth, m_RowPanelHeight);
    }
    return panel;
}

QWidget* ZCMixerGUIBuilder_KQ4::CreateColumnSelectorPanel(ZCMainWndInterface* pMainWndIntf,
                                                          ZCMainWndEvents* pMainWndSignalEmitter, QWidget* pParent)
{
    KQ4_ASSERT(pMainWndIntf != 0);
    KQ4_ASSERT(pMainWndSignalEmitter != 0);
    KQ4_ASSERT(pParent != 0);
    ZCSubViewPanel* panel = CreateSubViewPanel(false, m_ColPanelButtons, pMainWndIntf, pMainWndSignalEmitter, pParent);
    if (panel)
    {
        panel->resize(m_ColPanelWidth, m_ColPanelHeight);
        panel->setFixedSize(m_ColPanelWidth, m_ColPanelHeight);
    }
    return panel;
}

QWidget* ZCMixerGUIBuilder_KQ4::CreateMainPanel(ZCMainWndInterface* pMainWndIntf,
                                                ZCMainWndEvents* pMainWndSignalEmitter, QWidget* pParent)
{
    KQ4_ASSERT(pMainWndIntf != 0);
    KQ4_ASSERT(pMainWndSignalEmitter != 0);
    KQ4_ASSERT(pParent != 0);
    auto* panel = new ZCMainPanel(pMainWndIntf, pMainWndSignalEmitter, pParent);
    panel->resize(316, 79);
    panel->setFixedSize(316, 79);
    panel->SetLeftMargin(10);
    // 26 rather than 27: the 53 px buttons then end on the panel's last row instead of one below it.
    panel->SetTopMargin(26);
    // With the five entries of CreateMainSelectorPanel, the 58 px buttons and four gaps take 298
    // px; after the left margin they end at 308 of 316.
    panel->SetSpacing(2);
    // Made when the panel first shows (or its buttons are first asked for).
    panel->SetButtonMaker([buttons = m_MainSelectorButtons](ZCMainPanel& owner) {
        // Walks the copy captured with the maker, so refilling the builder's list later does not
        // change this panel's buttons.
        for (const ZSMainSelectorButton& entry : buttons)
        {
            auto* button = new QToolButton(&owner);
            button->resize(58, 53);
            button->setFixedSize(58, 53);
            button->setCheckable(true);
            ZCDeferredPolish::Instance().SetStyleSheet(button, entry.m_StyleSheet);
            owner.AddPanelButton(button, entry.m_Id);
        }
    });
    return panel;
}

ZCSubViewPanel* ZCMixerGUIBuilder_KQ4::CreateSubViewPanel(bool vertical, int spacing, ZCMainWndInterface* intf,
                                                          ZCMainWndEvents* emitter, QWidget* parent)
{
    // -1 means this product has no such panel; the default fields, 5 for rows and 2 for columns,
    // both pass.
    if (spacing == -1)
        return nullptr;
    auto* panel = new ZCSubViewPanel(vertical, spacing, intf, emitter, parent);
    panel->Init();
    return panel;
}
