// The free callback that every record type owning memory shares: release what the record owns,
// then finish the release protocol with the type's own callback.
#pragma once

#include "zsmixerparam.h"

namespace tqMixerNS {

// The body of R::Release: frees the record's own members with freeOwn, then clears the callback or
// runs a foreign one once (ZSMixerParam::FinishRelease). Always 0.
template <class R, class FreeOwn>
int ReleaseOwnedRecord(ZSMixerParam* record, FreeOwn R::*freeOwn)
{
    R* self = static_cast<R*>(record);
    (self->*freeOwn)();
    self->FinishRelease(&R::Release);
    return 0;
}

}  // namespace tqMixerNS
