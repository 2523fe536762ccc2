// A capturing logging back end for tests: installed into the process's shared logger state, it
// keeps every record that reaches it. Tests of any library use it to check their log lines.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "zlogproxy.h"

namespace tqTarnoV12_3_0_112 {
namespace Utils {

struct ZSCapturedLog
{
    std::string m_File;
    int m_Line = 0;
    std::string m_Function;
    int m_Level = 0;
    std::string m_Domain;
    std::string m_Blanks;
    std::string m_Category;
    std::string m_Text;
    uint64_t m_Length = 0;
    void* m_Module = nullptr;
    int m_One = 0;
    uint64_t m_Zero = 1;
};

// Process-wide state: while one is alive it replaces any other back end, for every module. The
// previous back end comes back when it is destroyed. Levels up to maxLevel are enabled.
class ZCLogCapture
{
public:
    explicit ZCLogCapture(int maxLevel = 7)
    {
        s_MaxLevel = maxLevel;
        s_pActive = this;
        m_Table.m_pLog = &Log;
        m_Table.m_pIsEnabled = &IsEnabled;
        m_pPrevious = TLogInstallBackEnd(tlog_get_logger_proxy_instance_v8(), &m_Table);
    }
    ~ZCLogCapture()
    {
        TLogInstallBackEnd(tlog_get_logger_proxy_instance_v8(), m_pPrevious);
        s_pActive = nullptr;
    }
    ZCLogCapture(const ZCLogCapture&) = delete;
    ZCLogCapture& operator=(const ZCLogCapture&) = delete;

    void SetMaxLevel(int maxLevel) { s_MaxLevel = maxLevel; }

    std::vector<ZSCapturedLog> Records() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Records;
    }
    int EnabledQueries() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_EnabledQueries;
    }
    // True when some record's text contains part.
    bool Contains(const std::string& part) const
    {
        for (const ZSCapturedLog& r : Records())
            if (r.m_Text.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    static bool IsEnabled(int32_t level, const void*)
    {
        if (ZCLogCapture* self = s_pActive)
        {
            std::lock_guard<std::mutex> lock(self->m_Mutex);
            ++self->m_EnabledQueries;
        }
        return level <= s_MaxLevel;
    }
    static int64_t Log(const ZSLogRecord* record, const char* text, uint64_t length, void* module)
    {
        ZCLogCapture* self = s_pActive;
        if (self == nullptr)
            return 0;
        ZSCapturedLog entry;
        entry.m_One = record->m_One;
        entry.m_File = record->m_pFile;
        entry.m_Line = record->m_Line;
        entry.m_Function = record->m_pFunction;
        entry.m_Level = record->m_Level;
        entry.m_Domain = record->m_pDomain;
        entry.m_Blanks = record->m_pBlanks;
        entry.m_Category = record->m_pCategory;
        entry.m_Zero = record->m_Zero;
        entry.m_Text.assign(text, length);
        entry.m_Length = length;
        entry.m_Module = module;
        std::lock_guard<std::mutex> lock(self->m_Mutex);
        self->m_Records.push_back(entry);
        return 0;
    }

    static inline std::atomic<ZCLogCapture*> s_pActive{nullptr};
    static inline std::atomic<int> s_MaxLevel{7};

    ZSLoggerFuncTable m_Table = {};
    const ZSLoggerFuncTable* m_pPrevious = nullptr;
    mutable std::mutex m_Mutex;
    std::vector<ZSCapturedLog> m_Records;
    int m_EnabledQueries = 0;
};

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
