// MurmurHash64A, written from the published description of the algorithm (64-bit blocks read
// little-endian, multiplier 0xC6A4A7935BD1E995, shift 47).
#include "zmurmurhash.h"

#include <cstring>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

std::uint64_t MurmurHash64A(const void* key, std::size_t length, std::uint64_t seed)
{
    const std::uint64_t m = 0xC6A4A7935BD1E995ULL;
    const int r = 47;
    std::uint64_t h = seed ^ (static_cast<std::uint64_t>(length) * m);

    const unsigned char* data = static_cast<const unsigned char*>(key);
    const std::size_t blocks = length / 8;
    for (std::size_t i = 0; i < blocks; ++i)
    {
        std::uint64_t k;
        std::memcpy(&k, data + i * 8, sizeof k);  // little-endian host
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }

    const unsigned char* tail = data + blocks * 8;
    const std::size_t rest = length & 7;
    if (rest != 0)
    {
        for (std::size_t i = rest; i-- > 0;)
            h ^= static_cast<std::uint64_t>(tail[i]) << (8 * i);
        h *= m;
    }

    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
