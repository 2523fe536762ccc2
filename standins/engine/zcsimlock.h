// The console lock: which parts the lock holds, whether the console is locked, and the lock
// password. The password is kept only as a salted slow hash; a read never gives it back, and the
// unlock request is checked here against the whole typed text. The state survives a restart of
// the console in its own state file (written atomically).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "zcsimfilewriter.h"
#include "zsmixerparamconfig.h"

class ZCSimLock
{
public:
    // The longest password the lock-options record carries (its field holds a terminator too).
    static constexpr std::size_t kMaxPasswordBytes = tqMixerNS::ZSMixerParamLockOptions::kPasswordSize - 1;
    static constexpr int kLocked = -7;
    static constexpr int kRefused = -1;
    static constexpr int kOutOfRange = -19;
    // What an option of the lock holds back: its place among the option bytes (59 on).
    enum ZEPart
    {
        ePartPlugins = 0,
        ePartRouting = 1,
        ePartSurface = 2,
        ePartScenes = 4
    };

    // Whether the type is the lock's: the lock options or the lock request.
    static bool Handles(int type);

    // Nothing locked, no options, no password; then the state file's state when one is named and
    // readable ("" keeps nothing). A damaged file is reported in `error` and ignored.
    void Reset(const std::string& stateFile, std::string& error);

    // The record a read answers: the options and the locked flag; the password field stays zero.
    void Fill(tqMixerNS::ZSMixerParamLockOptions& out) const;
    // A write of the options. A non-empty password field sets a new password, an empty one leaves
    // it. 0; kLocked while the console is locked; kOutOfRange for a field without terminator or
    // for the password option with no password.
    int SetOptions(const tqMixerNS::ZSMixerParamLockOptions& in);
    // The lock request: 1 locks; 0 unlocks, and with the password option on only when `text`
    // equals the password over its whole length (kRefused otherwise, nothing changes). Any other
    // value is kOutOfRange.
    int Request(int value, const char* text, std::size_t length);

    bool IsLocked() const { return m_Locked != 0; }
    // Whether the console is locked with the option of the part on: then nothing may change it.
    bool Guards(ZEPart part) const { return m_Locked != 0 && m_Options[static_cast<std::size_t>(part)] != 0; }
    bool HasPassword() const { return !m_Hash.empty(); }
    // The last failure to write the state file, "" after a good write.
    const std::string& GetSaveError() const { return m_SaveError; }
    // How the state file is written at each change (SimState_Write when none is given).
    void SetWrite(ZTSimStateWrite write) { m_Write = std::move(write); }

    // A new salted hash of the password ("" when hashing failed) and the check of a text against
    // one, in time that does not depend on where they differ. No hash matches nothing.
    static std::string Hash(const std::string& password);
    static bool Matches(const std::string& hash, const char* text, std::size_t length);
    // Whether a kept hash is one a password can match: a strong method the hashing library
    // verifies, at any cost it allows, in the form it writes (setting, salt and digest). "" is not.
    static bool IsWrittenHash(const std::string& hash);

private:
    void Save();

    std::string m_StateFile;
    uint8_t m_Locked = 0;
    // Bytes 59 to 65 of the record: plug-ins, routing, surface, password, scenes and two more.
    std::array<uint8_t, 7> m_Options{};
    std::string m_Hash;
    std::string m_SaveError;
    ZTSimStateWrite m_Write;
};
