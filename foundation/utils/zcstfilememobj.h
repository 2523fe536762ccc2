// Files seen as memory: a whole file mapped read-only, or a file of a given size created and mapped
// for writing, each presented as a constant memory object over the mapped bytes.
//
// A file that cannot be opened, created or mapped (an empty file cannot be mapped) leaves the object
// empty, with the reason in GetError(); no exception leaves the library.
#pragma once

#include "fm/zcstpath.h"
#include "zcstmemobj.h"

#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

class ZCStFileReadMemObj : public ZCStConstMemObj
{
public:
    explicit ZCStFileReadMemObj(const FM::ZCStPath& file);
    ~ZCStFileReadMemObj();

    // 0, or why the file is not mapped.
    int GetError() const { return m_Error; }

private:
    ZCStFileReadMemObj(const ZCStFileReadMemObj&) = delete;
    ZCStFileReadMemObj& operator=(const ZCStFileReadMemObj&) = delete;

    boost::interprocess::file_mapping m_Mapping;
    boost::interprocess::mapped_region m_Region;
    int m_Error;
};

class ZCStFileWriteMemObj : public ZCStConstMemObj
{
public:
    // Creates the file (or empties it) with its folders, sets it to size bytes and maps them for
    // writing; what is written into the memory reaches the file.
    ZCStFileWriteMemObj(const FM::ZCStPath& file, unsigned long long size);
    ~ZCStFileWriteMemObj();

    int GetError() const { return m_Error; }

private:
    ZCStFileWriteMemObj(const ZCStFileWriteMemObj&) = delete;
    ZCStFileWriteMemObj& operator=(const ZCStFileWriteMemObj&) = delete;

    boost::interprocess::file_mapping m_Mapping;
    boost::interprocess::mapped_region m_Region;
    int m_Error;
};

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
