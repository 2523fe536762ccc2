// MurmurHash64A, the 64-bit hash that keys shared fonts and named bitmaps by their description.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

std::uint64_t MurmurHash64A(const void* key, std::size_t length, std::uint64_t seed);

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
