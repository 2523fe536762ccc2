// The KQ4's user-key handler: this product's function tables and key menu.
#pragma once

#include "zcuserkeyhandler.h"

class ZCUserKeyHandler_KQ4 : public ZCUserKeyHandler
{
    Q_OBJECT
public:
    ZCUserKeyHandler_KQ4(ZIUserKeyHandlerHelperIntf* helper, QWidget* mainWindow);

    void PrepareKeyMenu(const ZTUserKey& key) override;

    // The builders, public so that a second run can be observed.
    int buildMenuInfo_slotText_Self() override;
    int buildMenuInfo_trackPrefix_Self() override;
    int buildMenuInfo_slotShortText_Self() override;
    int buildMenuInfo_tabNames_Self() override;
    int buildMenuInfo_shortDesc_Self() override;
    int buildMenuInfo_longDesc_Self() override;
};
