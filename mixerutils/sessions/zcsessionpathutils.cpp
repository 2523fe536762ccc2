// The session folders and file names of a product.
#include "zcsessionpathutils.h"

#include <ctime>
#include <map>

#include "fm/zcfilesystem.h"
#include "utils/zlog.h"

using namespace tqTarnoV12_3_0_112;

namespace tqMixerNS {

namespace {

constexpr int kWrongParameters = -1017;  // eFMWrongParameters
constexpr int kWrongObjectState = -8;    // eWrongObjectState
constexpr int kUnknownProduct = -32;

// Written once, before main runs, and only read afterwards.
const std::string kExtHelmstack = "hlmk";
const std::string kExtDralvent = "drvt";
const std::string kExtAtrelune = "atl";
const std::string kExtDefault = "qrv";

// The empty-string test runs first, so a default or cleared path is refused before IsValid() is
// asked. Neither test looks at the disk.
bool IsValidPath(const FM::ZCStPath& path)
{
    return !path.GetCachedPathString().empty() && path.IsValid();
}

// A failed creation is logged and goes no further, so the constructor still completes and callers
// may later be given a folder that does not exist. The error number is written straight after
// failureText, which therefore ends in a space.
void CreateIfMissing(const FM::ZCStPath& folder, const char* failureText)
{
    if (folder.IsFolder(true))
        return;
    const int err = FM::CreateFolder(folder);
    if (err != 0)
        ZLOG(6, failureText << err);
}

ZCFixedString<255> ExtensionOf(const ZCFixedStringBase& code)
{
    ZCFixedString<255> out;
    out = GetProductFileExtensionOf(code.c_str());
    return out;
}

}  // namespace

int GetProductFolderName(std::string& out, const std::string& applicationCode)
{
    static const std::map<std::string, std::string> kProducts = {
        {"KQ4", "Quorvel"},        {"Dralvent", "Dralvent Desk"},
        {"Atrelune", "Atre Lune"}, {"HLMK", "Helmstack Veldranet"},
        {"HLMKN", "Helmstack"},    {"VeldranetForVenue", "Veldranet Inventory"},
        {"Quernel", "Quernel"},
    };
    // The lookup is exact and case-sensitive. out is written on a hit alone, which MakeProductPath
    // relies on to recognise an unknown code by its still empty string.
    auto it = kProducts.find(applicationCode);
    if (it == kProducts.end())
        return kUnknownProduct;
    out = it->second;
    return 0;
}

// The pointer refers to a string at namespace scope, so it outlives the call and must not be
// freed. A code without its own branch, KQ4 for one, gets "qrv" instead of an error. HLMK and
// HLMKN share "hlmk" although their product folders differ.
const char* GetProductFileExtensionOf(const std::string& applicationCode)
{
    if (applicationCode == "HLMK" || applicationCode == "HLMKN")
        return kExtHelmstack.c_str();
    if (applicationCode == "Dralvent")
        return kExtDralvent.c_str();
    if (applicationCode == "Atrelune")
        return kExtAtrelune.c_str();
    return kExtDefault.c_str();
}

// For HLMK and "Sessions" the result is the shared user-data folder, then "Helmstack Veldranet",
// then "Sessions". An unknown code has no product level, so name lands directly in the shared
// folder and all unknown codes share it.
void MakeProductPath(FM::ZCStPath& out, const char* name, const ZCFixedStringBase& applicationCode)
{
    std::string product;
    GetProductFolderName(product, applicationCode.c_str());
    FM::ZCStPath path(FM::eUserDomain, FM::eTarnoSharedUserDataFolder);
    if (!product.empty())
        path.Append(product.c_str());
    path.Append(name);
    out = path;
}

void MakeCurrentSessionFilePath(FM::ZCStPath& out, const ZCFixedStringBase& applicationCode)
{
    FM::ZCStPath sessions;
    MakeProductPath(sessions, "Sessions", applicationCode);
    ZCFixedString<511> leaf;
    // The file name carries the application code, not the product folder's name: KQ4 gives
    // "CurrentKQ4.dat" inside the Quorvel Sessions folder.
    leaf << "Current" << applicationCode << ".dat";
    out = FM::ZCStPath(sessions, leaf.c_str());
}

bool ZCSessionPathUtils::IsPlainFileName(const std::string& name)
{
    // Both slash kinds are refused on every platform. Dots inside a longer name are allowed, so
    // "a..b" passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

ZCSessionPathUtils::ZCSessionPathUtils(const ZCFixedString<31>& applicationCode) : m_ChosenHistoryFolder("")
{
    MakeProductPath(m_HistoryFolder, "History", applicationCode);
    MakeProductPath(m_SessionsFolder, "Sessions", applicationCode);
    MakeCurrentSessionFilePath(m_CurrentSessionFile, applicationCode);
    MakeProductPath(m_TemplatesFolder, "Templates", applicationCode);
    // The paths above are built from the parameter; the extension and the Integrated Sessions
    // folder are worked out later from this member.
    m_ApplicationCode = applicationCode.c_str();
    CreateIfMissing(m_SessionsFolder, "Failed to create session folder. Error code is: ");
    CreateIfMissing(m_HistoryFolder, "Failed to create History folder. Error code is: ");
}

FM::ZCStPath ZCSessionPathUtils::GetTemplatesFolder() const
{
    return m_TemplatesFolder;
}

// The folder is stored untested. GetHistoryFilePath checks it at each use, and GetHistoryFolder
// goes on returning the product's own History folder.
void ZCSessionPathUtils::SetHistoryFolder(const ZCFixedStringBase& folder)
{
    m_ChosenHistoryFolder = FM::ZCStPath(folder.c_str(), true);
}

FM::ZCStPath ZCSessionPathUtils::GetHistoryFolder() const
{
    return m_HistoryFolder;
}

FM::ZCStPath ZCSessionPathUtils::GetHistoryFilePath() const
{
    ZCFixedString<511> leaf;
    // A session "Mix" of KQ4 gives "Mix_", the time stamp and ".qrv".
    leaf << m_SessionName << "_" << GetTimeStampName() << "." << GetProductFileExtension();
    // Tested on every call, so a chosen folder that has since vanished falls back to the product's
    // History folder.
    const bool chosen = IsValidPath(m_ChosenHistoryFolder) && m_ChosenHistoryFolder.IsFolder(false);
    return FM::ZCStPath(chosen ? m_ChosenHistoryFolder : m_HistoryFolder, leaf.c_str());
}

void ZCSessionPathUtils::SetWorkingSessionPath(const FM::ZCStPath& path)
{
    m_WorkingSessionPath = path;
    // The name follows the path, so a later SetSessionName is refused while this path is valid or
    // its base name is not empty.
    m_SessionName = path.GetBase().c_str();
}

FM::ZCStPath ZCSessionPathUtils::GetWorkingSessionPath() const
{
    return m_WorkingSessionPath;
}

void ZCSessionPathUtils::SetPendingSessionPath(const FM::ZCStPath& path)
{
    m_PendingSessionPath = path;
    m_bPending = true;
}

// A pending path is handed out once; the next call returns the working path again. The result
// refers to a member, so it lives no longer than this object and changes with the next setter call
// on that member.
const FM::ZCStPath& ZCSessionPathUtils::TakeSessionPath()
{
    if (m_bPending)
    {
        m_bPending = false;
        return m_PendingSessionPath;
    }
    return m_WorkingSessionPath;
}

FM::ZCStPath ZCSessionPathUtils::GetWorkingSessionFolder() const
{
    if (!IsValidPath(m_WorkingSessionPath))
        return GetSessionsFolder();
    return m_WorkingSessionPath.GetParent();
}

ZCFixedString<255> ZCSessionPathUtils::GetWorkingSessionBaseName() const
{
    return m_WorkingSessionPath.GetBase();
}

ZCFixedString<255> ZCSessionPathUtils::GetWorkingSessionExtension() const
{
    return m_WorkingSessionPath.GetExtension();
}

FM::ZCStPath ZCSessionPathUtils::GetSessionsFolder() const
{
    return m_SessionsFolder;
}

FM::ZCStPath ZCSessionPathUtils::GetCurrentSessionFilePath() const
{
    return m_CurrentSessionFile;
}

int ZCSessionPathUtils::SetSessionName(const ZCFixedStringBase& name)
{
    // The name becomes part of a history file name: one that reaches another folder is refused.
    if (name.empty() || !IsPlainFileName(name.c_str()))
        return kWrongParameters;
    // A name can be set by hand once, and just as long as no working path has supplied one.
    if (IsValidPath(m_WorkingSessionPath) || !m_SessionName.empty())
        return kWrongObjectState;
    m_SessionName = name.c_str();
    return 0;
}

ZCFixedString<255> ZCSessionPathUtils::GetSessionName() const
{
    return m_SessionName;
}

ZCFixedString<255> ZCSessionPathUtils::GetProductFileExtension() const
{
    return ExtensionOf(m_ApplicationCode);
}

ZCFixedString<63> ZCSessionPathUtils::GetTimeStampName() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so threads do not share a buffer as they would
    // with localtime.
    localtime_r(&now, &local);
    char buffer[50];
    // The format yields 15 characters for a four-digit year, well within the buffer. Its
    // resolution is one second: two calls within the same second return the same text.
    std::strftime(buffer, sizeof buffer, "%Y%m%d_%H%M%S", &local);
    ZCFixedString<63> out;
    out = buffer;
    return out;
}

FM::ZCStPath ZCSessionPathUtils::GetIntegratedSessionsFolder() const
{
    FM::ZCStPath out;
    MakeProductPath(out, "Integrated Sessions", m_ApplicationCode);
    return out;
}

std::string ZCSessionPathUtils::MakeSessionFileName(const std::string& path) const
{
    const FM::ZCStPath p(path.c_str());
    // The result is a bare file name; the folder part of path is not carried over.
    return std::string(p.GetBase().c_str()) + "." + GetProductFileExtension().c_str();
}

std::string ZCSessionPathUtils::GetEmptySessionTemplatePath() const
{
    FM::ZCStPath templates;
    MakeProductPath(templates, "Templates", m_ApplicationCode);
    const std::string leaf = std::string("Empty Session.") + GetProductFileExtension().c_str();
    // The characters are copied into the returned string before the temporary path is destroyed.
    return FM::ZCStPath(templates, leaf.c_str()).GetNativePathString().c_str();
}

}  // namespace tqMixerNS
