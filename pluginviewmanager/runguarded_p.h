// The exception guard of the library's exported functions: no exception may leave one, so their
// bodies run through RunGuarded, which turns anything thrown into an error code.
#pragma once

#include "zterr.h"

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

// Runs body (a callable returning an error code) and returns its result, or onException (by default
// eGenericErr) when it throws.
template <typename Body>
int RunGuarded(Body&& body, int onException = eGenericErr) noexcept
{
    try
    {
        return body();
    }
    catch (...)
    {
        return onException;
    }
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
