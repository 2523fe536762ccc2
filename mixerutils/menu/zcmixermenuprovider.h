// The provider a menu owner hands to the routing menus: mixer-struct reads and writes, and the
// question whether outputs that other strips hold may be taken.
#pragma once

#include <string>
#include <vector>

#include "zcmixerstructprovider.h"

namespace tqMixerMenuUtilsNS {

class ZCMixerMenuProvider : public ZCMixerStructProvider
{
public:
    // True to take the outputs; the lines name what would be taken.
    virtual bool ConfirmOutputsTakeover(const std::vector<std::string>& lines) = 0;
};

}  // namespace tqMixerMenuUtilsNS
