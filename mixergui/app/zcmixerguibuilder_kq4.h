// The KQ4 product's GUI builder: its main window, tab pages, top bar, splash screen, the patch
// and setup tabs' selectors, and its words and names.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "imixerguibuilder.h"

class QAbstractButton;
class ZCCustomTab;

class ZCMixerGUIBuilder_KQ4 : public IMixerGUIBuilder
{
public:
    // One entry of the patch tab's main selector.
    struct ZSMainSelectorButton
    {
        int m_Id;
        QString m_StyleSheet;
    };

    ZCMixerGUIBuilder_KQ4();

    ZCMixerAppMainWnd* CreateMainWindow(const ZSStartupOptions& options) override;
    QSplashScreen* CreateSplashScreen() override;
    QWidget* CreateTopBarButtonPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent) override;
    QWidget* CreateTopBarButton(QWidget* parent, uint16_t view) override;
    ITopBar* CreateTopBar(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent) override;
    QFrame* CreatePatchTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter) override;
    QFrame* CreateSetupTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent) override;
    ISystemInventoryTab* CreateSystemInventoryTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter,
                                                  QWidget* parent) override;
    QFrame* CreateShowTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent) override;
    QWidget* CreateSelectorButton() override;
    QWidget* CreateMainSelectorPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent) override;
    void AddSelectorButtonLists(IPatchTab* tab) override;
    QWidget* CreateRowSelectorPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent) override;
    QWidget* CreateColumnSelectorPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent) override;
    QWidget* CreateChannelPresetMenu(ZCMainWndInterface* intf) override;
    ZCSubViewPanel* CreateSubViewPanel(bool vertical, int buttonCount, ZCMainWndInterface* intf,
                                       ZCMainWndEvents* emitter, QWidget* parent) override;
    const std::string& GetChannelWord() override;
    const std::string& GetSceneWord() override;
    const QString& GetMixerLabel() override;
    const QString& GetProductDisplayName() override;
    const QString& GetProductNameVariants() override;
    const QString& GetSessionFileExtension() override;
    QStringList GetSessionFileExtensions() override;
    const char* GetEmptyText() override;

    // Everything CreateMainWindow does after constructing the window: top bar, tab pages, lock
    // page, preset menu, user-key handler, shortcuts and wiring (a test host builds its own window).
    ZCMixerAppMainWnd* BuildMainWindow(ZCMixerAppMainWnd* pMainWnd);

    const std::vector<ZSMainSelectorButton>& GetMainSelectorButtons() const { return m_MainSelectorButtons; }

private:
    // The steps every product shares (zcmixerguibuilder_common.cpp).
    QWidget* CreateMainPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent);
    // A SETUP selector button with its text, added to the selector under its page's id.
    QAbstractButton* AddSetupSelectorButton(ZCCustomTab* selector, const QString& text, int id);

    QWidget* m_pPageParent = nullptr;
    int m_RowPanelButtons = 5;
    int m_RowPanelWidth = 79;
    int m_RowPanelHeight = 588;
    int m_ColPanelButtons = 2;
    int m_ColPanelWidth = 877;
    int m_ColPanelHeight = 79;
    std::vector<ZSMainSelectorButton> m_MainSelectorButtons;
};
