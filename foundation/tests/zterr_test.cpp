// Tests of the error-code names, the system-error conversions and the validity base.
#include "zterr.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

namespace {

// Pins the numeric error codes to their names, to the Windows and errno numbers that convert into
// them, and to the validity base that carries one. The name table is probed at the edges of its
// runs and then scanned as a whole for duplicates and for its size. An errno value is first turned
// into a Windows error number and then into a code, so both steps are checked side by side. The
// last tests derive small classes from ZUValidatable to show how a stored error and an object's
// own check combine into one answer.
struct NameCase
{
    int code;
    const char* name;
};

// The first and last name of every run, the runs' neighbours, and values between the runs.
const NameCase kNameCases[] = {
    {0, "eNoErr"},
    {-1, "eGenericErr"},
    {-7, "eSomeThingNotInitailzed"},
    {-31, "eOperatingSystemNotSupported"},
    {-32, "Unnamed error"},
    {-1000, "Unnamed error"},
    {-1001, "eFMNoSuchVolume"},
    {-1002, "eFMFileNotFound"},
    {-1012, "eFMIllegalPathRef"},
    {-1038, "eFMTooManySymlinks"},
    {-1039, "Unnamed error"},
    {-2000, "eGenericSystemError"},
    {-2004, "eDLLNotFound"},
    {-2005, "Unnamed error"},
    {-2006, "Unnamed error"},
    {-2007, "eBundleExecutableNotFound"},
    {-2012, "Unnamed error"},
    {-2013, "Unnamed error"},
    {-2014, "Unnamed error"},
    {-3000, "eRMResNotFound"},
    {-3009, "eRMResUpdateFailed"},
    {-3010, "Unnamed error"},
    {-3500, "eGMIsNotInitailzed"},
    {-3506, "eGMNoColors"},
    {-3507, "Unnamed error"},
    {-3508, "eGMIncompatibleOGLVersion"},
    {-3515, "eControlOutOfRange"},
    {-3519, "eGMWrongThread"},
    {-4001, "eMemNewFailed"},
    {-4006, "eInstanciationFailed"},
    {-4009, "eMemOutOfMemory"},
    {-5000, "Unnamed error"},
    {-6001, "eXMLParserFailed"},
    {-6007, "eXMLAttribMissing"},
    {-7860, "ePresetFileProblem"},
    {-7863, "ePresetInfoNotFound"},
    {-7959, "eDuplicatePluginSpecificTag"},
    {-7966, "eLoadPresetToPlugin_vec_empty"},
    {-7973, "eIllegalChunkVersion"},
    {-8001, "eNotAPluginFile"},
    {-8007, "ePluginOpenFailed"},
    {-8008, "Unnamed error"},
    {-8009, "eSubComponentRejected"},
    {-8016, "ePluginGUINotCreate"},
    {-9001, "eNetShellInitFailed"},
    {-11001, "eCommEndOfRecievedMessage"},
    {-11002, "eCommSocketDisconnected"},
    {-12001, "eWMEventNotHandled"},
    {-16003, "Unnamed error"},
    {-23001, "eNotJobServerThread"},
    {-23006, "ePauseContextFailed"},
    {-25001, "eKeyNotFound"},
    {-25002, "eWrongValueType"},
    {-25003, "Unnamed error"},
    {5, "Unnamed error"},
    {1, "Unnamed error"},
    {-2147483647 - 1, "Unnamed error"},
    {2147483647, "Unnamed error"},
};

TEST(ZTErrTest, NamesFollowTheTable)
{
    // The code is printed on failure because many rows share the name "Unnamed error", which alone
    // would not tell which one broke.
    for (const NameCase& c : kNameCases)
        EXPECT_STREQ(ZTErrName(c.code), c.name) << "code " << c.code;
}

// Every named code has a distinct name; the enumerators and the name table agree on the values.
TEST(ZTErrTest, EnumeratorsNameThemselves)
{
    // The spelling of an enumerator and its text must agree letter for letter, odd spellings
    // included; changing only one of them fails here.
    EXPECT_STREQ(ZTErrName(eFMFileAllreadyExists), "eFMFileAllreadyExists");
    EXPECT_STREQ(ZTErrName(eSomeThingInitailzedTwice), "eSomeThingInitailzedTwice");
    EXPECT_STREQ(ZTErrName(eFaildToLoadPluginDLL), "eFaildToLoadPluginDLL");
    EXPECT_EQ(eSomeThingInitailzedTwice, -17);
    EXPECT_EQ(eFMTooManyOpenFiles, -1037);
    EXPECT_EQ(eGMUninitializedFont, -3516);
    EXPECT_EQ(eIllegalChunkID, -7972);

    std::set<std::string> names;
    int named = 0;
    // The scan starts below -25002, the lowest named code in the table above. A code named under
    // -26000 would escape it, so the start has to move with such an addition.
    for (int code = -26000; code <= 0; ++code)
    {
        const char* name = ZTErrName(code);
        if (std::strcmp(name, "Unnamed error") == 0)
            continue;
        ++named;
        // insert reports false when the name is already in the set, which means two codes share
        // it.
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
    }
    // The total catches a name that is lost or added unnoticed; adding a named code means raising
    // this number.
    EXPECT_EQ(named, 167);
}

TEST(ZTErrTest, ConvertErrorWINFollowsTheTable)
{
    // Several Windows errors may share one code: 2, 3 and 126 all give -1002. Numbers without a
    // match of their own, up to the largest 32-bit value, fall back to -1. The results -2012,
    // -2013 and -2014 are valid codes although ZTErrName has no name for them.
    const struct
    {
        unsigned long win;
        int code;
    } cases[] = {
        {0, 0},       {2, -1002},   {3, -1002}, {126, -1002}, {6, -2013}, {8, -4009}, {14, -4001},        {32, -2014},
        {183, -1003}, {193, -2012}, {5, -1},    {1, -1},      {80, -1},   {112, -1},  {0xFFFFFFFFul, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertErrorWIN(c.win), c.code) << "windows error " << c.win;
}

TEST(ZTErrTest, ErrnoTravelsThroughTheWindowsNumbers)
{
    // Each row holds both steps: EEXIST becomes 183, which becomes eFMFileAllreadyExists. EBUSY
    // and ETXTBSY meet at 32, so they can't be told apart afterwards. ENOSPC keeps its own Windows
    // number, 112, but ends as the generic error.
    const struct
    {
        int err;
        unsigned long win;
        int code;
    } cases[] = {
        {0, 0, eNoErr},
        {ENOENT, 2, eFMFileNotFound},
        {ENOTDIR, 3, eFMFileNotFound},
        {EACCES, 5, eGenericErr},
        {EEXIST, 183, eFMFileAllreadyExists},
        {ENOMEM, 8, eMemOutOfMemory},
        {EBADF, 6, -2013},
        {ENOEXEC, 193, -2012},
        {EBUSY, 32, -2014},
        {ETXTBSY, 32, -2014},
        {ENOSPC, 112, eGenericErr},
        {EDOM, 31, eGenericErr},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(WinErrorFromErrno(c.err), c.win) << "errno " << c.err;
        EXPECT_EQ(ConvertErrorErrno(c.err), c.code) << "errno " << c.err;
    }
}

// A derived object whose own validity test can be switched, counting how often it is asked.
class TestValidatable : public ZUValidatable
{
public:
    TestValidatable(int error, bool selfValid) : ZUValidatable(error), m_SelfValid(selfValid) {}
    bool m_SelfValid;

protected:
    // Answers for the object alone; the base adds the stored error to it, so true here doesn't
    // make the object valid.
    bool IsValidSelf() const override { return m_SelfValid; }
};

TEST(ZUValidatableTest, ValidOnlyWhenSelfValidAndNoError)
{
    // All four combinations of error and self check, plus an error without a name. Only no error
    // together with a passing self check is valid.
    const struct
    {
        int error;
        bool selfValid;
        bool valid;
        const char* name;
    } cases[] = {
        {0, true, true, "eNoErr"},
        {-1012, true, false, "eFMIllegalPathRef"},
        {0, false, false, "eNoErr"},
        {-1012, false, false, "eFMIllegalPathRef"},
        {-16003, true, false, "Unnamed error"},
    };
    for (const auto& c : cases)
    {
        const TestValidatable v(c.error, c.selfValid);
        EXPECT_EQ(v.IsValid(), c.valid) << c.error << "/" << c.selfValid;
        // A value no row uses, so the comparison below proves that the error is written in every
        // case, also when it is 0.
        int reported = 12345;
        EXPECT_EQ(v.IsValid(reported), c.valid);
        EXPECT_EQ(reported, c.error);
        EXPECT_EQ(v.GetError(), c.error);
        EXPECT_STREQ(v.ErrorName(), c.name);
    }
}

// A derived test that records a failure while it runs: the int& form reports the error as it was
// before, and the answer reflects the new one.
class FailingOnCheck : public ZUValidatable
{
protected:
    bool IsValidSelf() const override
    {
        // SetError can be called from this const method, so a check may record why it failed while
        // it runs.
        SetError(eFMFileNotOpened);
        return true;
    }
};

TEST(ZUValidatableTest, IsValidReportsErrorFromBeforeTheSelfTest)
{
    const FailingOnCheck v;
    int reported = 1;
    // The order matters: the error (0) is copied out first, then the self check runs and sets one,
    // and only then is the stored error judged. The self check returns true, so the false answer
    // can come only from the new error.
    EXPECT_FALSE(v.IsValid(reported));
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(v.GetError(), eFMFileNotOpened);
}

TEST(ZUValidatableTest, CopiesCarryOnlyTheErrorAndSetErrorWorksOnConst)
{
    const ZUValidatable base;
    EXPECT_TRUE(base.IsValid());
    base.SetError(eFMEndOfFile);
    EXPECT_EQ(base.GetError(), -1005);
    EXPECT_FALSE(base.IsValid());

    ZUValidatable plain(eXMLTreeEmpty);
    const ZUValidatable copy(plain);
    // Clearing the source after the copy shows that the copy holds its own error; the assignment
    // below then brings the error back.
    plain.SetError(0);
    EXPECT_EQ(copy.GetError(), eXMLTreeEmpty);
    EXPECT_TRUE(plain.IsValid());
    plain = copy;
    EXPECT_EQ(plain.GetError(), eXMLTreeEmpty);
}

}  // namespace
