// Counting process-heap allocator.
#include "zcsimallocator.h"

#include <cstdlib>
#include <cstring>

// Allocates size + kHeader bytes, stores the size in front and hands out the address behind it, so
// that Free can step back, read the size and take exactly that off the live counts.
void* ZCSimAllocator::Allocate(std::size_t size)
{
    auto* raw = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (raw == nullptr)
        return nullptr;
    std::memcpy(raw, &size, sizeof size);
    m_Allocations.fetch_add(1);
    m_LiveBytes.fetch_add(size);
    const std::size_t live = m_LiveBlocks.fetch_add(1) + 1;
    std::size_t peak = m_PeakBlocks.load();
    // A failed exchange reloads peak, so the loop ends once another thread has stored a peak at
    // least as high.
    while (live > peak && !m_PeakBlocks.compare_exchange_weak(peak, live))
    {}
    return raw + kHeader;
}

void ZCSimAllocator::Free(void*& block)
{
    if (block == nullptr)
        return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    std::size_t size;
    // Read before the free, while the header still exists.
    std::memcpy(&size, raw, sizeof size);
    std::free(raw);
    block = nullptr;
    m_Frees.fetch_add(1);
    m_LiveBytes.fetch_sub(size);
    m_LiveBlocks.fetch_sub(1);
}

ZSSimAllocatorStats ZCSimAllocator::Stats() const
{
    ZSSimAllocatorStats s;
    s.m_LiveBlocks = m_LiveBlocks.load();
    s.m_LiveBytes = m_LiveBytes.load();
    s.m_Allocations = m_Allocations.load();
    s.m_Frees = m_Frees.load();
    s.m_PeakBlocks = m_PeakBlocks.load();
    return s;
}
