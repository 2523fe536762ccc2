// Out-of-line parts of the record traits: rebuilding the colour names of a palette read as bytes.
#include "zcmixerapiparamtraitsimpl.h"

#include <cstring>

namespace tqMixerNS {
namespace ParamTraitsDetail {

namespace {

// A fixed string lies as begin address, capacity, end address, then its buffer.
struct FixedStringImage
{
    uint64_t m_Begin;
    uint64_t m_Capacity;
    uint64_t m_End;
};
static_assert(sizeof(ZCFixedString<127>) == sizeof(FixedStringImage) + 128, "fixed string layout");

}  // namespace

bool RebuildPaletteNames(ZSMixerParamColorPalette& palette)
{
    bool wellFormed = true;
    for (ZSColorPaletteEntry& entry : palette.m_Colors)
    {
        // The stored addresses are the writer's; only their difference (the length) means
        // anything here. The text itself lies in the buffer that was copied with the record.
        FixedStringImage image;
        std::memcpy(&image, static_cast<const void*>(&entry.m_Name), sizeof(image));
        char text[128];
        std::memcpy(text, reinterpret_cast<const char*>(&entry.m_Name) + sizeof(image), sizeof(text));
        const uint64_t length = image.m_End - image.m_Begin;
        std::size_t n = 0;
        if (image.m_Capacity == 127 && image.m_End >= image.m_Begin && length <= 127)
        {
            n = static_cast<std::size_t>(length);
            if (const void* nul = std::memchr(text, '\0', n))
                n = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
        }
        else
        {
            wellFormed = false;
        }
        ::new (static_cast<void*>(&entry.m_Name)) ZCFixedString<127>();
        entry.m_Name.append(text, n);
    }
    return wellFormed;
}

}  // namespace ParamTraitsDetail
}  // namespace tqMixerNS
