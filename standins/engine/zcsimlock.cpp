// The console lock (zcsimlock.h): options, password hash, lock requests and the state file.
#include "zcsimlock.h"

#include <crypt.h>
#include <string.h>

#include <cstring>
#include <memory>

#include <yaml-cpp/yaml.h>

#include "zcsimkepttext.h"
#include "zcsimstatefile.h"
#include "zemixerparamtype.h"
#include "zyamlbound.h"

using tqMixerNS::ZSMixerParamLockOptions;

namespace {

constexpr int kStateVersion = 1;

// Wipes a copy of the password before its memory goes back.
struct ZSWipe
{
    std::string& m_Text;
    ~ZSWipe()
    {
        if (!m_Text.empty())
            explicit_bzero(&m_Text[0], m_Text.size());
    }
};

}  // namespace

bool ZCSimLock::Handles(int type)
{
    return type == tqMixerNS::eMixerParamType_MixerSettingLockOptions ||
           type == tqMixerNS::eMixerParamType_MixerLockStatus;
}

void ZCSimLock::Reset(const std::string& stateFile, std::string& error)
{
    m_StateFile = stateFile;
    m_Locked = 0;
    m_Options.fill(0);
    m_Hash.clear();
    m_SaveError.clear();
    error.clear();
    std::string text;
    if (!SimState_Read(m_StateFile, text, error))
        return;  // nowhere to keep it, or a first run; or refused (error says why)
    try
    {
        YAML::Node loaded;
        YamlBound_Load(text, YamlBound_ForFile(kSimStateMaxBytes), "lock state", loaded);
        const YAML::Node& root = loaded;
        // Each refusal names the place and the value that is wrong, so the file can be mended.
        const auto refuse = [&](const YAML::Node& at, const std::string& why) {
            error = YamlBound_Error(m_StateFile, at.Mark(), why);
        };
        if (!root.IsMap())
            return refuse(root, "not a lock state: a map of simlock, locked, options and hash");
        const YAML::Node version = root["simlock"];
        if (!version)
            return refuse(root, "simlock: missing; a lock state names its version, 1");
        // A version that is no number is refused as every state file refuses one (a bad conversion).
        if (YamlBound_As<int>(version) != kStateVersion)
            return refuse(version, "simlock: not version 1, the one the console reads");
        const YAML::Node options = root["options"];
        if (!options)
            return refuse(root,
                          "options: missing; a lock state holds its " + std::to_string(m_Options.size()) + " options");
        if (!options.IsSequence() || options.size() != m_Options.size())
            return refuse(
                options,
                "options: not a list of " + std::to_string(m_Options.size()) + " options, each 0 or 1" +
                    (options.IsSequence() ? " (it has " + std::to_string(options.size()) + ")" : std::string()));
        std::array<uint8_t, 7> read{};
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            int value = 0;
            if (!YamlBound_Decode(options[i], value))
                return refuse(options[i], "options: option " + std::to_string(i + 1) + " is not a number (0 or 1)");
            read[i] = value != 0 ? 1 : 0;
        }
        bool locked = false;
        if (root["locked"] && !YamlBound_Decode(root["locked"], locked))
            return refuse(root["locked"], "locked: not true or false");
        if (root["hash"] && !root["hash"].IsScalar())
            return refuse(root["hash"], "hash: not a text");
        const std::string hash = root["hash"] ? root["hash"].Scalar() : std::string();
        if (read[3] != 0 && hash.empty())
        {
            error = YamlBound_Error(m_StateFile, options.Mark(), "the password option is on but no password is kept");
            return;
        }
        // The hash is kept as read and written back: one the next save would change could never
        // match the password again.
        const std::string why = SimText_WhyNotKept(hash);
        if (!why.empty())
        {
            error = YamlBound_Error(m_StateFile, root["hash"].Mark(), "hash: " + why);
            return;
        }
        // Taken, a hash no password matches would keep a locked console locked for good.
        if (!hash.empty() && !IsWrittenHash(hash))
            return refuse(root["hash"],
                          "hash: not a password hash as the console writes one, which no password could match");
        m_Options = read;
        m_Locked = locked ? 1 : 0;
        m_Hash = hash;
    }
    catch (const std::exception& e)
    {
        // Whatever failed, memory included, refuses the file; the program goes on.
        error = YamlBound_Error(m_StateFile, e);
    }
}

void ZCSimLock::Fill(ZSMixerParamLockOptions& out) const
{
    out.m_IsLocked = m_Locked;
    std::memset(out.m_Password, 0, sizeof out.m_Password);
    out.m_LockPlugins = m_Options[0];
    out.m_LockRouting = m_Options[1];
    out.m_LockSurface = m_Options[2];
    out.m_PasswordEnabled = m_Options[3];
    for (std::size_t i = 0; i < 3; ++i)
        out.m_MoreLockOptions[i] = m_Options[4 + i];
}

int ZCSimLock::SetOptions(const ZSMixerParamLockOptions& in)
{
    if (m_Locked != 0)
        return kLocked;
    const std::size_t length = strnlen(in.m_Password, sizeof in.m_Password);
    if (length == sizeof in.m_Password)
        return kOutOfRange;  // no terminator: a longer text would have been cut
    std::string hash = m_Hash;
    if (length > 0)
    {
        std::string password(in.m_Password, length);
        ZSWipe wipe{password};
        hash = Hash(password);
        if (hash.empty())
            return kOutOfRange;
    }
    if (in.m_PasswordEnabled != 0 && hash.empty())
        return kOutOfRange;
    m_Hash = hash;
    m_Options = {in.m_LockPlugins != 0,       in.m_LockRouting != 0,        in.m_LockSurface != 0,
                 in.m_PasswordEnabled != 0,   in.m_MoreLockOptions[0] != 0, in.m_MoreLockOptions[1] != 0,
                 in.m_MoreLockOptions[2] != 0};
    Save();
    return 0;
}

int ZCSimLock::Request(int value, const char* text, std::size_t length)
{
    if (value != 0 && value != 1)
        return kOutOfRange;
    if (value == 0 && m_Options[3] != 0 && !Matches(m_Hash, text, length))
        return kRefused;
    m_Locked = static_cast<uint8_t>(value);
    Save();
    return 0;
}

std::string ZCSimLock::Hash(const std::string& password)
{
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn(nullptr, 0, nullptr, 0, salt, sizeof salt) == nullptr)
        return std::string();
    auto data = std::make_unique<crypt_data>();
    const char* hashed = crypt_rn(password.c_str(), salt, data.get(), sizeof(crypt_data));
    std::string result = hashed != nullptr && hashed[0] != '*' ? hashed : "";
    explicit_bzero(data.get(), sizeof(crypt_data));
    return result;
}

bool ZCSimLock::IsWrittenHash(const std::string& hash)
{
    // Any strong method the hashing library verifies, at any cost it allows: a lock file written
    // while the library chose another default (a newer method, a higher cost) keeps its password.
    // Methods the library calls legacy or has turned off, and texts it cannot read, are refused.
    if (hash.empty() || hash.size() >= CRYPT_OUTPUT_SIZE || crypt_checksalt(hash.c_str()) != CRYPT_SALT_OK)
        return false;
    // The characters crypt writes: its salt and digest alphabet, '$' between the fields and the
    // "name=value," parameters some methods write into the setting.
    static const char kWritten[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$=,";
    const std::size_t digest = hash.rfind('$') + 1;  // 0 without one
    if (hash.find_first_not_of(kWritten) != std::string::npos || digest == 0 || digest >= hash.size())
        return false;
    // Hashing with it gives a hash of its own shape: the same setting and a digest as long. A
    // setting the method would read otherwise (a cost out of its range, a salt it cuts) differs.
    auto data = std::make_unique<crypt_data>();
    const char* hashed = crypt_rn("", hash.c_str(), data.get(), sizeof(crypt_data));
    const bool same = hashed != nullptr && hashed[0] != '*' && std::strlen(hashed) == hash.size() &&
                      hash.compare(0, digest, hashed, digest) == 0;
    explicit_bzero(data.get(), sizeof(crypt_data));
    return same;
}

bool ZCSimLock::Matches(const std::string& hash, const char* text, std::size_t length)
{
    if (hash.empty() || text == nullptr || std::memchr(text, '\0', length) != nullptr)
        return false;
    std::string typed(text, length);
    ZSWipe wipe{typed};
    auto data = std::make_unique<crypt_data>();
    const char* hashed = crypt_rn(typed.c_str(), hash.c_str(), data.get(), sizeof(crypt_data));
    bool same = false;
    if (hashed != nullptr && std::strlen(hashed) == hash.size())
    {
        unsigned difference = 0;
        for (std::size_t i = 0; i < hash.size(); ++i)
            difference |= static_cast<unsigned>(hashed[i] ^ hash[i]);
        same = difference == 0;
    }
    explicit_bzero(data.get(), sizeof(crypt_data));
    return same;
}

void ZCSimLock::Save()
{
    if (m_StateFile.empty())
        return;
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << "simlock" << YAML::Value << kStateVersion;
    out << YAML::Key << "locked" << YAML::Value << (m_Locked != 0);
    out << YAML::Key << "options" << YAML::Value << YAML::Flow << YAML::BeginSeq;
    for (uint8_t option : m_Options)
        out << static_cast<int>(option);
    out << YAML::EndSeq << YAML::Key << "hash" << YAML::Value << m_Hash << YAML::EndMap;
    const std::string text = std::string(out.c_str()) + "\n";
    m_SaveError = m_Write ? m_Write(m_StateFile, text) : SimState_Write(m_StateFile, text);
}
