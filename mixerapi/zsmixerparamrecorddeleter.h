// Owning pointers for parameter records built on the heap, and the guard that keeps records of
// tens of kilobytes and more off every thread's stack.
#pragma once

#include <memory>
#include <utility>

#include "zsmixerparam.h"

namespace tqMixerNS {

template <class T>
class ZCMixerApiParamTraitsImpl;

// Deleter of a heap record of a known type: the record type's own destructor (its release), then
// the header's (the free callback, once), then the block goes back to the heap.
struct ZSMixerParamRecordDeleter
{
    template <class T>
    void operator()(T* record) const noexcept
    {
        delete record;
    }
};

template <class T>
using ZSMixerParamRecordPtr = std::unique_ptr<T, ZSMixerParamRecordDeleter>;

// Builds a record on the heap and hands it to an owning pointer.
template <class T, class... Args>
ZSMixerParamRecordPtr<T> MakeMixerParamRecord(Args&&... args)
{
    return ZSMixerParamRecordPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace tqMixerNS

// Placed in the body of a record too large for a stack. Its destructor is not public, so a local
// variable of the type does not compile; the record is made with new (MakeMixerParamRecord) and
// released through the record deleter, DeleteMixerParam or the parameter traits.
#define ZS_HEAP_ONLY_RECORD(T)                                                                                         \
protected:                                                                                                             \
    ~T();                                                                                                              \
    friend struct ::tqMixerNS::ZSMixerParamRecordDeleter;                                                              \
    template <class>                                                                                                   \
    friend class ::tqMixerNS::ZCMixerApiParamTraitsImpl;                                                               \
                                                                                                                       \
public:
