// An input stream over a memory object's bytes, read in place without a copy: lets text parsers
// (YAML menu descriptions handed over by the engine) read a buffer they were given.
#pragma once

#include <istream>
#include <streambuf>

#include "zcstmemobj.h"

namespace tqTarnoV12_3_0_112 {
namespace Utils {

// The buffer under the stream: the object's bytes from start to end. in_avail() gives the bytes
// left. The memory object must outlive the stream and not change while it is read.
class ZCStMemObjStreamBuf : public std::streambuf
{
public:
    explicit ZCStMemObjStreamBuf(const ZCStMemObj& obj);

protected:
    std::streamsize showmanyc() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
};

class ZCStMemObjStream : public std::istream
{
public:
    explicit ZCStMemObjStream(const ZCStMemObj& obj);
    ZCStMemObjStream(const ZCStMemObjStream&) = delete;
    ZCStMemObjStream& operator=(const ZCStMemObjStream&) = delete;

    ZCStMemObjStreamBuf* rdbuf() { return &m_Buffer; }

private:
    ZCStMemObjStreamBuf m_Buffer;
};

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
