// Loading libzip on first use: a missing or wrong library is a clear error, never a crash.
#include "fm/zczipapi.h"

#include <gtest/gtest.h>

#include <string>

#include "zterr.h"

using namespace tqTarnoV12_3_0_112;

namespace {

struct ZipLoadCase
{
    const char* library;
    int expected;
    const char* messagePart;  // must appear in the message; empty when the load succeeds
};

class ZipApiLoad : public ::testing::TestWithParam<ZipLoadCase>
{};

TEST_P(ZipApiLoad, ReportsWhatWentWrong)
{
    const ZipLoadCase& c = GetParam();
    FM::ZSZipApi api;
    std::string message = "stale";
    EXPECT_EQ(FM::LoadZipApi(c.library, api, message), c.expected);
    if (c.expected == eNoErr)
    {
        EXPECT_TRUE(message.empty()) << message;
        EXPECT_TRUE(api.open && api.discard && api.getNumEntries && api.getName && api.stat && api.statIndex &&
                    api.fopen && api.fopenIndex && api.fread && api.fclose);
        return;
    }
    EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    // A failed load leaves nothing half set that a caller could call through.
    EXPECT_EQ(api.open, nullptr);
    EXPECT_EQ(api.fclose, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Libraries, ZipApiLoad,
                         ::testing::Values(ZipLoadCase{"libzip.so.4", eNoErr, ""},
                                           ZipLoadCase{"libkq4-no-such-zip.so.9", eDLLLoadingFailed,
                                                       "libkq4-no-such-zip.so.9"},
                                           ZipLoadCase{"", eDLLLoadingFailed, "no zip library"},
                                           ZipLoadCase{nullptr, eDLLLoadingFailed, "no zip library"},
                                           // A library that loads but is not libzip: every missing entry is named.
                                           ZipLoadCase{"libm.so.6", eDLLLoadingFailed, "zip_open, zip_discard"}));

TEST(ZipApi, TheProcessLibraryLoadsOnceAndStays)
{
    const FM::ZSZipApi* first = FM::ZipApi();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FM::ZipApi(), first);
    int error = -1;
    EXPECT_EQ(first->open("/nonexistent-kq4-dir/none.zip", ZIP_RDONLY, &error), nullptr);
    EXPECT_EQ(error, ZIP_ER_NOENT);
}

}  // namespace
