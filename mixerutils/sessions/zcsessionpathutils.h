// Where the sessions of one product live on disk and how their files are named: the product folder
// below the maker's shared user-data folder with its Sessions, History, Templates and Integrated
// Sessions folders, the current-session file, the empty-session template, history file names with a
// local time stamp, and the product's session-file extension.
#pragma once

#include <string>

#include "fm/zcstpath.h"
#include "zcfixedstring.h"

namespace tqMixerNS {

class I_ZCSessionPathUtils
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    virtual ~I_ZCSessionPathUtils() = default;                                             // 0
    virtual tqTarnoV12_3_0_112::FM::ZCStPath GetTemplatesFolder() const = 0;               // 1
    virtual void SetHistoryFolder(const ZCFixedStringBase& folder) = 0;                    // 2
    virtual tqTarnoV12_3_0_112::FM::ZCStPath GetHistoryFolder() const = 0;                 // 3
    virtual tqTarnoV12_3_0_112::FM::ZCStPath GetHistoryFilePath() const = 0;               // 4
    virtual void SetWorkingSessionPath(const tqTarnoV12_3_0_112::FM::ZCStPath& path) = 0;  // 5
    virtual tqTarnoV12_3_0_112::FM::ZCStPath GetWorkingSessionPath() const = 0;            // 6
    virtual void SetPendingSessionPath(const tqTarnoV12_3_0_112::FM::ZCStPath& path) = 0;  // 7
    virtual const tqTarnoV12_3_0_112::FM::ZCStPath& TakeSessionPath() = 0;                 // 8
    virtual tqTarnoV12_3_0_112::FM::ZCStPath GetWorkingSessionFolder() const = 0;          // 9
    virtual ZCFixedString<255> GetWorkingSessionBaseName() const = 0;                      // 10
    virtual ZCFixedString<255> GetWorkingSessionExtension() const = 0;                     // 11
    virtual tqTarnoV12_3_0_112::FM::ZCStPath GetSessionsFolder() const = 0;                // 12
    virtual tqTarnoV12_3_0_112::FM::ZCStPath GetCurrentSessionFilePath() const = 0;        // 13
    virtual int SetSessionName(const ZCFixedStringBase& name) = 0;                         // 14
    virtual ZCFixedString<255> GetSessionName() const = 0;                                 // 15
    virtual ZCFixedString<255> GetProductFileExtension() const = 0;                        // 16
    virtual ZCFixedString<63> GetTimeStampName() const = 0;                                // 17
};

class ZCSessionPathUtils final : public I_ZCSessionPathUtils
{
public:
    // Creates the Sessions and History folders when they are missing (a failure is logged).
    explicit ZCSessionPathUtils(const ZCFixedString<31>& applicationCode);
    ZCSessionPathUtils(const ZCSessionPathUtils&) = delete;
    ZCSessionPathUtils& operator=(const ZCSessionPathUtils&) = delete;

    tqTarnoV12_3_0_112::FM::ZCStPath GetTemplatesFolder() const override;
    void SetHistoryFolder(const ZCFixedStringBase& folder) override;
    tqTarnoV12_3_0_112::FM::ZCStPath GetHistoryFolder() const override;
    tqTarnoV12_3_0_112::FM::ZCStPath GetHistoryFilePath() const override;
    void SetWorkingSessionPath(const tqTarnoV12_3_0_112::FM::ZCStPath& path) override;
    tqTarnoV12_3_0_112::FM::ZCStPath GetWorkingSessionPath() const override;
    void SetPendingSessionPath(const tqTarnoV12_3_0_112::FM::ZCStPath& path) override;
    const tqTarnoV12_3_0_112::FM::ZCStPath& TakeSessionPath() override;
    tqTarnoV12_3_0_112::FM::ZCStPath GetWorkingSessionFolder() const override;
    ZCFixedString<255> GetWorkingSessionBaseName() const override;
    ZCFixedString<255> GetWorkingSessionExtension() const override;
    tqTarnoV12_3_0_112::FM::ZCStPath GetSessionsFolder() const override;
    tqTarnoV12_3_0_112::FM::ZCStPath GetCurrentSessionFilePath() const override;
    // -1017 for an empty name or one that would leave the history folder (a separator, "." or
    // ".."); -8 once a working session path or a name is set; else 0.
    int SetSessionName(const ZCFixedStringBase& name) override;
    ZCFixedString<255> GetSessionName() const override;
    ZCFixedString<255> GetProductFileExtension() const override;
    ZCFixedString<63> GetTimeStampName() const override;

    tqTarnoV12_3_0_112::FM::ZCStPath GetIntegratedSessionsFolder() const;  // 18
    std::string MakeSessionFileName(const std::string& path) const;        // 19

    // The empty-session template's path, not tested for existence.
    std::string GetEmptySessionTemplatePath() const;

    // True when a name can stand as a file name inside a folder: not empty, no separator, not "."
    // or "..".
    static bool IsPlainFileName(const std::string& name);

private:
    tqTarnoV12_3_0_112::FM::ZCStPath m_HistoryFolder;
    tqTarnoV12_3_0_112::FM::ZCStPath m_ChosenHistoryFolder;
    tqTarnoV12_3_0_112::FM::ZCStPath m_WorkingSessionPath;
    tqTarnoV12_3_0_112::FM::ZCStPath m_SessionsFolder;
    tqTarnoV12_3_0_112::FM::ZCStPath m_CurrentSessionFile;
    tqTarnoV12_3_0_112::FM::ZCStPath m_TemplatesFolder;
    tqTarnoV12_3_0_112::FM::ZCStPath m_PendingSessionPath;
    ZCFixedString<255> m_SessionName;
    ZCFixedString<31> m_ApplicationCode;
    bool m_bPending = false;
};

// root + the product folder of the code + name.
void MakeProductPath(tqTarnoV12_3_0_112::FM::ZCStPath& out, const char* name, const ZCFixedStringBase& applicationCode);
// The Sessions folder + "Current" + code + ".dat".
void MakeCurrentSessionFilePath(tqTarnoV12_3_0_112::FM::ZCStPath& out, const ZCFixedStringBase& applicationCode);
// 0 and the product folder name; -32 with out unchanged for an unknown code.
int GetProductFolderName(std::string& out, const std::string& applicationCode);
// The session-file extension of an application code, without the dot.
const char* GetProductFileExtensionOf(const std::string& applicationCode);

}  // namespace tqMixerNS
