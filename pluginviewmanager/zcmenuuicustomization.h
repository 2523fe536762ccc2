// The layered style of popup menus: a set of optional overrides (font, colours, margin, options),
// each marked by a bit in a mask, merged item over menu over parent menus over the system's look.
#pragma once

#include "zcfixedstring.h"

#include <cstdint>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

// Red, green, blue, alpha.
struct ZSMenuColour
{
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;
};

class ZCMenuUICustomization
{
public:
    // Options.
    enum : std::uint32_t
    {
        eOptionNoCheckMarkColumn = 0x1,
        eOptionItalic = 0x2,
        eOptionBold = 0x4
    };
    // Bits of the set-fields mask.
    enum : std::uint32_t
    {
        eSetFontName = 0x1,
        eSetFontSize = 0x2,
        eSetBackground = 0x4,
        eSetSelectedBackground = 0x8,
        eSetTextColours = 0x10,
        eSetMargin = 0x20,
        eSetOptionNoCheckMarkColumn = 0x40,
        eSetOptionItalic = 0x80,
        eSetOptionBold = 0x100,
        eSetAll = 0x1FF
    };
    enum
    {
        eTextNormal = 0,
        eTextDisabled = 1,
        eTextSelected = 2
    };

    ZCMenuUICustomization();

    // Equal font-name texts, size, all five colours, margin, options and mask.
    bool IsEqual(const ZCMenuUICustomization& other) const;
    // A new value: per mask bit the argument's field when it sets it, else this one's when it
    // does; fields set by neither stay at their defaults with the bit clear.
    ZCMenuUICustomization MergeWith(const ZCMenuUICustomization& other) const;
    // Both null: false, result untouched. One null: a copy of the other. Else first merged with
    // second (the second wins). True otherwise.
    static bool MergeWith(ZCMenuUICustomization* result, const ZCMenuUICustomization* first,
                          const ZCMenuUICustomization* second);

    ZCFixedString<63> m_FontName;
    std::int16_t m_FontSize;  // the font's height in logical units
    ZSMenuColour m_Background;
    ZSMenuColour m_SelectedBackground;
    ZSMenuColour m_TextColours[3];  // normal, disabled, selected
    std::int32_t m_Margin;          // vertical text offset and half the extra item height
    std::uint32_t m_Options;
    std::uint32_t m_SetFields;
};

static_assert(sizeof(ZCMenuUICustomization) == 128, "the style is 128 bytes inside the item record");

// Options a popup menu is created with: the font size given, the check-mark column explicitly
// shown (mask 0x40); font name and size are stored but not marked set, so a plain menu draws with
// the system's menu font.
class ZCMenuCreationOptions : public ZCMenuUICustomization
{
public:
    ZCMenuCreationOptions() : ZCMenuCreationOptions(14) {}
    explicit ZCMenuCreationOptions(short fontSize);
};

static_assert(sizeof(ZCMenuCreationOptions) == 128, "creation options are the style, nothing more");

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
