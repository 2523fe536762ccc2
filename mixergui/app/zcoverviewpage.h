// The overview page as the application builds it: the overview tab, plus the unpacking of the
// application's own GUI-thread events (ZCGUICustomEvent), which the tab's library cannot see.
#pragma once

#include "zcoverviewtab.h"

class ZCOverviewPage : public ZCOverviewTab
{
public:
    using ZCOverviewTab::ZCOverviewTab;

protected:
    void customEvent(QEvent* event) override;
};
