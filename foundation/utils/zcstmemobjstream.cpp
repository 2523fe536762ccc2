// An input stream over a memory object's bytes, read in place.
#include "zcstmemobjstream.h"

namespace tqTarnoV12_3_0_112 {
namespace Utils {

// Lays the get area of a stream buffer directly over a memory object's bytes, so the inherited
// read functions work with no refill step and seeking just moves the position inside that area. A
// null pointer gives an empty area.
ZCStMemObjStreamBuf::ZCStMemObjStreamBuf(const ZCStMemObj& obj)
{
    char* first = static_cast<char*>(obj.GetPtr());
    char* last = first ? first + obj.GetPtrSize() : nullptr;
    setg(first, first, last);  // read only: the characters are never written through this buffer
}

std::streamsize ZCStMemObjStreamBuf::showmanyc()
{
    const std::streamsize left = egptr() - gptr();
    return left > 0 ? left : -1;
}

ZCStMemObjStreamBuf::pos_type ZCStMemObjStreamBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                           std::ios_base::openmode which)
{
    if (!(which & std::ios_base::in))
        return pos_type(off_type(-1));
    off_type base = 0;
    if (dir == std::ios_base::cur)
        base = gptr() - eback();
    else if (dir == std::ios_base::end)
        base = egptr() - eback();
    const off_type target = base + off;
    // The end itself is a valid target: with 10 bytes, 10 is accepted and 11 fails, leaving the
    // position alone.
    if (target < 0 || target > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

ZCStMemObjStreamBuf::pos_type ZCStMemObjStreamBuf::seekpos(pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

ZCStMemObjStream::ZCStMemObjStream(const ZCStMemObj& obj) : std::istream(nullptr), m_Buffer(obj)
{
    // The base is constructed before m_Buffer, so it starts with a null buffer; init attaches the
    // real one and clears the bad state.
    init(&m_Buffer);
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
