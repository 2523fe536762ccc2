// The layered menu style and the menu creation options.
#include "zcmenuuicustomization.h"

#include <cstring>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

// Holds one layer of menu look and combines two layers into one. The set-fields mask decides which
// fields count: a field whose bit is clear still holds a value, but merging passes over it. The
// member merge walks the mask bit by bit and leaves the copying to CopyField, while the static
// merge adds the handling of absent layers. The creation options are the same data with one mask
// bit preset.
ZCMenuUICustomization::ZCMenuUICustomization()
    : m_FontName("Geneva"),
      m_FontSize(14),
      m_Background{0, 0, 0, 255},
      m_SelectedBackground{0, 0, 0, 255},
      m_TextColours{{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}},
      m_Margin(1),
      m_Options(0),
      m_SetFields(0)
{}

bool ZCMenuUICustomization::IsEqual(const ZCMenuUICustomization& other) const
{
    // Unmarked fields are compared too, so two styles with the same mask still differ when an
    // unset font size is 14 in one and 12 in the other.
    if (other.m_FontName.c_str() == nullptr || std::strcmp(m_FontName.c_str(), other.m_FontName.c_str()) != 0)
        return false;
    return m_FontSize == other.m_FontSize &&
           std::memcmp(&m_Background, &other.m_Background, sizeof m_Background) == 0 &&
           std::memcmp(&m_SelectedBackground, &other.m_SelectedBackground, sizeof m_SelectedBackground) == 0 &&
           std::memcmp(m_TextColours, other.m_TextColours, sizeof m_TextColours) == 0 && m_Margin == other.m_Margin &&
           m_Options == other.m_Options && m_SetFields == other.m_SetFields;
}

namespace {

// Copies the field(s) that one mask bit covers.
void CopyField(ZCMenuUICustomization& to, const ZCMenuUICustomization& from, std::uint32_t bit)
{
    // Expects exactly one mask bit; a combination of bits would match no case and copy no option
    // either.
    switch (bit)
    {
    case ZCMenuUICustomization::eSetFontName:
        to.m_FontName = from.m_FontName;
        break;
    case ZCMenuUICustomization::eSetFontSize:
        to.m_FontSize = from.m_FontSize;
        break;
    case ZCMenuUICustomization::eSetBackground:
        to.m_Background = from.m_Background;
        break;
    case ZCMenuUICustomization::eSetSelectedBackground:
        to.m_SelectedBackground = from.m_SelectedBackground;
        break;
    case ZCMenuUICustomization::eSetTextColours:
        std::memcpy(to.m_TextColours, from.m_TextColours, sizeof to.m_TextColours);
        break;
    case ZCMenuUICustomization::eSetMargin:
        to.m_Margin = from.m_Margin;
        break;
    default:
    {
        // The three option bits: only the one option bit that this mask bit stands for.
        std::uint32_t option = 0;
        if (bit == ZCMenuUICustomization::eSetOptionNoCheckMarkColumn)
            option = ZCMenuUICustomization::eOptionNoCheckMarkColumn;
        else if (bit == ZCMenuUICustomization::eSetOptionItalic)
            option = ZCMenuUICustomization::eOptionItalic;
        else if (bit == ZCMenuUICustomization::eSetOptionBold)
            option = ZCMenuUICustomization::eOptionBold;
        // The other options in the target survive. With bit 0x80, target options 0x4 and source
        // options 0x3, the result is 0x6: italic comes over, bold stays, and the source's 0x1 is
        // left behind. A clear source bit is copied as well, so a layer can switch an option off.
        to.m_Options = (to.m_Options & ~option) | (from.m_Options & option);
        break;
    }
    }
}

}  // namespace

ZCMenuUICustomization ZCMenuUICustomization::MergeWith(const ZCMenuUICustomization& other) const
{
    ZCMenuUICustomization result;
    // If this style marks 0x3 and the other marks 0x2, the name comes from this one, the size from
    // the other, and the result's mask is 0x3. The loop ends at the highest field bit, so a new
    // field needs a higher bound.
    for (std::uint32_t bit = 0x1; bit <= 0x100; bit <<= 1)
    {
        if (other.m_SetFields & bit)
            CopyField(result, other, bit);
        else if (m_SetFields & bit)
            CopyField(result, *this, bit);
        else
            continue;
        result.m_SetFields |= bit;
    }
    return result;
}

// When both styles are given, result may be one of them, because the member merge builds a
// separate value before the assignment.
bool ZCMenuUICustomization::MergeWith(ZCMenuUICustomization* result, const ZCMenuUICustomization* first,
                                      const ZCMenuUICustomization* second)
{
    if (!first && !second)
        return false;
    if (!result)
        return false;
    if (!first)
        *result = *second;
    else if (!second)
        *result = *first;
    else
        *result = first->MergeWith(*second);
    return true;
}

ZCMenuCreationOptions::ZCMenuCreationOptions(short fontSize)
{
    m_FontName = "Geneva";
    m_FontSize = fontSize;
    // The option itself stays clear while its mask bit is set. As the second style of a merge,
    // this therefore overrides a first style that hides the column.
    m_SetFields = eSetOptionNoCheckMarkColumn;
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
