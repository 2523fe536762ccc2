// A scope object that event handlers of the user interface place at their start. It holds a pool on
// platforms that need one per event; on this one it holds nothing and does nothing.
#pragma once

namespace tqTarnoV12_3_0_112 {
namespace Utils {

class ZCStNSAutoreleasePool
{
public:
    ZCStNSAutoreleasePool() : m_pPool(nullptr) {}
    ~ZCStNSAutoreleasePool() {}
    ZCStNSAutoreleasePool(const ZCStNSAutoreleasePool&) = delete;
    ZCStNSAutoreleasePool& operator=(const ZCStNSAutoreleasePool&) = delete;

private:
    [[maybe_unused]] void* m_pPool;
};

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
