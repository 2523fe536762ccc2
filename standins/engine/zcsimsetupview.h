// The console's side of the user-interface settings page: the values of the page's controls (meter
// points, meters shown, clip and peak holds, delay unit, speed of sound, mixer-window switches).
// A settings event sets one control and is answered with the information records of its exclusive
// set (the chosen value, 0.0 for the others); the page's report that it shows is answered with
// every value. The values survive a restart of the console in a state file of their own (written
// atomically). Touched only under the console's engine lock.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zcsimfilewriter.h"

class ZSSurfaceEvent;

class ZCSimSetupView
{
public:
    static constexpr int kView = 5;
    static constexpr int kSubView = 2;
    static constexpr int kSettingsControl = 3;
    static constexpr int kPageReport = 2;
    // A user-key event of the page carries its record, not a setting.
    static constexpr int kUserKeyValueKind = 11;

    // An information record to send: the control index and its value.
    using ZTAnswer = std::pair<int, double>;

    // The defaults, then the state file's values when one is named and readable ("" keeps nothing).
    // A damaged file is reported in `error` and ignored.
    void Reset(const std::string& stateFile, std::string& error);

    // A settings event or the page's report: true when it was one of them, with the answers to
    // send. A control the page does not have is answered with nothing.
    bool OnEvent(const ZSSurfaceEvent& event, std::vector<ZTAnswer>& answers);

    // The stored value of a control; false when the page has no such control.
    bool Value(int index, double& value) const;
    // The last failure to write the state file, "" after a good write.
    const std::string& GetSaveError() const { return m_SaveError; }
    // How the state file is written at each change (SimState_Write when none is given).
    void SetWrite(ZTSimStateWrite write) { m_Write = std::move(write); }

private:
    void Save();

    std::string m_StateFile;
    std::map<int, double> m_Values;
    std::string m_SaveError;
    ZTSimStateWrite m_Write;
};
