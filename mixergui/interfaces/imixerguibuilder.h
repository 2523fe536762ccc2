// The product's GUI builder: it makes the main window with its top bar and tab pages, the splash
// screen and the patch and setup tabs' selectors, and gives the product's words and names. The
// application object gets the one process-wide instance through CreateMixerGUIBuilder().
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

// Lets the application build its windows without knowing the product's concrete classes: each
// creating function returns a pointer to a base or interface type, and the product's builder
// chooses what stands behind it. Most parts are given the same pair, the main window's interface
// and its event emitter, through which they can reach the main window without holding each other.
// The remaining functions supply words, names and file extensions.
class QFrame;
class QObject;
class QSplashScreen;
class QWidget;
class ITopBar;
class IPatchTab;
class ISystemInventoryTab;
class ZCMainWndEvents;
class ZCMainWndInterface;
class ZCMixerAppMainWnd;
class ZCSubViewPanel;
struct ZSStartupOptions;

class IMixerGUIBuilder
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    virtual ~IMixerGUIBuilder() = default;                                             // 0
    // The slot numbers follow declaration order, so a function inserted or moved here shifts those
    // after it; the numbers then need updating and all code using the class a rebuild.
    virtual ZCMixerAppMainWnd* CreateMainWindow(const ZSStartupOptions& options) = 0;  // 1
    virtual QSplashScreen* CreateSplashScreen() = 0;                                   // 2
    virtual QWidget* CreateTopBarButtonPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter,
                                             QWidget* parent) = 0;                                            // 3
    // The view is 16 bits wide: a larger int is cut to its low bits on the way in, so 65537 would
    // arrive as 1.
    virtual QWidget* CreateTopBarButton(QWidget* parent, uint16_t view) = 0;                                  // 4
    virtual ITopBar* CreateTopBar(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent) = 0;   // 5
    // Takes no parent, unlike the setup and show tabs; adding the frame to a tab widget or a
    // layout's widget gives it one, and with it an owner.
    virtual QFrame* CreatePatchTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter) = 0;                   // 6
    virtual QFrame* CreateSetupTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent) = 0;  // 7
    virtual ISystemInventoryTab* CreateSystemInventoryTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter,
                                                          QWidget* parent) = 0;                              // 8
    virtual QFrame* CreateShowTab(ZCMainWndInterface* intf, ZCMainWndEvents* emitter, QWidget* parent) = 0;  // 9
    virtual QWidget* CreateSelectorButton() = 0;                                                             // 10
    virtual QWidget* CreateMainSelectorPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter,
                                             QWidget* parent) = 0;  // 11
    // Works on a patch tab that already exists, so the tab has to be created first. CreatePatchTab
    // returns a QFrame pointer, which doesn't convert to IPatchTab by itself.
    virtual void AddSelectorButtonLists(IPatchTab* tab) = 0;        // 12
    virtual QWidget* CreateRowSelectorPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter,
                                            QWidget* parent) = 0;  // 13
    virtual QWidget* CreateColumnSelectorPanel(ZCMainWndInterface* intf, ZCMainWndEvents* emitter,
                                               QWidget* parent) = 0;         // 14
    virtual QWidget* CreateChannelPresetMenu(ZCMainWndInterface* intf) = 0;  // 15
    // Bool and int convert into each other silently: passing 8 and true in the wrong order
    // compiles and asks for a vertical panel with one button.
    virtual ZCSubViewPanel* CreateSubViewPanel(bool vertical, int buttonCount, ZCMainWndInterface* intf,
                                               ZCMainWndEvents* emitter, QWidget* parent) = 0;  // 16
    // Returned by reference, so the string has to outlive the call: an override returns a member
    // or a static, not a local.
    virtual const std::string& GetChannelWord() = 0;                                            // 17
    virtual const std::string& GetSceneWord() = 0;                                              // 18
    // Has a default body, so a builder that doesn't override it still compiles and answers false.
    virtual bool IsGroupScopeEnabled() { return false; }                                        // 19
    virtual const QString& GetMixerLabel() = 0;                                                 // 20
    virtual const QString& GetProductDisplayName() = 0;                                         // 21
    virtual const QString& GetProductNameVariants() = 0;                                        // 22
    virtual const QString& GetSessionFileExtension() = 0;                                       // 23
    // Returned by value, so unlike the single extension above, the list may be put together anew
    // on each call.
    virtual QStringList GetSessionFileExtensions() = 0;                                         // 24
    // The pointer has to stay valid after the return: a literal does, the buffer of a local string
    // doesn't.
    virtual const char* GetEmptyText() = 0;                                                     // 25
};

// The product display name, for the application object and the main window.
extern const std::string g_ProductDisplayName;
