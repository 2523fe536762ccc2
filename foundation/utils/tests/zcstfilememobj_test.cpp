// Memory-mapped files: reading a file through memory and writing one through memory.
#include "zcstfilememobj.h"

#include "../../fm/tests/zctempenvfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace tqTarnoV12_3_0_112;

namespace {

// Maps files into memory and compares the result with what ordinary file access through the
// fixture's ReadText and WriteText sees. The constructors do all the work and cannot return a
// code, so success or failure is read from GetError afterwards. Writing tests keep the mapping in
// an inner scope, because the file is read back after the destructor has run.
class ZCFileMemObjTest : public ZCTempEnvTest
{
protected:
    FM::ZCStPath P(const std::string& relative) const { return FM::ZCStPath(Path(relative).c_str(), true); }
};

}  // namespace

TEST_F(ZCFileMemObjTest, ReadMapsTheWholeFile)
{
    WriteText(Path("data.bin"), "mapped content");
    const Utils::ZCStFileReadMemObj mapped(P("data.bin"));
    EXPECT_EQ(mapped.GetError(), eNoErr);
    ASSERT_EQ(mapped.GetPtrSize(), 14u);
    EXPECT_EQ(std::string(static_cast<const char*>(mapped.GetPtr()), mapped.GetPtrSize()), "mapped content");
}

TEST_F(ZCFileMemObjTest, WhatCannotBeMappedLeavesTheObjectEmpty)
{
    WriteText(Path("empty.bin"), "");
    struct
    {
        FM::ZCStPath m_Path;
        int m_Error;
    } cases[] = {
        {P("empty.bin"), eGenericErr},      // a zero-size file cannot be mapped
        {P("missing.bin"), eFMIsNotAFile},  // its size cannot be asked
        {P("home"), eFMIsNotAFile},         // a folder
        {FM::ZCStPath("C:\\a.bin", false), eFMFileNotFound},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Path.GetPathString().c_str());
        const Utils::ZCStFileReadMemObj mapped(c.m_Path);
        EXPECT_TRUE(mapped.Empty());
        EXPECT_EQ(mapped.GetPtr(), nullptr);
        EXPECT_EQ(mapped.GetError(), c.m_Error);
    }
}

TEST_F(ZCFileMemObjTest, WriteThroughMemoryReachesTheFile)
{
    {
        // Nothing in this test makes out/deep, so the object has to create the missing folders
        // itself.
        Utils::ZCStFileWriteMemObj mapped(P("out/deep/file.bin"), 4096);
        ASSERT_EQ(mapped.GetError(), eNoErr);
        ASSERT_EQ(mapped.GetPtrSize(), 4096u);
        char* bytes = static_cast<char*>(mapped.GetPtr());
        for (size_t i = 0; i < 4096; ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
    }
    const std::string content = ReadText(Path("out/deep/file.bin"));
    ASSERT_EQ(content.size(), 4096u);
    // The step of 511 is no multiple of the 26-letter pattern, so the samples differ: offset 511
    // holds 'r' (511 % 26 = 17) and offset 1022 holds 'i'. The last sample, 4088, lies close to
    // the end.
    for (size_t i = 0; i < 4096; i += 511)
        EXPECT_EQ(content[i], static_cast<char>('a' + i % 26));

    // An existing file is emptied to the new size first.
    WriteText(Path("small.bin"), std::string(10000, 'z'));
    {
        Utils::ZCStFileWriteMemObj mapped(P("small.bin"), 16);
        ASSERT_EQ(mapped.GetError(), eNoErr);
        std::memcpy(mapped.GetPtr(), "0123456789abcdef", 16);
    }
    // Comparing the whole file also checks its length: any of the 10000 old bytes left behind the
    // 16 new ones would show here.
    EXPECT_EQ(ReadText(Path("small.bin")), "0123456789abcdef");

    WriteText(Path("blocker"), "");
    // A plain file stands where the path needs a folder.
    const Utils::ZCStFileWriteMemObj blocked(P("blocker/x.bin"), 16);
    EXPECT_EQ(blocked.GetError(), eFMIsNotAFolder);
    EXPECT_TRUE(blocked.Empty());
    const Utils::ZCStFileWriteMemObj zero(P("zero.bin"), 0);
    EXPECT_NE(zero.GetError(), eNoErr);
    EXPECT_TRUE(zero.Empty());
}
