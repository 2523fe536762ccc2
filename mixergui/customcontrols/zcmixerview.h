// The abstract view: what the main window asks of every top-level page (surface and engine
// notifications, whether it is shown). Pure operations only; ZCGeneralTabPage answers some.
#pragma once

#include <QFrame>

class ZSSurfaceControlInfo;
namespace tqMixerNS {
struct ZSMixerBasicStruct;
}

class ZCMixerView : public QFrame
{
public:
    // The number after a function is its slot: its place among the class's own virtual functions, the destructor's 0.
    using QFrame::QFrame;
    ~ZCMixerView() override = default;

    virtual int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int notificationType) = 0;  // 1
    virtual int NotifyView_SurfaceCInfo_OnMainThread(const ZSSurfaceControlInfo* info) = 0;           // 2
    virtual void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct* record,
                                        int notificationType) = 0;                  // 3
    virtual bool IsShown() = 0;                                                     // 4
    virtual int NotifyChildViews(const tqMixerNS::ZSMixerBasicStruct* record) = 0;  // 5
    virtual void SetShown(const bool& shown) = 0;                                   // 6
};
