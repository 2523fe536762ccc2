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

}  // namespace

ZCStFileReadMemObj::ZCStFileReadMemObj(const FM::ZCStPath& file) : m_Error(eNoErr)
{
    try
    {
        if (!FM::IsHostPath(file.GetPathRef()))
        {
            m_Error = eFMFileNotFound;
            return;
        }
        unsigned long long size = 0;
        const int sizeErr = FM::GetFileSizeFromPathRef(file.GetPathRef(), size);
        if (sizeErr != eNoErr)
        {
            m_Error = sizeErr;
            return;
        }
        const ZCFixedString<1023> text = file.GetNativePathString();
        bip::file_mapping mapping(text.c_str(), bip::read_only);
        bip::mapped_region region(mapping, bip::read_only, 0, static_cast<std::size_t>(size));
        m_Mapping.swap(mapping);
        m_Region.swap(region);
        m_pData = m_Region.get_address();
        m_Size = m_Region.get_size();
    }
    catch (const bip::interprocess_exception& e)
    {
        m_Error = MappingError(e);
    }
    catch (...)
    {
        m_Error = eGenericErr;
    }
}

ZCStFileReadMemObj::~ZCStFileReadMemObj()
{
    // The bytes belong to the mapping, not to the heap.
    m_pData = nullptr;
    m_Size = 0;
}

ZCStFileWriteMemObj::ZCStFileWriteMemObj(const FM::ZCStPath& file, unsigned long long size) : m_Error(eNoErr)
{
    try
    {
        {
            FM::ZCStFileCreate created(file, FM::eCreateAlways, FM::eReadWritePerm, 420);
            if (!created.IsValid())
            {
                m_Error = created.GetError();
                return;
            }
            if (created.SetFileSize(size) != eNoErr)
            {
                m_Error = created.GetError();
                return;
            }
            const int closed = created.Close();
            if (closed != eNoErr)
            {
                m_Error = closed;
                return;
            }
        }
        const ZCFixedString<1023> text = file.GetNativePathString();
        bip::file_mapping mapping(text.c_str(), bip::read_write);
        bip::mapped_region region(mapping, bip::read_write, 0, static_cast<std::size_t>(size));
        m_Mapping.swap(mapping);
        m_Region.swap(region);
        m_pData = m_Region.get_address();
        m_Size = m_Region.get_size();
    }
    catch (const bip::interprocess_exception& e)
    {
        m_Error = MappingError(e);
    }
    catch (...)
    {
        m_Error = eGenericErr;
    }
}

ZCStFileWriteMemObj::~ZCStFileWriteMemObj()
{
    m_Region.flush();
    m_pData = nullptr;
    m_Size = 0;
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
