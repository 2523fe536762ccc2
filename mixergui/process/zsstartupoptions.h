// The start-up options record: what the command line asked for, filled by the program entry, read
// by the application object's start-up and copied by the main window.
#pragma once

#include <cstdint>
#include <string>

struct ZSStartupOptions
{
    uint8_t m_bShowVNSOfflineMsg = 1;  // "NoVNSOfflineMsg" sets 0
    uint8_t m_bShowSplashScreen = 1;   // "NoSplashScreen" sets 0
    uint8_t m_bLoadLastSession = 1;    // "NewSessionFile" sets 0
    uint8_t m_bWizardOnStartup = 1;    // "NoWizardOnStartup" sets 0
    uint8_t m_bAutoRunWizard = 0;      // "AutoRunWizard" sets 1 unless "NoWizardOnStartup" is given
    uint8_t m_bMinimized = 0;          // "Minimized" sets 1
    uint8_t m_bForwardKeys = 0;        // no option sets it
    uint8_t m_bUseRecoveryFlag = 1;    // no option changes it
    std::string m_strLan;              // "lan": the LAN interface to select at start-up
};
