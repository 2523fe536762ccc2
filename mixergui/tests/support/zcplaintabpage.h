// A top-level tab page with nothing on it, for tests that need pages to add, show, detach and
// count without the weight of a real view.
#pragma once

#include "zcgeneraltabpage.h"

class ZCPlainTabPage : public ZCGeneralTabPage
{
public:
    ZCPlainTabPage(const QString& name, uint16_t tabId, QWidget* parent = nullptr)
        : ZCGeneralTabPage(name, tabId, parent)
    {
        setObjectName(name);
    }
    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo*, int) override { return 0; }
    void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct*, int) override {}
};
