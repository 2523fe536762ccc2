// The user sample rate, set in the engine only when the system offers that rate. The inventory
// page and the matrix manager each hold one, with the main window's interface set by the owner.
#pragma once

class ZCMainWndInterface;

class ZCVNInventoryUtils
{
public:
    ZCVNInventoryUtils() = default;
    virtual ~ZCVNInventoryUtils();

    void SetMainWndInterface(ZCMainWndInterface* mainWnd) { m_pMainWndInterface = mainWnd; }

    // Sets the rate (its sign kept) and the flag when the rate's absolute value is one of the
    // system's rates; 0 with nothing set when it is not. -7 without an interface; a failed read or
    // write answers the engine's code.
    int SetSampleRateInCore(int sampleRate, bool flag);

private:
    ZCMainWndInterface* m_pMainWndInterface = nullptr;
};
