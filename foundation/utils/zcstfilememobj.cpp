// Memory-mapped files over Boost.Interprocess.
#include "zcstfilememobj.h"

#include "fm/zcfilesystem.h"
#include "fm/zcstfile.h"
#include "zterr.h"

#include <boost/interprocess/exceptions.hpp>
#include <utility>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

namespace bip = boost::interprocess;

namespace {

int MappingError(const bip::interprocess_exception& e)
{
    const int native = e.get_native_error();
    if (native != 0)
        return ConvertErrorErrno(native);
    return e.get_error_code() == bip::not_found_error ? eFMFileNotFound : eGenericErr;
}

// Runs body (which returns an error code) and turns what it throws into one.
template <class Body>
int GuardMapping(Body&& body)
{
    try
    {
        return body();
    }
    catch (const bip::interprocess_exception& e)
    {
        return MappingError(e);
    }
    catch (...)
    {
        return eGenericErr;
    }
}

// Maps the file's first size bytes with mode; mapping and region take them only when both were
// made (a failure throws and leaves them as they were).
void MapFile(const FM::ZCStPath& file, bip::mode_t mode, unsigned long long size, bip::file_mapping& mapping,
             bip::mapped_region& region)
{
    const ZCFixedString<1023> text = file.GetNativePathString();
    bip::file_mapping made(text.c_str(), mode);
    bip::mapped_region mapped(made, mode, 0, static_cast<std::size_t>(size));
    mapping.swap(made);
    region.swap(mapped);
}

}  // namespace

ZCStFileReadMemObj::ZCStFileReadMemObj(const FM::ZCStPath& file) : m_Error(eNoErr)
{
    m_Error = GuardMapping([&]() -> int {
        if (!FM::IsHostPath(file.GetPathRef()))
            return eFMFileNotFound;
        unsigned long long size = 0;
        const int sizeErr = FM::GetFileSizeFromPathRef(file.GetPathRef(), size);
        if (sizeErr != eNoErr)
            return sizeErr;
        MapFile(file, bip::read_only, size, m_Mapping, m_Region);
        m_pData = m_Region.get_address();
        m_Size = m_Region.get_size();
        return eNoErr;
    });
}

ZCStFileReadMemObj::~ZCStFileReadMemObj()
{
    // The bytes belong to the mapping, not to the heap.
    m_pData = nullptr;
    m_Size = 0;
}

ZCStFileWriteMemObj::ZCStFileWriteMemObj(const FM::ZCStPath& file, unsigned long long size) : m_Error(eNoErr)
{
    m_Error = GuardMapping([&]() -> int {
        {
            FM::ZCStFileCreate created(file, FM::eCreateAlways, FM::eReadWritePerm, 420);
            if (!created.IsValid())
                return created.GetError();
            if (created.SetFileSize(size) != eNoErr)
                return created.GetError();
            const int closed = created.Close();
            if (closed != eNoErr)
                return closed;
        }
        MapFile(file, bip::read_write, size, m_Mapping, m_Region);
        m_pData = m_Region.get_address();
        m_Size = m_Region.get_size();
        return eNoErr;
    });
}

ZCStFileWriteMemObj::~ZCStFileWriteMemObj()
{
    m_Region.flush();
    m_pData = nullptr;
    m_Size = 0;
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
