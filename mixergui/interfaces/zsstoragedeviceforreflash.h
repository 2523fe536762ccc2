// One storage device of a DSP server that a firmware update can be written to, as the firmware
// dialog lists them; its index is what the update command carries back to the engine.
#pragma once

#include <cstdint>
#include <string>

struct ZSStorageDeviceForReflash
{
    std::string m_Name;
    std::string m_Type;  // "ATA", "USB Storage", "SCSI"
    std::string m_Description;
    int32_t m_Index = -1;
};
