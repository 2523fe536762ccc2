// What the user-key handler asks of the main window.
#pragma once

#include <QString>

struct ZSSurfaceCommand;
class QMenu;
class ISceneActionAdder;
class QStringList;
namespace tqMixerNS
{
struct ZSTrackID;
struct ZSMixerBasicStruct;
}  // namespace tqMixerNS

class ZIUserKeyHandlerHelperIntf
{
public:
    virtual ~ZIUserKeyHandlerHelperIntf() = default;
    virtual int HelperGetCurrentChannelTrackID(tqMixerNS::ZSTrackID& track) = 0;                     // 1
    virtual int HelperPrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                                 const QString& placeholder) = 0;                  // 2
    virtual int HelperGetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) = 0;                     // 3
    virtual int HelperSendInterMapSurfaceCommand(const ZSSurfaceCommand* command) = 0;              // 4
    virtual void HelperUpdateUserKeyTexts(const QStringList& texts) = 0;                              // 5
    virtual bool HelperHasTabPage(int view) = 0;                                                      // 6
};
