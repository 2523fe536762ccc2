// The assignments batch (mixer struct kind 1): the record in which the engine reads and writes the
// console's routing. A query names which assignments are meant; an owned array of assignment
// records carries them. The engine works on the packed record in place, so every offset is fixed.
#pragma once

#include <algorithm>
#include <cstdint>

#include "zsdevicechannelassignmentpair.h"
#include "zsrecordlayout.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// A query as callers hold it: the pattern record, then the int32 1 and the byte 0 that follow it
// in the batch. 102 bytes.
struct ZSAssignmentsQuery : ZSDeviceChannelAssignmentPair
{
    int32_t m_QueryValue = 1;
    uint8_t m_QueryFlag = 0;
};

// 151 bytes. Held by value or through a shared pointer whose deleter frees the array and the
// struct; the record array is allocated with new[] and owned by the batch.
struct ZSMixerAssignmentsBatch : ZSMixerBasicStruct
{
    static constexpr int32_t kSize = 151;

    uint8_t m_bAssign;         // 1 makes the records' assignments, 0 removes them
    int32_t m_nQueryOption;    // 1: remove every input of the query's destination track
    int32_t m_nRemoveByQuery;  // 1: remove every assignment matching the query
    ZSDeviceChannelAssignmentPair m_Query;
    int32_t m_QueryValue;  // belongs to the query: 1
    uint8_t m_QueryFlag;   // belongs to the query: 0
    ZSDeviceChannelAssignmentPair* m_pAssignments;
    uint32_t m_NumAssignments;  // records in use; a read returns how many assignments match
    uint32_t m_NumAllocated;
    int32_t m_Trailer;  // -1

    explicit ZSMixerAssignmentsBatch(uint32_t count = 0) : m_pAssignments(nullptr), m_NumAllocated(0) { Init(count); }

    // A copy owns a copy of the source's records.
    ZSMixerAssignmentsBatch(const ZSMixerAssignmentsBatch& other) : ZSMixerAssignmentsBatch(0) { *this = other; }

    ~ZSMixerAssignmentsBatch()
    {
        delete[] m_pAssignments;
        m_pAssignments = nullptr;
    }

    // The header, the default query, then Resize: an array of that many records already present
    // keeps its records' bytes.
    void Init(uint32_t count)
    {
        m_Size = kSize;
        m_Kind = eMixerStructKind_AssignmentsBatch;
        m_Extra1 = 0;
        m_Extra2 = 0;
        m_bAssign = 0;
        m_nQueryOption = 0;
        m_nRemoveByQuery = 0;
        m_NumAssignments = 0;
        m_Trailer = -1;
        SetQuery(ZSAssignmentsQuery());
        Resize(count);
    }

    // A new array of default records, or none for 0; nothing when the count is already allocated.
    void Resize(uint32_t count)
    {
        if (m_NumAllocated == count)
            return;
        delete[] m_pAssignments;
        m_pAssignments = nullptr;
        m_NumAllocated = count;
        if (count > 0)
            m_pAssignments = new ZSDeviceChannelAssignmentPair[count];
    }

    // The records and every header field and the query; the array and its allocated count stay
    // this batch's own.
    ZSMixerAssignmentsBatch& operator=(const ZSMixerAssignmentsBatch& other)
    {
        if (this == &other)
            return *this;
        Resize(other.m_NumAllocated);
        std::copy(other.m_pAssignments, other.m_pAssignments + other.m_NumAllocated, m_pAssignments);
        m_Size = other.m_Size;
        m_Kind = other.m_Kind;
        m_Extra1 = other.m_Extra1;
        m_Extra2 = other.m_Extra2;
        m_bAssign = other.m_bAssign;
        m_nQueryOption = other.m_nQueryOption;
        m_nRemoveByQuery = other.m_nRemoveByQuery;
        m_Trailer = other.m_Trailer;
        m_NumAssignments = other.m_NumAssignments;
        m_Query = other.m_Query;
        m_QueryValue = other.m_QueryValue;
        m_QueryFlag = other.m_QueryFlag;
        return *this;
    }

    void SetQuery(const ZSAssignmentsQuery& query)
    {
        m_Query = query;
        m_QueryValue = query.m_QueryValue;
        m_QueryFlag = query.m_QueryFlag;
    }

    // The records that a read filled: the engine reports every match in m_NumAssignments but
    // fills no more than were allocated.
    uint32_t FilledCount() const { return std::min(m_NumAssignments, m_NumAllocated); }
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSAssignmentsQuery, 102);
ZS_ASSERT_OFFSET(ZSAssignmentsQuery, m_QueryValue, 97)
ZS_ASSERT_OFFSET(ZSAssignmentsQuery, m_QueryFlag, 101)
ZS_ASSERT_SIZE(ZSMixerAssignmentsBatch, 151);
ZS_ASSERT_OFFSET(ZSMixerAssignmentsBatch, m_bAssign, 20)
ZS_ASSERT_OFFSET(ZSMixerAssignmentsBatch, m_nQueryOption, 21)
ZS_ASSERT_OFFSET(ZSMixerAssignmentsBatch, m_nRemoveByQuery, 25)
ZS_ASSERT_OFFSET(ZSMixerAssignmentsBatch, m_Query, 29)
ZS_ASSERT_OFFSET(ZSMixerAssignmentsBatch, m_QueryValue, 126)
ZS_ASSERT_OFFSET(ZSMixerAssignmentsBatch, m_QueryFlag, 130)
ZS_ASSERT_OFFSET(ZSMixerAssignmentsBatch, m_pAssignments, 131)
ZS_ASSERT_OFFSET(ZSMixerAssignmentsBatch, m_NumAssignments, 139)
ZS_ASSERT_OFFSET(ZSMixerAssignmentsBatch, m_NumAllocated, 143)
ZS_ASSERT_OFFSET(ZSMixerAssignmentsBatch, m_Trailer, 147)

}  // namespace tqMixerNS
