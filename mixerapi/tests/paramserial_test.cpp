// The serialised record form: sizes and bytes of the forms written, what reading gives back, and
// the strings a peer may send that must be refused (short, wrong kind or type, lengths past the
// string or the record, text capacity broken). Crash inputs found by the fuzzer are replayed from
// tests/data/paramserial/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "zcmixerapiparamtraitsregistry.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamscope.h"
#include "zsmixerparamsurfacetypes.h"

using namespace tqMixerNS;

namespace {

const ZCApiParamTraits& Traits(int id)
{
    return *ZCMixerApiParamTraitsRegistry::GetInstance().GetTraits(id);
}

// Reads a form the way a peer's string is read: through the traits of the string's own id.
ZTMixerParamPtr Read(const std::string& form)
{
    int32_t type = -1;
    if (form.size() >= 48)
        std::memcpy(&type, form.data() + 44, 4);
    return Traits(type).Deserialize(form);
}

template <class V>
void Put(std::string& form, std::size_t offset, V value)
{
    std::memcpy(&form[offset], &value, sizeof(V));
}

template <class V>
V Get(const std::string& form, std::size_t offset)
{
    V value;
    std::memcpy(&value, form.data() + offset, sizeof(V));
    return value;
}

template <class T>
T& As(const ZTMixerParamPtr& p)
{
    return static_cast<T&>(*p);
}

}  // namespace

TEST(ParamSerial, PlainParameterIsPrefixAndHeader)
{
    ZTMixerParamPtr plain = Traits(4001).Create();
    plain->m_Value = 3;
    plain->m_Extra1 = 4;
    plain->m_Extra2 = 5;
    plain->m_Extra3 = 6;
    plain->m_Extra4 = 7;
    const std::string form = Traits(4001).Serialize(*plain);
    ASSERT_EQ(form.size(), 57u);
    EXPECT_EQ(Get<uint64_t>(form, 0), 0u);
    EXPECT_EQ(Get<uint64_t>(form, 8), 41u);
    EXPECT_EQ(0, std::memcmp(form.data() + 16, plain.get(), 41));

    ZTMixerParamPtr back = Read(form);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_Type, 4001);
    EXPECT_EQ(back->m_Value, 3);
    EXPECT_EQ(back->m_Extra1, 4);
    EXPECT_EQ(back->m_Extra2, 5);
    EXPECT_EQ(back->m_Extra3, 6);
    EXPECT_EQ(back->m_Extra4, 7);
    EXPECT_EQ(back->m_pfnFree, nullptr);
}

TEST(ParamSerial, TextTail)
{
    ZTMixerParamPtr note = Traits(eMixerParamType_SceneNote).Create();
    As<ZSMixerParamStr>(note).m_Str = "abc";
    std::string form = Traits(eMixerParamType_SceneNote).Serialize(*note);
    ASSERT_EQ(form.size(), 69u);
    EXPECT_EQ(Get<uint64_t>(form, 57), 3u);
    EXPECT_EQ(form.substr(65), std::string("abc\0", 4));
    ZTMixerParamPtr back = Read(form);
    ASSERT_NE(back, nullptr);
    const ZCFixedString<1023>& text = As<ZSMixerParamStr>(back).m_Str;
    EXPECT_STREQ(text.c_str(), "abc");
    EXPECT_EQ(text.c_str(), reinterpret_cast<const char*>(&text) + 24);

    // A stored length past the capacity is cut at it; a NUL inside the length ends the text.
    std::string longer = form.substr(0, 57);
    longer.append(8, '\0');
    Put<uint64_t>(longer, 57, 2000);
    longer.append(2000, 'x');
    longer.push_back('\0');
    back = Read(longer);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(As<ZSMixerParamStr>(back).m_Str.size(), 1023u);

    std::string withNul = form.substr(0, 57) + std::string(8, '\0') + std::string("ab\0de\0", 6);
    Put<uint64_t>(withNul, 57, 5);
    back = Read(withNul);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(As<ZSMixerParamStr>(back).m_Str.c_str(), "ab");

    // Text that runs past the end of the string is refused.
    std::string cut = form.substr(0, form.size() - 1);
    EXPECT_EQ(Read(cut), nullptr);
    std::string huge = form;
    Put<uint64_t>(huge, 57, UINT64_MAX);
    EXPECT_EQ(Read(huge), nullptr);
}

TEST(ParamSerial, FixedSizeAndCountedForms)
{
    ZTMixerParamPtr track = Traits(eMixerParamType_MixerSettingCueAlternate).Create();
    EXPECT_EQ(Traits(eMixerParamType_MixerSettingCueAlternate).Serialize(*track).size(), 65u);

    const ZCApiParamTraits& cidsTraits = Traits(eMixerParamType_SceneScopeCIDs);
    ZTMixerParamPtr cids = cidsTraits.Create();
    auto& scope = As<ZSMixerParamCIDsScope>(cids);
    scope.m_Count = 3;
    scope.m_ControlIDs[2].m_Element = 9;
    std::string form = cidsTraits.Serialize(*cids);
    ASSERT_EQ(form.size(), 162u);
    EXPECT_EQ(Get<uint64_t>(form, 8), 146u);
    scope.m_ControlIDs[3].m_Element = 9;  // beyond the count: not carried
    ZTMixerParamPtr back = Read(form);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(As<ZSMixerParamCIDsScope>(back).m_ControlIDs[2].m_Element, 9);
    EXPECT_TRUE(As<ZSMixerParamCIDsScope>(back).m_ControlIDs[3].IsEmpty());
    EXPECT_EQ(As<ZSMixerParamCIDsScope>(back).m_ControlIDs[2047].m_Size, 32u);

    scope.m_Count = 5000;
    form = cidsTraits.Serialize(*cids);
    EXPECT_EQ(Get<uint64_t>(form, 8), 65586u);
    back = Read(form);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(As<ZSMixerParamCIDsScope>(back).m_Count, 5000u);

    ZTMixerParamPtr pars = Traits(eMixerParamType_SceneScopePars).Create();
    As<ZSMixerParamParsScope>(pars).m_Count = 2;
    EXPECT_EQ(Traits(eMixerParamType_SceneScopePars).Serialize(*pars).size(), 75u);
}

TEST(ParamSerial, MemoryObjectTail)
{
    const ZCApiParamTraits& traits = Traits(eMixerParamType_List);
    ZTMixerParamPtr list = traits.Create();
    As<ZSMixerParamMemObj>(list).m_ControlID.m_Element = 12;
    ASSERT_EQ(As<ZSMixerParamMemObj>(list).m_Data.Assign("0123456789", 10), 0);
    const std::string form = traits.Serialize(*list);
    ASSERT_EQ(form.size(), 99u);
    ZTMixerParamPtr back = Read(form);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_pfnFree, &ZSMixerParamMemObj::Release);
    EXPECT_EQ(As<ZSMixerParamMemObj>(back).m_ControlID.m_Element, 12);
    const auto& data = As<ZSMixerParamMemObj>(back).m_Data;
    ASSERT_EQ(data.GetPtrSize(), 10u);
    EXPECT_NE(data.GetPtr(), As<ZSMixerParamMemObj>(list).m_Data.GetPtr());
    EXPECT_EQ(0, std::memcmp(data.GetPtr(), "0123456789", 10));

    std::string lying = form;
    Put<uint64_t>(lying, 57 + 24, 11);  // one byte more than the string holds
    EXPECT_EQ(Read(lying), nullptr);
    // Record bytes reaching into the memory object would hand it foreign addresses.
    std::string tooLong =
        form.substr(0, 16) + std::string(reinterpret_cast<const char*>(list.get()), 97) + form.substr(57);
    Put<uint64_t>(tooLong, 8, 97);
    EXPECT_EQ(Read(tooLong), nullptr);
}

TEST(ParamSerial, SceneListTail)
{
    const ZCApiParamTraits& traits = Traits(eMixerParamType_ScenesList);
    ZTMixerParamPtr scenes = traits.Create();
    auto& list = As<ZSMixerParamScenesList>(scenes);
    EXPECT_EQ(traits.Serialize(*scenes).size(), 65u);

    list.m_Count = 2;
    list.m_Scenes[0].m_Name = "Intro";
    list.m_Scenes[0].m_SceneValue = 77;
    list.m_Scenes[1].m_SceneInfo3 = 5;
    std::string form = traits.Serialize(*scenes);
    ASSERT_EQ(form.size(), 112u);
    ZTMixerParamPtr back = Read(form);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(As<ZSMixerParamScenesList>(back).m_Scenes[0].m_Name.c_str(), "Intro");
    EXPECT_EQ(As<ZSMixerParamScenesList>(back).m_Scenes[0].m_SceneValue, -1);
    EXPECT_EQ(As<ZSMixerParamScenesList>(back).m_Scenes[1].m_SceneInfo3, 5);

    list.m_Count = 1200;
    form = traits.Serialize(*scenes);
    EXPECT_EQ(Get<uint32_t>(form, 61), 1200u);
    back = Read(form);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(As<ZSMixerParamScenesList>(back).m_Count, 1000u);

    // A count that promises more scenes than the string holds is refused.
    std::string promise = traits.Serialize(*scenes).substr(0, 65);
    Put<uint32_t>(promise, 61, 3);
    EXPECT_EQ(Read(promise), nullptr);
}

TEST(ParamSerial, PaletteNamesPointIntoTheNewRecord)
{
    const ZCApiParamTraits& traits = Traits(eMixerParamType_ColorPalette);
    ZTMixerParamPtr palette = traits.Create();
    As<ZSMixerParamColorPalette>(palette).m_Count = 2;
    As<ZSMixerParamColorPalette>(palette).m_Colors[1].m_Name = "Drums";
    const std::string form = traits.Serialize(*palette);
    ASSERT_EQ(form.size(), 16u + 19893u);
    palette.reset();  // the addresses in the form now point nowhere
    ZTMixerParamPtr back = Read(form);
    ASSERT_NE(back, nullptr);
    for (const ZSColorPaletteEntry& entry : As<ZSMixerParamColorPalette>(back).m_Colors)
        EXPECT_EQ(entry.m_Name.c_str(), reinterpret_cast<const char*>(&entry.m_Name) + 24);
    EXPECT_STREQ(As<ZSMixerParamColorPalette>(back).m_Colors[1].m_Name.c_str(), "Drums");

    // A stored name longer than its capacity, or of another capacity, is refused.
    std::string broken = form;
    const std::size_t name1 = 16 + 45 + 155;  // the second entry's name
    Put<uint64_t>(broken, name1 + 16, Get<uint64_t>(broken, name1) + 500);
    EXPECT_EQ(Read(broken), nullptr);
    broken = form;
    Put<uint64_t>(broken, name1 + 8, 1023);
    EXPECT_EQ(Read(broken), nullptr);
}

TEST(ParamSerial, RefusedStrings)
{
    const std::string good = Traits(4001).Serialize(*Traits(4001).Create());
    EXPECT_NE(Read(good), nullptr);

    struct Case
    {
        const char* m_Name;
        std::string m_Form;
    };
    std::vector<Case> cases;
    cases.push_back({"56 bytes", good.substr(0, 56)});
    cases.push_back({"empty", std::string()});
    std::string kind = good;
    Put<int32_t>(kind, 20, 1);
    cases.push_back({"kind 1", kind});
    for (int32_t id : {-1, 12000, 3011, -5})
    {
        std::string type = good;
        Put<int32_t>(type, 44, id);
        cases.push_back({"type out of range", type});
    }
    std::string shortRecord = good;
    Put<uint64_t>(shortRecord, 8, 40);
    cases.push_back({"record shorter than the header", shortRecord});
    std::string longRecord = good;
    Put<uint64_t>(longRecord, 8, 42);
    cases.push_back({"record length past the string", longRecord});
    std::string hugeRecord = good;
    Put<uint64_t>(hugeRecord, 8, UINT64_MAX);
    cases.push_back({"record length at the limit", hugeRecord});
    // A track record (49 bytes) claimed for a plain parameter's id: larger than that record.
    ZTMixerParamPtr track = Traits(eMixerParamType_MixerSettingCueAlternate).Create();
    std::string wrongType = Traits(eMixerParamType_MixerSettingCueAlternate).Serialize(*track);
    Put<int32_t>(wrongType, 44, 4001);
    cases.push_back({"record longer than the created one", wrongType});
    // Types without creation, and types that do not serialise, read nothing.
    ZSMixerParamTrackTypes types(1);
    types.m_Type = eMixerParamType_TrackTypes;
    cases.push_back({"track types", Traits(eMixerParamType_TrackTypes).Serialize(types)});

    for (const Case& c : cases)
        EXPECT_EQ(Read(c.m_Form), nullptr) << c.m_Name;

    // A form read through the traits of another record type is refused.
    ZTMixerParamPtr note = Traits(eMixerParamType_SceneNote).Create();
    const std::string text = Traits(eMixerParamType_SceneNote).Serialize(*note);
    EXPECT_EQ(Traits(eMixerParamType_ScenesList).Deserialize(text), nullptr);
    EXPECT_EQ(Traits(eMixerParamType_List).Deserialize(text), nullptr);
    EXPECT_EQ(Traits(eMixerParamType_AvailableSurfaceTypesInfo).Deserialize(text), nullptr);
    ZSMixerParamSurfaceTypes surfaces(eMixerParamType_AvailableSurfaceTypesInfo);
    EXPECT_TRUE(Traits(eMixerParamType_AvailableSurfaceTypesInfo).Serialize(surfaces).empty());
    // The same record type under another id is read by that id.
    ZTMixerParamPtr viaOther = Traits(eMixerParamType_SessionFolder).Deserialize(text);
    ASSERT_NE(viaOther, nullptr);
    EXPECT_EQ(viaOther->m_Type, eMixerParamType_SceneNote);

    // An id in range that was never registered reads as a plain header with that id.
    std::string unregistered = good;
    Put<int32_t>(unregistered, 44, 2005);
    ZTMixerParamPtr plain = Read(unregistered);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_Type, 2005);
}

// Every input the fuzzer ever crashed on reads without harm now; the hand-made hostile inputs
// (named "refuse-...") are refused.
TEST(ParamSerial, FuzzRegressions)
{
    const char* root = std::getenv("KQ4_TEST_DATA_DIR");
    const std::string folder =
        std::string(root != nullptr ? root : KQ4_MIXERAPI_SOURCE_DIR) + "/tests/data/paramserial";
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr) << folder;
    int replayed = 0;
    while (dirent* entry = readdir(dir))
    {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(folder + "/" + entry->d_name, std::ios::binary);
        const std::string form((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry->d_name);
        ZTMixerParamPtr record = Read(form);
        if (std::strncmp(entry->d_name, "refuse-", 7) == 0)
        {
            EXPECT_EQ(record, nullptr);
        }
        if (record)
        {
            const ZCApiParamTraits& traits = Traits(record->m_Type);
            ZTMixerParamPtr copy = traits.Clone(*record);
            EXPECT_NE(copy, nullptr);
            traits.Serialize(*record);
        }
        ++replayed;
    }
    closedir(dir);
    EXPECT_GT(replayed, 0);
}
