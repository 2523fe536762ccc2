// What tests see of the simulated console's setup side: the stored values of the user-interface
// settings page's controls, and the set-up wizard (starting it as the reconfigure request does, and
// the answers the program sent). Reached through SimConsole_SetupTestApi() of the engine module;
// safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One answer of the program (the wizard command) and what the console made of it.
struct ZSSimWizardAnswer
{
    uint32_t m_Button = 0;
    uint32_t m_Selection = 0;
    uint32_t m_Request = 0;
    int m_Step = -1;   // the step that was current
    int m_Result = 0;  // 0 taken, -19 refused
};

class ZCSimSetupTestApi
{
public:
    // The stored value of a control of the user-interface settings page; false for no such control.
    virtual bool StoredSetupValue(int index, double& value) = 0;
    // Starts the script from its first step.
    virtual void StartWizard() = 0;
    virtual std::vector<ZSSimWizardAnswer> WizardAnswers() = 0;
    // The current step; -1 when no wizard runs.
    virtual int WizardStep() = 0;
    // The text the program chose on the step's choice page; "" when none.
    virtual std::string WizardChoice(int step) = 0;

protected:
    ~ZCSimSetupTestApi() = default;
};

extern "C" {
ZCSimSetupTestApi* SimConsole_SetupTestApi();
}

typedef ZCSimSetupTestApi* (*ZTSimSetupTestApi)();
#define KQ4_SIM_SETUP_TEST_API_ENTRY "SimConsole_SetupTestApi"
