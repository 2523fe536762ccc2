// What the patch tab and the main window share of the console's delay units and channel colours:
// the names of the delay units the engine reports beside a delay value, the reading of a reported
// delay text, and the colour of a palette index. The engine does the arithmetic; nothing here
// converts delay values.
#pragma once

#include <cstdint>
#include <string>

class ZCMixerParamGetter;

class ZCConvertUtils
{
public:
    struct ZSDelayUnitDesc
    {
        int32_t m_Unit;
        const char* m_Name;
    };
    // Samples, milliseconds, feet, metres, microseconds, then the answer for anything else.
    static const ZSDelayUnitDesc s_delayUnitsDesc[6];

    // The name of a unit; "unkn." (with a level-6 log line) for a unit outside 0 to 4.
    static const char* GetDelayUnitAsString(int unit);
    // The unit (0 to 4) whose name equals the text exactly; -1 when none does.
    static int GetDelayUnitFromString(const char* name);
    // 0 for an empty text, else the text's decimal value (0 when it is not a number).
    static double StringToDouble(const std::string& text);
    // Samples are whole: for unit 0 the text before the first "."; every other unit keeps the
    // whole text.
    static void ParseDelayValue(const std::string& value, int unit, std::string& out);
};

// The colour of a channel-palette index, read from the engine's palette.
class ZCPaletteColorUtils
{
public:
    explicit ZCPaletteColorUtils(ZCMixerParamGetter* getter) : m_pParamGetter(getter) {}

    // 0xRRGGBB of the 1-based index; 0 for index 0 (no read), an index past the palette's count,
    // or a failed read.
    uint32_t GetPaletteColor(unsigned index) const;

private:
    ZCMixerParamGetter* m_pParamGetter;
};
