// Registration of the mixer API's Qt meta-types.
#include "zsmixerapimetatypes.h"

namespace tqMixerNS {

int RegisterControlIDMetaType()
{
    return qRegisterMetaType<ZSControlID>("ZSControlID");
}

}  // namespace tqMixerNS
