// The allocator of event memory: process-heap blocks with counts, so a block that is never freed
// shows in the statistics.
#pragma once

#include <atomic>
#include <cstddef>

#include "simsurfacedriver.h"
#include "zccommunicator.h"

class ZCSimAllocator final : public ZCAllocator
{
public:
    void* Allocate(std::size_t size) override;
    void Free(void*& block) override;

    ZSSimAllocatorStats Stats() const;

private:
    // Each block carries its size in front of it so that the live byte count stays exact.
    static constexpr std::size_t kHeader = 16;

    std::atomic<std::size_t> m_LiveBlocks{0};
    std::atomic<std::size_t> m_LiveBytes{0};
    std::atomic<std::size_t> m_Allocations{0};
    std::atomic<std::size_t> m_Frees{0};
    std::atomic<std::size_t> m_PeakBlocks{0};
};
