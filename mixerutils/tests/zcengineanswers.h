// Recording doubles of the engine road for the utilities' tests: an answer book that fills each
// record a utility asks for from what the test prepared and keeps every request, and the two
// interfaces the utilities reach it through (the main window and a mixer struct getter). Safe to
// call from several threads at once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "zcfakemainwnd.h"
#include "zcmixerstructprovider.h"
#include "zsmixercontrol.h"
#include "zsmixerparam.h"
#include "zsmixerparamrecorddeleter.h"

// A heap record held by a shared pointer that releases it the way records are released.
template <class T, class... Args>
std::shared_ptr<T> MakeSharedRecord(Args&&... args)
{
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), tqMixerNS::ZSMixerParamRecordDeleter());
}

class ZCEngineAnswers
{
public:
    using ZTParamAnswer = std::function<int(tqMixerNS::ZSMixerParam&)>;
    using ZTControlAnswer = std::function<int(tqMixerNS::ZSMixerControl&)>;
    using ZTParamCopy = std::shared_ptr<tqMixerNS::ZSMixerParam>;

    // A read of this parameter type is answered by the function; types without one answer -1.
    void OnParam(int type, ZTParamAnswer answer)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_ParamAnswers[type] = std::move(answer);
    }
    void OnControl(ZTControlAnswer answer)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_ControlAnswer = std::move(answer);
    }
    // Every read of the type copies the record (header value included) and answers result.
    template <class T>
    void Reply(int type, const T& record, int result = 0)
    {
        ReplyWith<T>(type, std::make_shared<const T>(record), result);
    }
    // The same for a record kept on the heap (the large ones that never live on a stack).
    template <class T>
    void ReplyWith(int type, std::shared_ptr<const T> kept, int result = 0)
    {
        OnParam(type, [kept, result](tqMixerNS::ZSMixerParam& param) {
            static_cast<T&>(param) = *kept;
            return result;
        });
    }
    void SetResultOfSets(int result) { m_SetResult = result; }

    int Get(tqMixerNS::ZSMixerBasicStruct* record)
    {
        if (record->m_Kind == tqMixerNS::eMixerStructKind_Param)
        {
            auto* param = static_cast<tqMixerNS::ZSMixerParam*>(record);
            ZTParamAnswer answer;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Gets.push_back(param->m_Type);
                const auto it = m_ParamAnswers.find(param->m_Type);
                if (it != m_ParamAnswers.end())
                    answer = it->second;
            }
            return answer ? answer(*param) : -1;
        }
        if (record->m_Kind == tqMixerNS::eMixerStructKind_Control)
        {
            ZTControlAnswer answer;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Gets.push_back(kControlRead);
                answer = m_ControlAnswer;
            }
            return answer ? answer(*static_cast<tqMixerNS::ZSMixerControl*>(record)) : -1;
        }
        return -1;
    }

    int Set(tqMixerNS::ZSMixerParam* param)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Sets.emplace_back(param->Clone(), &tqMixerNS::DeleteMixerParam);
        return m_SetResult;
    }

    // The parameter types read, in order (kControlRead for a control read).
    std::vector<int> Gets() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Gets;
    }
    int CountGets(int type) const
    {
        int n = 0;
        for (int t : Gets())
            n += t == type ? 1 : 0;
        return n;
    }
    std::vector<ZTParamCopy> Sets() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Sets;
    }

    static constexpr int kControlRead = -1000;

private:
    mutable std::mutex m_Mutex;
    std::map<int, ZTParamAnswer> m_ParamAnswers;
    ZTControlAnswer m_ControlAnswer;
    std::vector<int> m_Gets;
    std::vector<ZTParamCopy> m_Sets;
    int m_SetResult = 0;
};

// The main window as the utilities see it: its parameter and control reads and parameter writes go
// to the answer book.
class ZCRecordingMainWnd : public ZCFakeMainWnd
{
public:
    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override { return m_Answers.Get(param); }
    int SetMixerParam(tqMixerNS::ZSMixerParam* param) override { return m_Answers.Set(param); }
    int GetMixerControl(tqMixerNS::ZSMixerControl* control) override { return m_Answers.Get(control); }
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override { return m_Answers.Get(record); }

    ZCEngineAnswers m_Answers;
};

class ZCRecordingStructGetter : public ZCMixerStructGetter
{
public:
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override { return m_Answers.Get(record); }

    ZCEngineAnswers m_Answers;
};
