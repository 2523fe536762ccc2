// What the user-key handler asks of the main window.
#pragma once

#include <QString>

#include <map>

#include "zctx_app_interface.h"

class QMenu;
struct ZSSurfaceCommand;
struct ZTUserStringsByLength;
class ISceneActionAdder;
namespace tqMixerNS {
struct ZSTrackID;
struct ZSMixerBasicStruct;
}  // namespace tqMixerNS

// The texts a key shows, by key: [0] the long text, [1] the short text (130 bytes, as the
// user-key surface command carries them).
typedef std::map<ZTUserKey, ZTUserStringsByLength> ZTUserKeyTexts;

class ZIUserKeyHandlerHelperIntf
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    virtual ~ZIUserKeyHandlerHelperIntf() = default;
    virtual int HelperGetCurrentChannelTrackID(tqMixerNS::ZSTrackID& track) = 0;  // 1
    virtual int HelperPrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                                 const QString& placeholder) = 0;       // 2
    virtual int HelperGetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) = 0;        // 3
    virtual int HelperSendInterMapSurfaceCommand(const ZSSurfaceCommand* command) = 0;  // 4
    virtual void HelperUpdateUserKeyTexts(ZTUserKeyTexts& texts) = 0;                   // 5
    virtual bool HelperHasTabPage(int view) = 0;                                        // 6
};
