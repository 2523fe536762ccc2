// The normalisation behind GetNormalizedMemoryUsagePercent, for figures given by the caller (tests).
#pragma once

namespace tqTarnoV12_3_0_112 {
namespace Utils {

double NormalizedMemoryUsagePercent(double available, double total, bool virtualMemory);

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
