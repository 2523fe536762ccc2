// Delay-unit names, delay texts and palette colours.
#include "zcconvertutils.h"

#include <cstring>
#include <memory>

#include "utils/zlog.h"
#include "zcmixerallgetter.h"
#include "zemixerparamtype.h"
#include "zsmixerparamconfig.h"
#include "zunumbers.h"

// Translates delay units to and from their names, trims delay texts and looks up palette colours.
// The table is indexed by unit, so each row's number must equal its position; the last row is only
// the answer for unknown units.
const ZCConvertUtils::ZSDelayUnitDesc ZCConvertUtils::s_delayUnitsDesc[6] = {
    {0, "sam"}, {1, "ms"}, {2, "ft."}, {3, "m"}, {4, "micro"}, {5, "unkn."},
};

namespace {
constexpr int kLastDelayUnit = 4;
constexpr int kUnknownEntry = 5;
}  // namespace

const char* ZCConvertUtils::GetDelayUnitAsString(int unit)
{
    if (unit < 0 || unit > kLastDelayUnit)
    {
        ZLOG(6, "GetCurrentDelayUnitAsString val: " << unit << " not implemented");
        return s_delayUnitsDesc[kUnknownEntry].m_Name;
    }
    const ZSDelayUnitDesc& entry = s_delayUnitsDesc[unit];
    // Catches a table whose rows were reordered; the name at that position is returned anyway.
    if (entry.m_Unit != unit)
        ZLOG(6, "Mismatch in ZCConvertUtils::s_delayUnitsDesc: " << unit << " is not " << entry.m_Name);
    return entry.m_Name;
}

int ZCConvertUtils::GetDelayUnitFromString(const char* name)
{
    if (name == nullptr)
        return -1;
    // The search stops before the last row, so "unkn." gives -1, not 5.
    for (int i = 0; i <= kLastDelayUnit; ++i)
        if (std::strcmp(s_delayUnitsDesc[i].m_Name, name) == 0)
            return s_delayUnitsDesc[i].m_Unit;
    return -1;
}

double ZCConvertUtils::StringToDouble(const std::string& text)
{
    return text.empty() ? 0.0 : tqTarnoV12_3_0_112::ZUStod(text.c_str());
}

void ZCConvertUtils::ParseDelayValue(const std::string& value, int unit, std::string& out)
{
    // For unit 0, "48.5" becomes "48". Without a point, find gives npos and substr keeps the whole
    // text.
    out = unit == 0 ? value.substr(0, value.find('.')) : value;
}

uint32_t ZCPaletteColorUtils::GetPaletteColor(unsigned index) const
{
    if (index == 0 || m_pParamGetter == nullptr)
        return 0;
    // 19,881 bytes: too large for the stack of a GUI callback.
    auto palette = std::make_unique<tqMixerNS::ZSMixerParamColorPalette>();
    // A failed read is treated as an empty palette, so no index finds a colour.
    if (m_pParamGetter->GetParam(palette.get()) != 0)
        palette->m_Count = 0;
    return palette->GetColor(index);
}
