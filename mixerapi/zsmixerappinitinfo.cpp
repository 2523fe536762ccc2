// Initial values of the start-up information record.
#include "zsmixerappinitinfo.h"

#include <cstring>

// Brings a new start-up record into a defined state: the initialiser list nulls the text pointers
// and sets the single values, and the body fills the larger arrays. Zero is not the default
// throughout, as some fields start at 1, -1 or 14.
ZSMixerAppInitInfo::ZSMixerAppInitInfo()
    : m_pNameVariantsText(nullptr),
      m_pEmptyText1(nullptr),
      m_pEmptyText2(nullptr),
      m_pSessionExtensionText(nullptr),
      m_Reserved408(0),
      m_Reserved416(-1),
      m_ShowCachingText(1),
      m_LoadLastSession(1),
      m_Reserved422{},
      m_UncleanShutdown(0),
      m_Reserved426{},
      m_Reserved428(0),
      m_Reserved432(-1),
      m_Reserved436(0),
      m_Flags440{0, 1, 1, 0},
      m_Flags444{0, 1},
      m_MenuCreationOptions(14),
      m_Reserved768(-1),
      m_Reserved772(0)
{
    std::memset(m_LibraryWords, 0, sizeof m_LibraryWords);
    std::memset(m_LibraryBytes, 0, sizeof m_LibraryBytes);
    std::memset(m_StartupAccumulator, 0, sizeof m_StartupAccumulator);
    std::memset(m_Reserved252, 0, sizeof m_Reserved252);
    std::memset(m_Pad276, 0, sizeof m_Pad276);
    // All 24 entries of both tables start at 2. The bound is a literal, so it must follow any
    // change to the arrays' length.
    for (int i = 0; i < 24; ++i)
    {
        m_Values446.m_Values[i] = 2;
        m_Values542.m_Values[i] = 2;
    }
}
