// Memory figures of the system and of the process, as the status line's memory sampling shows them.
#pragma once

namespace tqTarnoV12_3_0_112 {
namespace Utils {

// The share of memory in use, 0 to 100. false: the system's commit figures (physical memory and
// swap); true: this process's virtual address space, with a small reserve counted as used. Returns 0.
int GetNormalizedMemoryUsagePercent(double& percentInUse, bool virtualMemory);
// The system's commit limit (memory + swap), what is still available of it, and their difference.
int GetPhysicalMemoryRawData(unsigned long long& total, unsigned long long& available, unsigned long long& used);
// The same for this process's virtual address space.
int GetVirtualMemoryRawData(unsigned long long& total, unsigned long long& available, unsigned long long& used);

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
