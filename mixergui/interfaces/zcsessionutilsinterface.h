// The second base of the main-window interface: the command road that the session utilities are
// written against.
#pragma once

namespace tqMixerNS {
struct ZSMixerCommand;

class ZCSessionUtilsInterface
{
public:
    virtual ~ZCSessionUtilsInterface() = default;
    // Sends a mixer command to the engine; 0 on success.
    virtual int SendMixerCommand(ZSMixerCommand* command) = 0;
};
}  // namespace tqMixerNS
