// What the tests of the console's file readers share: a folder of the test's own for the files it
// writes, and a control's ids as the files list them.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "zcsimstores.h"

// A test with a new folder of its own under /tmp, removed with all it holds when the test ends.
class ZCSimFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/kq4-simreader-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_Folder = folder;
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + m_Folder + "'").c_str()), 0); }

    std::string m_Folder;
};

// The ids of a control's key from `from` on, between them `separator`: "0, 3, 7, -1, -1, 19" in a
// session, "7, -1, -1, 19" as a preset's `at` (from 2), "0 3 7 -1 -1 19" in a snapshot.
inline std::string SimReaderTest_Ids(const ZCSimControlStore::ZTKey& key, std::size_t from, const char* separator)
{
    std::string text;
    for (std::size_t i = from; i < key.size(); ++i)
        text += (i == from ? "" : separator) + std::to_string(key[i]);
    return text;
}
