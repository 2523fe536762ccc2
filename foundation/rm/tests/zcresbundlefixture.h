// A bundle made by the test in a temporary home: folders, a resource configuration, and zip
// archives written with libzip; the resource manager is started for each test and disposed after.
#pragma once

#include "fm/tests/zctempenvfixture.h"
#include "rm/zcresmanager.h"
#include "rm/zcstrescontainer.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

// SetUp starts the manager and works out two paths but writes no files, so a test fills the bundle
// with MakeStandardBundle or its own WriteText calls before it calls Open. A container from Open
// may be closed by the test or left to the Dispose in TearDown. Loaded and DataText read the state
// back through the manager's own calls.
class ZCResBundleTest : public ZCTempEnvTest
{
protected:
    void SetUp() override
    {
        ZCTempEnvTest::SetUp();
        // A failed ASSERT here leaves SetUp, and googletest then skips the test body but still
        // runs TearDown.
        ASSERT_EQ(tqTarnoV12_3_0_112::RM::Init(0, "tests"), 0);
        m_Bundle = Path("Test.bundle");
        m_Resources = m_Bundle + "/Contents/Resources";
    }

    void TearDown() override
    {
        // Reverse order of SetUp: the manager, with the containers a test left open, goes before
        // the base fixture is torn down.
        tqTarnoV12_3_0_112::RM::Dispose();
        ZCTempEnvTest::TearDown();
    }

    // The standard layout: PNG_ files with a redirection, texts, and icons in an archive in
    // "Contents".
    void MakeStandardBundle()
    {
        WriteText(m_Resources + "/resource_config.yaml", "Extensions:\n"
                                                         "  PNG_: .png\n"
                                                         "  TEXT: .txt\n"
                                                         "  ICON: .ico\n"
                                                         "Redirection:\n"
                                                         "  PNG_/128.png: shared/a.png\n"
                                                         "  PNG_/7.png: ../../../../outside.png\n"
                                                         "  PNG_/8.png: ../../resource_config.yaml\n");
        WriteText(m_Resources + "/PNG_/1.png", "one");
        WriteText(m_Resources + "/PNG_/shared/a.png", "shared");
        WriteText(m_Resources + "/TEXT/hello.txt", "hello");
        // Lies beside the bundle. Counted from the PNG_ folder, the four steps up in the entry for
        // PNG_/7.png pass Resources, Contents and Test.bundle and end here.
        WriteText(Path("outside.png"), "secret");
        // One entry sits at the top of the archive and one in a folder inside it, so both places
        // can be tested.
        MakeZip(m_Bundle + "/Contents/ICON.zip", {{"1.ico", "icon one"}, {"icons/2.ico", "icon two"}});
    }

    // Returns void because the ASSERT macros need it. A failure leaves this helper but not the
    // calling test, which goes on with its next line.
    void MakeZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        int error = 0;
        // ZIP_TRUNCATE drops the entries of an archive already at this path, so the result holds
        // just the given ones.
        zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr) << error;
        // libzip does not copy the buffers and reads them in zip_close, so the texts must live
        // until then. A list keeps its elements in place as it grows; a vector could move short
        // strings and leave libzip with dead pointers.
        std::list<std::string> keep;
        for (const auto& entry : entries)
        {
            keep.push_back(entry.second);
            zip_source_t* source = zip_source_buffer(archive, keep.back().data(), keep.back().size(), 0);
            ASSERT_NE(source, nullptr);
            // On success the archive owns the source, so it is not freed here. The call returns
            // the new entry's index, hence the test for zero or more.
            ASSERT_GE(zip_file_add(archive, entry.first.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
        }
        ASSERT_EQ(zip_close(archive), 0);
    }

    tqTarnoV12_3_0_112::FM::ZCStPath BundlePath() const { return tqTarnoV12_3_0_112::FM::ZCStPath(m_Bundle.c_str()); }

    // A successful call adds one open to the container's count, to be matched by a close. The
    // result is null if opening failed before setting it, so callers check it first.
    tqTarnoV12_3_0_112::ZTResContainerType* Open()
    {
        tqTarnoV12_3_0_112::ZTResContainerType* c = nullptr;
        EXPECT_EQ(tqTarnoV12_3_0_112::RM::OpenResContainer(BundlePath(), 0, c, 0), 0);
        return c;
    }

    static size_t Loaded(tqTarnoV12_3_0_112::ZTResContainerType* c)
    {
        // The manager adds to the numbers already in the info, so a new one is needed for each
        // reading.
        tqTarnoV12_3_0_112::RM::ZSResourceManagerInfo info;
        EXPECT_EQ(tqTarnoV12_3_0_112::RM::GetResourceManagerInfo(info, c), 0);
        return info.m_NumLoadedResources;
    }

    // Copies the bytes by their size, not up to a zero byte, and leaves the caller's reference to
    // the resource untouched.
    static std::string DataText(tqTarnoV12_3_0_112::ZTResourceType* r)
    {
        void* data = nullptr;
        size_t size = 0;
        EXPECT_EQ(tqTarnoV12_3_0_112::RM::GetResData(r, data), 0);
        EXPECT_EQ(tqTarnoV12_3_0_112::RM::GetResSize(r, size), 0);
        return data ? std::string(static_cast<const char*>(data), size) : std::string();
    }

    std::string m_Bundle;
    std::string m_Resources;
};
