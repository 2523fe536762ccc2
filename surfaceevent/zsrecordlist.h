// Lists of full objects kept in a memory object: records copy them element by element into fresh
// blocks (an element's fixed strings point into itself) and destroy every element before the block.
#pragma once

#include <cstddef>

#include "utils/zcstmemobj.h"

namespace tqMixerNS {

// Destroys every element of a list of T, then frees the list's block.
template <class T>
void DestroyMemObjList(tqTarnoV12_3_0_112::Utils::ZCStMemObj& list) noexcept
{
    tqTarnoV12_3_0_112::Utils::ZCStMemObjVec<T>(list).clear();
    list.DisposePtr();
}

// Empties dst (its block stays) and appends a copy of every element of src.
template <class T>
void CopyMemObjList(tqTarnoV12_3_0_112::Utils::ZCStMemObj& dst, const tqTarnoV12_3_0_112::Utils::ZCStMemObj& src)
{
    if (&dst == &src)
        return;
    tqTarnoV12_3_0_112::Utils::ZCStMemObjVec<T> target(dst);
    target.clear();
    const T* first = static_cast<const T*>(src.GetPtr());
    const std::size_t count = src.GetPtrSize() / sizeof(T);
    target.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        target.push_back(first[i]);
}

}  // namespace tqMixerNS
