// The bundle container through the manager: file names from keys, redirections, archives, loading,
// adding, updating, deleting and writing back, and the refusal of anything outside the resources
// folder.
#include "rm/tests/zcresbundlefixture.h"
#include "rm/zcrescontainer_bundle.h"

#include <cstring>
#include <filesystem>

using namespace tqTarnoV12_3_0_112;
using FM::ZCStPath;

namespace {

TEST_F(ZCResBundleTest, LoadsFilesRedirectionsAndArchiveEntries)
{
    MakeStandardBundle();
    WriteText(m_Resources + "/PNG_/9.png", "nine");  // its own file wins over nothing
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);

    struct Case
    {
        const char* type;
        const char* id;
        const char* text;
    };
    const Case cases[] = {
        {"PNG_", "1", "one"},       {"PNG_", "128", "shared"},  // through the redirection
        {"ICON", "1", "icon one"},                              // from Contents/ICON.zip
        {"ICON", "2", "icon two"},  // entry in a folder of the archive, found by its last element
        {"TEXT", "hello", "hello"}, {"PNG_", "9", "nine"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::string(k.type) + "/" + k.id);
        const ZCResKey key(k.type, k.id);
        EXPECT_TRUE(RM::DoesResourceExist(c, key));
        size_t rawSize = 0;
        EXPECT_EQ(RM::GetRawResSize(c, key, rawSize), 0);
        EXPECT_EQ(rawSize, strlen(k.text));
        ZTResourceType* r = nullptr;
        ASSERT_EQ(RM::GetAResource(c, key, r, 0), 0);
        EXPECT_EQ(DataText(r), k.text);
        EXPECT_EQ(RM::ReleaseResource(r), 0);
        EXPECT_EQ(r, nullptr);
    }
    EXPECT_EQ(Loaded(c), 0u);

    ZCStPath path;
    EXPECT_EQ(RM::GetPathToTheoreticalFile(c, ZCResKey("PNG_", "128"), path), 0);
    EXPECT_EQ(path.GetPathString().compare((m_Resources + "/PNG_/128.png").c_str()), 0);
    EXPECT_EQ(RM::GetPathToActualFile(c, ZCResKey("PNG_", "128"), path), 0);
    EXPECT_EQ(path.GetPathString().compare((m_Resources + "/PNG_/shared/a.png").c_str()), 0);
    EXPECT_EQ(RM::GetPathToActualFile(c, ZCResKey("ICON", "2"), path), 0);
    EXPECT_EQ(path.GetPathString().compare((m_Bundle + "/Contents/ICON.zip").c_str()), 0);
    ZCResKey small("PNG_", "128");
    small.m_Name = "small";
    EXPECT_EQ(RM::GetPathToTheoreticalFile(c, small, path), eRMResNotFound);
    EXPECT_EQ(path.GetPathString().compare((m_Resources + "/PNG_/128!small.png").c_str()), 0);
    // Not found: -3000, and the theoretical place is still given.
    EXPECT_EQ(RM::GetPathToTheoreticalFile(c, ZCResKey("PNG_", "5"), path), eRMResNotFound);
    EXPECT_EQ(path.GetPathString().compare((m_Resources + "/PNG_/5.png").c_str()), 0);

    // When the resource's own file exists, its redirection is not consulted.
    WriteText(m_Resources + "/PNG_/128.png", "own");
    ZTResourceType* r = nullptr;
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("PNG_", "128"), r, 0), 0);
    EXPECT_EQ(DataText(r), "own");
    RM::ReleaseResource(r);
}

TEST_F(ZCResBundleTest, NothingOutsideTheResourcesFolderIsReadOrWritten)
{
    MakeStandardBundle();
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);

    const ZCResKey escaping[] = {
        ZCResKey("PNG_", "7"),                    // redirected to a file beside the bundle
        ZCResKey("PNG_", "8"),                    // redirected to Contents/.. (inside the bundle, not its resources)
        ZCResKey("PNG_", "../../../../outside"),  // the key itself climbs out
        ZCResKey("..", "..\\..\\..\\outside"),
    };
    for (const ZCResKey& key : escaping)
    {
        SCOPED_TRACE(key.str().c_str());
        EXPECT_FALSE(RM::DoesResourceExist(c, key));
        ZTResourceType* r = nullptr;
        EXPECT_EQ(RM::GetAResource(c, key, r, 0), eRMResNotFound);
        EXPECT_EQ(r, nullptr);
        Utils::ZCStMemObj bytes;
        EXPECT_EQ(RM::GetRawResourceData(c, key, bytes), eRMResNotFound);
        size_t size = 0;
        EXPECT_EQ(RM::GetRawResSize(c, key, size), eRMResNotFound);
        ZCStPath path;
        EXPECT_EQ(RM::GetPathToActualFile(c, key, path), eRMResNotFound);
    }

    // Writing under an escaping key is refused and touches nothing.
    ZTResourceType* added = nullptr;
    ASSERT_EQ(RM::AddResourceCopyData(c, ZCResKey("PNG_", "../../../../outside"), "evil", 4, added), 0);
    EXPECT_EQ(RM::WriteResContainer(c), eRMResNotFound);
    EXPECT_EQ(ReadText(Path("outside.png")), "secret");
    EXPECT_EQ(RM::ReleaseResource(added), 0);
    EXPECT_EQ(Loaded(c), 0u);
}

TEST_F(ZCResBundleTest, AddUpdateDeleteAndWriteBack)
{
    MakeStandardBundle();
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);

    // Added, not yet written: it does not exist in the container.
    ZTResourceType* added = nullptr;
    ASSERT_EQ(RM::AddResourceCopyData(c, ZCResKey("TEXT", "new"), "fresh text", 10, added), 0);
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(RM::DoesResourceExist(c, ZCResKey("TEXT", "new")));
    EXPECT_FALSE(Exists(m_Resources + "/TEXT/new.txt"));

    // Adding over a loaded key or a stored one fails and hands out nothing.
    ZTResourceType* again = reinterpret_cast<ZTResourceType*>(1);
    EXPECT_EQ(RM::AddResource(c, ZCResKey("TEXT", "new"), "x", 1, again, 0), eRMResExists);
    EXPECT_EQ(again, nullptr);
    again = reinterpret_cast<ZTResourceType*>(1);
    EXPECT_EQ(RM::AddResource(c, ZCResKey("PNG_", "1"), "x", 1, again, 0), eRMResExists);
    EXPECT_EQ(again, nullptr);

    // A loaded resource changed in place.
    ZTResourceType* one = nullptr;
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("PNG_", "1"), one, 0), 0);
    static const char kChanged[] = "changed";
    ASSERT_EQ(RM::UpdateResource(one, kChanged, 7), 0);
    EXPECT_EQ(DataText(one), "changed");

    // A stored resource nobody loaded is replaced without reading the stored bytes.
    static const char kReplaced[] = "replaced";
    ZTResourceType* replaced = nullptr;
    ASSERT_EQ(RM::AddOrReplaceResource(c, ZCResKey("TEXT", "hello"), kReplaced, 8, replaced, 0), 0);
    EXPECT_EQ(DataText(replaced), "replaced");

    // Marked for deletion: still loaded and readable until the write.
    ZTResourceType* doomed = nullptr;
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("PNG_", "128"), doomed, 0), 0);
    ASSERT_EQ(RM::MarkResourceForDelete(doomed), 0);
    EXPECT_EQ(DataText(doomed), "shared");
    EXPECT_EQ(Loaded(c), 4u);

    ASSERT_EQ(RM::WriteResContainer(c), 0);
    EXPECT_EQ(ReadText(m_Resources + "/TEXT/new.txt"), "fresh text");
    EXPECT_TRUE(RM::DoesResourceExist(c, ZCResKey("TEXT", "new")));
    EXPECT_EQ(ReadText(m_Resources + "/PNG_/1.png"), "changed");
    EXPECT_EQ(ReadText(m_Resources + "/TEXT/hello.txt"), "replaced");
    // The deletion removed the redirected file and freed the record.
    EXPECT_FALSE(Exists(m_Resources + "/PNG_/shared/a.png"));
    EXPECT_EQ(Loaded(c), 3u);
    EXPECT_FALSE(RM::IsResourceLoaded(c, ZCResKey("PNG_", "128"), doomed));

    // Written records lost their change flags: a second write does not write them again.
    WriteText(m_Resources + "/PNG_/1.png", "edited outside");
    ASSERT_EQ(RM::WriteResContainer(c), 0);
    EXPECT_EQ(ReadText(m_Resources + "/PNG_/1.png"), "edited outside");

    for (ZTResourceType* r : {added, one, replaced})
        EXPECT_EQ(RM::ReleaseResource(r), 0);
    EXPECT_EQ(Loaded(c), 0u);

    // Deleting what only an archive holds removes nothing and succeeds.
    ZTResourceType* icon = nullptr;
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("ICON", "1"), icon, 0), 0);
    ASSERT_EQ(RM::MarkResourceForDelete(icon), 0);
    EXPECT_EQ(RM::WriteResource(icon), 0);
    EXPECT_TRUE(RM::DoesResourceExist(c, ZCResKey("ICON", "1")));
    EXPECT_EQ(Loaded(c), 0u);
}

TEST_F(ZCResBundleTest, FailedWriteIsReportedAndRetried)
{
    MakeStandardBundle();
    // A file stands where the resource's folder must go.
    WriteText(m_Resources + "/DATA", "in the way");
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);
    ZTResourceType* r = nullptr;
    ASSERT_EQ(RM::AddResourceCopyData(c, ZCResKey("DATA", "x"), "payload", 7, r), 0);
    ZTResourceType* one = nullptr;
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("PNG_", "1"), one, 0), 0);
    ASSERT_EQ(RM::UpdateResource(one, "ok", 2), 0);

    EXPECT_NE(RM::WriteResContainer(c), 0);
    EXPECT_EQ(ReadText(m_Resources + "/PNG_/1.png"), "ok");  // the others were still written
    EXPECT_FALSE(RM::DoesResourceExist(c, ZCResKey("DATA", "x")));

    std::filesystem::remove(m_Resources + "/DATA");
    EXPECT_EQ(RM::WriteResource(r), 0);  // still flagged as new, so written now
    EXPECT_EQ(ReadText(m_Resources + "/DATA/x"), "payload");
    RM::ReleaseResource(r);
    RM::ReleaseResource(one);
}

TEST_F(ZCResBundleTest, TypeAndIdListsFromFoldersAndArchives)
{
    MakeStandardBundle();
    WriteText(m_Resources + "/PNG_/2.png", "two");
    WriteText(m_Resources + "/PNG_/notes.txt", "not a png");
    MakeZip(m_Resources + "/PNG_.zip", {{"99.png", "archived"}});  // the folder wins for ids
    MakeZip(m_Resources + "/SND_.zip", {{"3.wav", "x"}, {"1.wav", "y"}});
    WriteText(m_Resources + "/" + std::string(40, 'L') + "/1", "too long a type");
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);

    std::vector<ZCFixedString<31>> types;
    ASSERT_EQ(RM::GetResTypeList(c, types), 0);
    std::vector<std::string> typeTexts;
    for (const auto& t : types)
        typeTexts.push_back(t.c_str());
    EXPECT_EQ(typeTexts, (std::vector<std::string>{"ICON", "PNG_", "SND_", "TEXT"}));

    struct Case
    {
        const char* type;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"PNG_", {"1", "2"}},          // files with the extension only
        {"ICON", {"1", "2"}},          // from the archive in Contents
        {"SND_", {"1.wav", "3.wav"}},  // no extension configured: whole entry names
        {"NONE", {}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.type);
        std::vector<ZCFixedString<31>> ids;
        ASSERT_EQ(RM::GetResIDList(c, k.type, ids), 0);
        std::vector<std::string> texts;
        for (const auto& id : ids)
            texts.push_back(id.c_str());
        EXPECT_EQ(texts, k.ids);
    }

    RM::ZCStResContainer wrapper(c);
    std::vector<ZCResKey> keys;
    ASSERT_EQ(wrapper.GetResourceList(keys), 0);
    std::vector<std::string> keyTexts;
    for (const ZCResKey& key : keys)
        keyTexts.push_back(key.str().c_str());
    EXPECT_EQ(keyTexts, (std::vector<std::string>{"ICON/1", "ICON/2", "PNG_/1", "PNG_/2", "SND_/1.wav", "SND_/3.wav",
                                                  "TEXT/hello"}));
}

TEST_F(ZCResBundleTest, ExtensionsTextAndBrokenConfiguration)
{
    // Three words: one pair, the last word ignored.
    WriteText(m_Resources + "/extensions.txt", "PNG_ .png\n  ICON");
    WriteText(m_Resources + "/PNG_/1.png", "one");
    {
        ZCResContainerInfo info(BundlePath(), 0, 0);
        ZCResContainer_Bundle bundle(info);
        ASSERT_TRUE(bundle.IsValid());
        EXPECT_STREQ(bundle.GetExtension("PNG_").c_str(), ".png");
        EXPECT_STREQ(bundle.GetExtension("ICON").c_str(), "");
        EXPECT_TRUE(bundle.DoesResourceExist(ZCResKey("PNG_", "1")));
    }
    // YAML that does not parse counts as no configuration, and so does YAML the library would
    // read with a part of it lost (a section given twice, a quote left open).
    for (const char* text : {"Extensions: [unclosed\n", "Extensions: {PNG_: .png}\nExtensions: {ICON: .ico}\n",
                             "Extensions: {PNG_: .png}\nRedirection:\n  a: \"b\n"})
    {
        WriteText(m_Resources + "/resource_config.yaml", text);
        ZCResContainerInfo info(BundlePath(), 0, 0);
        ZCResContainer_Bundle bundle(info);
        ASSERT_TRUE(bundle.IsValid());
        EXPECT_STREQ(bundle.GetExtension("PNG_").c_str(), "") << text;
    }
}

// The write-back protocol: a pause every 30 records.
class ZCCountingBundle : public ZCResContainer_Bundle
{
public:
    using ZCResContainer_Bundle::ZCResContainer_Bundle;
    int BeginWrite() override { return ++m_Begins, 0; }
    int EndWrite() override { return ++m_Ends, 0; }
    int FinishWrite() override { return ++m_Finishes, 0; }
    int m_Begins = 0, m_Ends = 0, m_Finishes = 0;
};

TEST_F(ZCResBundleTest, WritingSixtyFiveRecordsPausesTwice)
{
    WriteText(m_Resources + "/extensions.txt", "TEXT .txt");
    ZCResContainerInfo info(BundlePath(), 0, 0);
    ZCCountingBundle bundle(info);
    ASSERT_TRUE(bundle.IsValid());
    for (int i = 0; i < 65; ++i)
    {
        ZSResRecord* r = nullptr;
        ASSERT_EQ(bundle.AddResourceCopyData(ZCResKey("TEXT", short(i)), "x", 1, r), 0);
    }
    ASSERT_EQ(bundle.WriteResContainer(), 0);
    EXPECT_EQ(bundle.m_Begins, 3);
    EXPECT_EQ(bundle.m_Ends, 3);
    EXPECT_EQ(bundle.m_Finishes, 1);
    EXPECT_EQ(ReadText(m_Resources + "/TEXT/64.txt"), "x");
}

}  // namespace
