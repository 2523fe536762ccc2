// The console lock: the password kept only as a salted hash, never read back, checked over its
// whole length by the unlock request; options refused while locked; the state kept across a
// restart of the console.
#include <crypt.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "simconsoletestsupport.h"
#include "zcsimlock.h"
#include "zemixerparamtype.h"
#include "zsmixerparamconfig.h"

using namespace tqMixerNS;

namespace {

ZSMixerParamLockOptions Options(const char* password, bool passwordRequired, bool surface = true)
{
    ZSMixerParamLockOptions options;
    options.SetPassword(password);
    options.m_LockSurface = surface ? 1 : 0;
    options.m_PasswordEnabled = passwordRequired ? 1 : 0;
    return options;
}

int Request(ZCSimLock& lock, int value, const std::string& text)
{
    return lock.Request(value, text.data(), text.size());
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(SimLock, UnlockNeedsTheWholePasswordExactly)
{
    ZCSimLock lock;
    std::string error;
    lock.Reset("", error);
    ASSERT_EQ(lock.SetOptions(Options("0123456789abcdef", true)), 0);
    ASSERT_EQ(Request(lock, 1, ""), 0);
    const struct
    {
        const char* typed;
        int result;
    } cases[] = {
        {"", ZCSimLock::kRefused},
        {"0123456789abcdeF", ZCSimLock::kRefused},   // letter case counts
        {"0123456789abcde", ZCSimLock::kRefused},    // a prefix
        {"0123456789abcdefX", ZCSimLock::kRefused},  // the 16 characters and more
        {"0123456789abcdef", 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Request(lock, 0, c.typed), c.result) << c.typed;
        EXPECT_EQ(lock.IsLocked(), c.result != 0) << c.typed;
    }
    const std::string embedded("0123456789abcdef\0x", 18);
    ASSERT_EQ(Request(lock, 1, ""), 0);
    EXPECT_EQ(Request(lock, 0, embedded), ZCSimLock::kRefused);
}

TEST(SimLock, OptionsAreCheckedAndRefusedWhileLocked)
{
    ZCSimLock lock;
    std::string error;
    lock.Reset("", error);
    EXPECT_EQ(lock.SetOptions(Options("", true)), ZCSimLock::kOutOfRange);  // a password option without password
    ZSMixerParamLockOptions unterminated = Options("", false);
    std::memset(unterminated.m_Password, 'a', sizeof unterminated.m_Password);
    EXPECT_EQ(lock.SetOptions(unterminated), ZCSimLock::kOutOfRange);
    EXPECT_FALSE(lock.HasPassword());

    ASSERT_EQ(lock.SetOptions(Options("secret", true)), 0);
    ASSERT_EQ(lock.SetOptions(Options("", true)), 0);  // an empty field keeps the password
    EXPECT_TRUE(lock.HasPassword());
    ASSERT_EQ(Request(lock, 1, ""), 0);
    EXPECT_EQ(lock.SetOptions(Options("other", false)), ZCSimLock::kLocked);
    EXPECT_EQ(Request(lock, 2, ""), ZCSimLock::kOutOfRange);
    ASSERT_EQ(Request(lock, 0, "secret"), 0);

    // Without the password option an unlock asks nothing.
    ASSERT_EQ(lock.SetOptions(Options("", false)), 0);
    ASSERT_EQ(Request(lock, 1, ""), 0);
    EXPECT_EQ(Request(lock, 0, ""), 0);

    ZSMixerParamLockOptions read;
    read.SetPassword("junk");
    lock.Fill(read);
    EXPECT_EQ(read.m_IsLocked, 0);
    EXPECT_EQ(read.m_LockSurface, 1);
    EXPECT_EQ(std::string(read.m_Password, sizeof read.m_Password), std::string(sizeof read.m_Password, '\0'));
}

TEST(SimLock, HashesAreSaltedAndMatchOnlyTheirPassword)
{
    const std::string a = ZCSimLock::Hash("secret");
    const std::string b = ZCSimLock::Hash("secret");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find("secret"), std::string::npos);
    EXPECT_TRUE(ZCSimLock::Matches(a, "secret", 6));
    EXPECT_TRUE(ZCSimLock::Matches(b, "secret", 6));
    EXPECT_FALSE(ZCSimLock::Matches(a, "secreT", 6));
    EXPECT_FALSE(ZCSimLock::Matches("", "", 0));  // no hash matches nothing, not even nothing
}

// A typed password whose hash differs from the kept one in a single character is refused, wherever
// that character stands: the comparison covers every character, not some of them. The salt of the
// kept hash is left as it is, so the typed password hashes to the kept hash but for that character
// in every run, not by a random salt's luck.
TEST(SimLock, AHashThatDiffersInAnyOneCharacterDoesNotMatch)
{
    const std::string kept = ZCSimLock::Hash("secret");
    const std::size_t digest = kept.rfind('$') + 1;
    ASSERT_GT(digest, 0u);
    ASSERT_LT(digest, kept.size());
    ASSERT_TRUE(ZCSimLock::Matches(kept, "secret", 6));
    // Each check hashes the password once more, slowly by design: the first, a middle, the next to
    // last and the last character of the digest stand for the rest.
    for (const std::size_t i : {digest, (digest + kept.size()) / 2, kept.size() - 2, kept.size() - 1})
    {
        std::string changed = kept;
        changed[i] = changed[i] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(ZCSimLock::Matches(changed, "secret", 6)) << "character " << i << " of " << kept.size();
    }
}

// A damaged state file is refused with the place of what is wrong and why, in the form of the other
// state files' refusals (<file>:<line>:<column>: <why>), and the lock starts open with its options
// off rather than with a part of the file.
TEST(SimLock, ADamagedStateFileIsRefusedNamingThePlaceAndTheReason)
{
    char pattern[] = "/tmp/simlock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string file = folder + "/lock.yaml";
    const std::string seven = "[0, 0, 0, 0, 0, 0, 0]";
    // A console locked with its password, the hash in quotes on line 4.
    const auto lockedWith = [](const std::string& hash) {
        return "simlock: 1\nlocked: true\noptions: [0, 0, 0, 1, 0, 0, 0]\nhash: \"" + hash + "\"\n";
    };
    const std::string noHash =
        ":4:7: hash: not a password hash as the console writes one, which no password could match";
    const std::string written = ZCSimLock::Hash("secret");
    const std::size_t digest = written.rfind('$') + 1;
    ASSERT_LT(digest, written.size());
    std::string strange = written;
    strange.back() = '-';
    // A hash a password matches, but not of the method and cost the console writes.
    auto data = std::make_unique<crypt_data>();
    const char* hashed = crypt_rn("secret", "$1$saltsalt", data.get(), sizeof(crypt_data));
    ASSERT_TRUE(hashed != nullptr && hashed[0] == '$');
    const std::string otherMethod = hashed;
    ASSERT_TRUE(ZCSimLock::Matches(otherMethod, "secret", 6));
    // sha256-crypt: the library verifies it but counts it among the legacy methods.
    hashed = crypt_rn("secret", "$5$saltsaltsaltsalt", data.get(), sizeof(crypt_data));
    ASSERT_TRUE(hashed != nullptr && hashed[0] == '$');
    const std::string legacy = hashed;
    ASSERT_TRUE(ZCSimLock::Matches(legacy, "secret", 6));
    // yescrypt's parameters are the characters after "$y$"; "z" names no cost it reads.
    std::string unreadableCost = written.rfind("$y$", 0) == 0 ? written : std::string("$y$j9T$salt$digest");
    unreadableCost[3] = 'z';
    const struct
    {
        const char* what;
        std::string text;
        std::string refusal;  // after the file's path
    } cases[] = {
        {"too few options", "simlock: 1\nlocked: false\noptions: [1, 0, 0]\nhash: \"\"\n",
         ":3:10: options: not a list of 7 options, each 0 or 1 (it has 3)"},
        {"too many options", "simlock: 1\noptions: [1, 0, 0, 0, 0, 0, 0, 0]\n",
         ":2:10: options: not a list of 7 options, each 0 or 1 (it has 8)"},
        {"options as a map", "simlock: 1\nlocked: true\noptions: {plugins: 1}\n",
         ":3:10: options: not a list of 7 options, each 0 or 1"},
        {"no options", "simlock: 1\nlocked: false\nhash: \"\"\n",
         ":1:1: options: missing; a lock state holds its 7 options"},
        {"an option that is no number", "simlock: 1\noptions: [1, 0, on, 0, 0, 0, 0]\n",
         ":2:17: options: option 3 is not a number (0 or 1)"},
        {"another version", "simlock: 2\noptions: " + seven + "\n",
         ":1:10: simlock: not version 1, the one the console reads"},
        {"no version", "locked: false\noptions: " + seven + "\n",
         ":1:1: simlock: missing; a lock state names its version, 1"},
        {"locked neither true nor false", "simlock: 1\nlocked: maybe\noptions: " + seven + "\n",
         ":2:9: locked: not true or false"},
        {"a hash that is a list", "simlock: 1\noptions: " + seven + "\nhash: [a, b]\n", ":3:7: hash: not a text"},
        {"not a map", "- simlock\n", ":1:1: not a lock state: a map of simlock, locked, options and hash"},
        {"an escape of half a character", "simlock: 1\noptions: " + seven + "\nhash: \"\\uD83D\"\n",
         ":3:14: an escape names U+D83D, half of a character (a surrogate), which is no character alone: write the "
         "character itself, or a character past U+FFFF as \\U and its eight hex digits (\\U0001F600), not as two "
         "\\u halves"},
        {"a hash that is no hash", lockedWith("not-a-hash"), noHash},
        {"60,000 dollar signs", lockedWith(std::string(60000, '$')), noHash},
        {"a hash cut short", lockedWith(written.substr(0, written.size() - 1)), noHash},
        {"a hash one character longer", lockedWith(written + "A"), noHash},
        {"a digest with a character the console never writes", lockedWith(strange), noHash},
        {"a setting without its digest", lockedWith(written.substr(0, digest)), noHash},
        {"a hash of another method", lockedWith(otherMethod), noHash},
        {"a hash of the oldest method", lockedWith("abJnggxhB/yWI"), noHash},
        {"a hash of a method the library calls legacy", lockedWith(legacy), noHash},
        {"a yescrypt setting whose cost the method cannot read", lockedWith(unreadableCost), noHash},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::trunc) << c.text;
        ZCSimLock lock;
        std::string error;
        lock.Reset(file, error);
        EXPECT_EQ(error, file + c.refusal);
        ZSMixerParamLockOptions read;
        lock.Fill(read);
        EXPECT_EQ(read.m_IsLocked, 0);
        EXPECT_EQ(read.m_PasswordEnabled, 0);
        EXPECT_EQ(read.m_LockPlugins, 0);
    }
    (void)system(("rm -rf '" + folder + "'").c_str());
}

// A lock file is taken whatever strong method and cost the hashing library wrote its hash with, so
// one written while the library chose another default keeps its password across an upgrade; and a
// file with no password at all (none kept, or an empty one) is taken as it stands.
TEST(SimLock, AStateFileOfAnyStrongMethodAndCostOrWithoutAPasswordIsTaken)
{
    char pattern[] = "/tmp/simlock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string file = folder + "/lock.yaml";
    // "secret" hashed with the method of `prefix` at `cost` (0: the library's default for it).
    const auto hashed = [](const char* prefix, unsigned long cost) {
        char setting[CRYPT_GENSALT_OUTPUT_SIZE];
        if (crypt_gensalt_rn(prefix, cost, nullptr, 0, setting, sizeof setting) == nullptr)
            return std::string("no setting for ") + prefix;
        auto data = std::make_unique<crypt_data>();
        const char* hash = crypt_rn("secret", setting, data.get(), sizeof(crypt_data));
        return std::string(hash != nullptr ? hash : "*");
    };
    const struct
    {
        const char* what;
        std::optional<std::string> hash;  // none: no hash line at all
        bool passwordOn;
        bool locked;
    } cases[] = {
        {"this build's own", ZCSimLock::Hash("secret"), true, true},
        {"yescrypt at its lowest cost", hashed("$y$", 1), true, true},
        {"yescrypt at a cost above the default", hashed("$y$", 7), true, true},
        {"gost-yescrypt", hashed("$gy$", 0), true, true},
        {"scrypt", hashed("$7$", 0), true, true},
        {"bcrypt at cost 4", hashed("$2b$", 4), true, true},
        {"bcrypt of the 2y form at cost 6", hashed("$2y$", 6), true, true},
        {"sha512-crypt at its default rounds", hashed("$6$", 0), true, true},
        {"sha512-crypt with its rounds written", hashed("$6$", 2000), true, true},
        {"no password, unlocked, an empty hash", "", false, false},
        {"no password, locked, an empty hash", "", false, true},
        {"no password, locked, no hash line", std::nullopt, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.what) + ": " + c.hash.value_or("(none)"));
        std::ofstream(file, std::ios::trunc) << "simlock: 1\nlocked: " << (c.locked ? "true" : "false")
                                             << "\noptions: [0, 1, 0, " << (c.passwordOn ? 1 : 0) << ", 0, 0, 0]\n"
                                             << (c.hash ? "hash: \"" + *c.hash + "\"\n" : std::string());
        ZCSimLock lock;
        std::string error;
        lock.Reset(file, error);
        EXPECT_EQ(error, "");
        ZSMixerParamLockOptions read;
        lock.Fill(read);
        EXPECT_EQ(read.m_IsLocked, c.locked ? 1 : 0);
        EXPECT_EQ(read.m_PasswordEnabled, c.passwordOn ? 1 : 0);
        EXPECT_EQ(read.m_LockRouting, 1);
        if (c.passwordOn)
        {
            EXPECT_EQ(Request(lock, 0, "secreT"), ZCSimLock::kRefused);
        }
        EXPECT_EQ(Request(lock, 0, c.passwordOn ? "secret" : ""), 0);
        lock.Fill(read);
        EXPECT_EQ(read.m_IsLocked, 0);
    }
    (void)system(("rm -rf '" + folder + "'").c_str());
}

class SimLockE2E : public ZCSimConsoleTest
{
protected:
    int Start()
    {
        m_pApi->UseFixtureText("fixture: 1\nlock: {state_file: \"{data}/lock.yaml\"}\n");
        return StartEngine();
    }
    int Lock(int value, const char* text)
    {
        ZSMixerParamStr request(eMixerParamType_MixerLockStatus);
        request.m_Value = value;
        request.m_Str = text;
        return m_pRx->SetMixerParam(&request);
    }
    ZSMixerParamLockOptions Read()
    {
        ZSMixerParamLockOptions read;
        EXPECT_EQ(m_pRx->GetMixerParam(&read), 0);
        return read;
    }
};

TEST_F(SimLockE2E, TheLockHoldsAcrossARestartAndNothingGivesThePasswordBack)
{
    ASSERT_EQ(Start(), 0);
    ZSMixerParamLockOptions options = Options("Pa55-word", true);
    ASSERT_EQ(m_pRx->SetMixerParam(&options), 0);
    ASSERT_EQ(Lock(1, ""), 0);
    ZSMixerParamLockOptions read = Read();
    EXPECT_EQ(read.m_IsLocked, 1);
    EXPECT_EQ(read.m_Password[0], '\0');
    EXPECT_EQ(Lock(0, "pa55-word"), -1);

    StopEngine();
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(Read().m_IsLocked, 1);
    EXPECT_EQ(Read().m_PasswordEnabled, 1);
    EXPECT_EQ(Lock(0, ""), -1);
    EXPECT_EQ(Lock(0, "Pa55-word"), 0);
    EXPECT_EQ(Read().m_IsLocked, 0);

    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    int lockNotices = 0;
    for (const ZSReceived& r : m_Client.Received())
    {
        EXPECT_EQ(r.m_Text.find("a55"), std::string::npos);
        lockNotices += r.m_Type == eMixerParamType_MixerLockStatus ? 1 : 0;
    }
    EXPECT_GE(lockNotices, 1);
    ZSMixerParamStr status(eMixerParamType_MixerLockStatus);
    ASSERT_EQ(m_pRx->GetMixerParam(&status), 0);
    EXPECT_EQ(status.m_Value, 0);
    EXPECT_EQ(std::string(status.m_Str.c_str()), "");
    const std::string state = ReadAll(m_Home + "/data/lock.yaml");
    EXPECT_NE(state.find("hash"), std::string::npos);
    EXPECT_EQ(state.find("a55"), std::string::npos);
}

// A lock file whose hash no password could match would keep the console locked for good: it is kept
// aside as it was, the user is told where and why, and the console starts open, with no password.
TEST_F(SimLockE2E, ALockFileWhoseHashNoPasswordMatchesIsKeptAsideAndTheConsoleStartsOpen)
{
    const std::string path = m_Home + "/data/lock.yaml";
    const std::string text = "simlock: 1\nlocked: true\noptions: [0, 1, 0, 1, 0, 0, 0]\nhash: \"not-a-hash\"\n";
    ASSERT_EQ(system(("mkdir -p '" + m_Home + "/data'").c_str()), 0);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);  // which tells what the start set aside
    ZSMixerParamLockOptions read = Read();
    EXPECT_EQ(read.m_IsLocked, 0);
    EXPECT_EQ(read.m_PasswordEnabled, 0);
    EXPECT_EQ(read.m_LockRouting, 0);
    const std::vector<std::string> kept = FilesMatching(m_Home + "/data", "lock (damaged *).yaml");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadAll(kept[0]), text);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    const std::vector<std::string> told = m_Client.Questions();
    ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
    EXPECT_NE(told[0].find(path + ":4:7: hash: not a password hash as the console writes one"), std::string::npos)
        << told[0];
    // Locking and unlocking work again, with a new password.
    ZSMixerParamLockOptions options = Options("new", true);
    ASSERT_EQ(m_pRx->SetMixerParam(&options), 0);
    ASSERT_EQ(Lock(1, ""), 0);
    EXPECT_EQ(Lock(0, "new"), 0);
}
