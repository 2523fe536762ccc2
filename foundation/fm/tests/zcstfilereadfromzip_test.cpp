// Zip reading over archives that the tests write with libzip.
#include "fm/zcstfilereadfromzip.h"
#include "zctempenvfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

using namespace tqTarnoV12_3_0_112;
using FM::ZCStPath;

namespace {

// Writes small archives into a temporary folder and checks what the zip iterator and the zip
// reader make of them. A test calls MakeZip, opens the result again through P, and compares names,
// bytes and error codes. The iterator hands out last name elements in archive order, while the
// reader looks an entry up by its full name or its last element, depending on the method called.
// Broken input is made from a good archive by cutting its end or changing one byte, which needs
// the entries stored uncompressed.
class ZCZipTest : public ZCTempEnvTest
{
protected:
    // Writes an archive; an entry name ending in "/" is a folder. Stored uncompressed when asked,
    // so that a test can damage the data in place.
    void MakeZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries,
                 bool store = false)
    {
        int error = 0;
        zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr) << error;
        for (const auto& entry : entries)
        {
            if (!entry.first.empty() && entry.first.back() == '/')
            {
                ASSERT_GE(zip_dir_add(archive, entry.first.c_str(), ZIP_FL_ENC_UTF_8), 0);
                continue;
            }
            // libzip does not copy the buffer and reads it only in zip_close, so the text must
            // stay at one address until then. A std::list does not move its elements as it grows;
            // a vector could, and short strings keep their bytes inside the object.
            m_Keep.push_back(entry.second);
            zip_source_t* source = zip_source_buffer(archive, m_Keep.back().data(), m_Keep.back().size(), 0);
            ASSERT_NE(source, nullptr);
            // On success the archive takes over the source, so it is not freed here.
            const zip_int64_t index = zip_file_add(archive, entry.first.c_str(), source, ZIP_FL_ENC_UTF_8);
            ASSERT_GE(index, 0);
            if (store)
                zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
        // The entry data is read and written in this call, so m_Keep may be emptied only after it.
        ASSERT_EQ(zip_close(archive), 0);
        m_Keep.clear();
    }

    ZCStPath P(const std::string& relative) const { return ZCStPath(Path(relative).c_str(), true); }

private:
    std::list<std::string> m_Keep;  // the sources point into these until the archive is written
};

std::string EntryText(const Utils::ZCStMemObj& m)
{
    // The size is passed along because the data need not end in a zero byte.
    return std::string(static_cast<const char*>(m.GetPtr()), m.GetPtrSize());
}

}  // namespace

TEST_F(ZCZipTest, IteratorYieldsLastNameElementsAndSkipsFolders)
{
    MakeZip(Path("a.zip"), {{"dir/", ""}, {"dir/a.txt", "alpha"}, {"b.txt", "bravo"}});
    FM::ZCStZipFileIterator iterator(P("a.zip"));
    EXPECT_TRUE(iterator.IsValid());
    ZCFixedString<255> name;
    ASSERT_TRUE(iterator.GetNextItemFromZip(name));
    EXPECT_EQ(std::string(name.c_str()), "a.txt");
    ASSERT_TRUE(iterator.GetNextItemFromZip(name));
    EXPECT_EQ(std::string(name.c_str()), "b.txt");
    EXPECT_FALSE(iterator.GetNextItemFromZip(name));
    // A second call after the end must also give false, not start over.
    EXPECT_FALSE(iterator.GetNextItemFromZip(name));
}

TEST_F(ZCZipTest, EntriesReadWholeByFullOrLastName)
{
    MakeZip(Path("r.zip"), {{"dir/", ""},
                            {"dir/a.txt", "alpha"},
                            {"b.txt", std::string(100000, 'b')},
                            {"empty.txt", ""},
                            {"other/a.txt", "second a"}});
    const FM::ZCStFileReadFromZip zip(P("r.zip"));
    ASSERT_TRUE(zip.IsValid());

    std::string text = "head:";
    // The text is appended: "head:" stays and the five bytes of "alpha" follow it.
    EXPECT_EQ(zip.ReadToStdString("dir/a.txt", text), eNoErr);
    EXPECT_EQ(text, "head:alpha");
    EXPECT_EQ(zip.ReadToStdString("a.txt", text), eFMReadFailed);  // the full name is needed here
    EXPECT_EQ(zip.ReadToStdString("empty.txt", text), eFMReadFailed);
    EXPECT_EQ(text, "head:alpha");

    Utils::ZCStMemObj data;
    EXPECT_EQ(zip.ReadToZCStMemObj("a.txt", data), eNoErr);  // found by its last element, first one wins
    EXPECT_EQ(EntryText(data), "alpha");
    EXPECT_EQ(zip.ReadToZCStMemObj("b.txt", data), eNoErr);
    // Unlike the string version, this read replaces the earlier content: the result is 100000
    // bytes, without "alpha" in front.
    EXPECT_EQ(EntryText(data), std::string(100000, 'b'));
    EXPECT_EQ(zip.ReadToZCStMemObj("empty.txt", data), eFMReadFailed);
    // Here only last elements are compared, so a name that contains a folder matches no entry.
    EXPECT_EQ(zip.ReadToZCStMemObj("dir/a.txt", data), eFMReadFailed);
    EXPECT_EQ(zip.ReadToZCStMemObj("missing", data), eFMReadFailed);

    unsigned long long compressed = 0, size = 0;
    EXPECT_EQ(zip.GetEntrySize("b.txt", compressed, size), eNoErr);
    EXPECT_EQ(size, 100000u);
    // A run of one letter deflates well, so this also shows that the two outputs are not swapped.
    EXPECT_LT(compressed, size);
    EXPECT_EQ(zip.GetEntrySize("missing", compressed, size), -1);

    EXPECT_TRUE(FM::ZipContainsEntry(P("r.zip"), "a.txt"));
    EXPECT_FALSE(FM::ZipContainsEntry(P("r.zip"), "dir"));
    EXPECT_FALSE(FM::ZipContainsEntry(P("missing.zip"), "a.txt"));
}

TEST_F(ZCZipTest, UnsafeEntryNamesNeverLeaveTheFolder)
{
    MakeZip(Path("u.zip"), {{"../up.txt", "u"}, {"sub\\win.txt", "w"}, {"x/..", "dots"}, {"/abs/root.txt", "r"}});
    FM::ZCStZipFileIterator iterator(P("u.zip"));
    std::vector<std::string> names;
    ZCFixedString<255> name;
    while (iterator.GetNextItemFromZip(name))
        names.push_back(name.c_str());
    // Both kinds of slash end an element, so "sub\win.txt" gives "win.txt". The last element of
    // "x/.." is "..", and that entry is passed over: four entries, three names.
    EXPECT_EQ(names, (std::vector<std::string>{"up.txt", "win.txt", "root.txt"}));
    const FM::ZCStFileReadFromZip zip(P("u.zip"));
    Utils::ZCStMemObj data;
    EXPECT_EQ(zip.ReadToZCStMemObj("win.txt", data), eNoErr);
    EXPECT_EQ(EntryText(data), "w");
    EXPECT_EQ(zip.ReadToZCStMemObj("..", data), eFMReadFailed);
}

TEST_F(ZCZipTest, DamagedArchivesAreRefused)
{
    WriteText(Path("garbage.zip"), "this is not an archive at all, just text that goes on for a while");
    MakeZip(Path("good.zip"), {{"a.txt", std::string(5000, 'a')}, {"b.txt", "bravo"}}, true);
    const std::string good = ReadText(Path("good.zip"));
    // The end record of a zip without a comment takes 22 bytes. Cutting 30 removes it and 8 bytes
    // of the directory before it, so libzip cannot find the entries.
    WriteText(Path("cut.zip"), good.substr(0, good.size() - 30));

    struct
    {
        const char* m_File;
        int m_Error;
    } cases[] = {{"garbage.zip", ZIP_ER_NOZIP}, {"missing.zip", ZIP_ER_NOENT}, {"cut.zip", -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_File);
        const FM::ZCStFileReadFromZip zip(P(c.m_File));
        EXPECT_FALSE(zip.IsValid());
        // The -1 in the table stands for any positive code.
        if (c.m_Error > 0)
            EXPECT_EQ(zip.GetError(), c.m_Error);
        else
            EXPECT_GT(zip.GetError(), 0);  // libzip's own number
        Utils::ZCStMemObj data;
        std::string text;
        unsigned long long compressed = 0, size = 0;
        EXPECT_EQ(zip.ReadToZCStMemObj("a.txt", data), eFMReadFailed);
        EXPECT_EQ(zip.ReadToStdString("a.txt", text), eFMReadFailed);
        // With no open archive the open error comes back, not the -1 of a missing name.
        EXPECT_EQ(zip.GetEntrySize("a.txt", compressed, size), zip.GetError());
        FM::ZCStZipFileIterator iterator(P(c.m_File));
        ZCFixedString<255> name;
        EXPECT_FALSE(iterator.GetNextItemFromZip(name));
    }

    // Damaged data inside a sound archive: the checksum fails the read.
    std::string damaged = good;
    const size_t at = damaged.find(std::string(100, 'a'));
    ASSERT_NE(at, std::string::npos);
    // One byte is replaced within the 5000 stored ones, so sizes and offsets still fit and only
    // the checksum differs.
    damaged[at + 50] = 'X';
    WriteText(Path("crc.zip"), damaged);
    const FM::ZCStFileReadFromZip zip(P("crc.zip"));
    ASSERT_TRUE(zip.IsValid());
    Utils::ZCStMemObj data;
    EXPECT_EQ(zip.ReadToZCStMemObj("a.txt", data), eFMReadFailed);
    // Each entry has its own checksum, so the damage to "a.txt" does not affect its neighbour.
    EXPECT_EQ(zip.ReadToZCStMemObj("b.txt", data), eNoErr);
    EXPECT_EQ(EntryText(data), "bravo");
}
