// Resource keys, loaded resource data and the converters that turn a resource's bytes into the
// form a caller wants. Keys carry their converter, so a loaded resource is always converted and
// released by the converter its first key named.
#pragma once

#include <cstddef>
#include <memory>

#include "zcfixedstring.h"
#include "zcstmemobj.h"
#include "zterr.h"

namespace tqTarnoV12_3_0_112 {
namespace RM {

class ZCResConvertObj;
class ZCResData;

// Keys share their converter; a converter lives while any key or process-wide pointer holds it.
typedef std::shared_ptr<ZCResConvertObj> ZTResConvertPtr;

// The converter with the code "nada" (the bytes as they are), made before main; every key built
// from parts starts with it.
const ZTResConvertPtr& GetDefaultResConverter();

}  // namespace RM
}  // namespace tqTarnoV12_3_0_112

// The address of a resource (type, id, optional name) and the converter for its bytes.
class ZCResKey
{
public:
    ZCResKey();
    ZCResKey(const ZCFixedString<31>& type, const ZCFixedString<31>& id);
    ZCResKey(const ZCFixedString<31>& type, const short& id);
    ZCResKey(const ZCFixedString<31>& type, const ZCFourCC& id);
    ZCResKey(const ZCResKey& other);
    ZCResKey(ZCResKey&& other) noexcept;
    ZCResKey& operator=(const ZCResKey& other);
    ZCResKey& operator=(ZCResKey&& other) noexcept;
    ~ZCResKey();

    // type/id, followed by !name when there is a name (PNG_/128!small).
    ZCFixedString<127> str() const;

    ZCFixedString<31> m_Type;
    ZCFixedString<31> m_ID;
    ZCFixedString<31> m_Name;
    tqTarnoV12_3_0_112::RM::ZTResConvertPtr m_Converter;
};

// Type and id equal, case-sensitively; name and converter are not compared.
bool operator==(const ZCResKey& a, const ZCResKey& b);
// The order of every table of loaded resources: type without case, then id, then name.
bool operator<(const ZCResKey& a, const ZCResKey& b);

namespace tqTarnoV12_3_0_112 {
namespace RM {

// What a loaded resource holds: the bytes as the container delivered them and their converted form.
class ZCResData
{
public:
    ZCResData();
    ZCResData(ZCResData&& other) noexcept;
    ZCResData& operator=(ZCResData&& other) noexcept;
    ZCResData(const ZCResData&) = delete;
    ZCResData& operator=(const ZCResData&) = delete;
    ~ZCResData();

    void* ptr() const { return m_Ptr; }
    size_t size() const { return m_Size; }

    Utils::ZCStMemObj m_Raw;
    void* m_Ptr;
    size_t m_Size;
    ZCFixedString<31> m_Kind;  // what m_Ptr holds, ":Released" appended once released
};

// Turns a resource's raw bytes into its converted form and back. Holds no state of its own; the
// library calls it only under the lock of the container that owns the resource.
class ZCResConvertObj
{
public:
    ZCResConvertObj(ZCFourCC code, void* userData);
    ZCResConvertObj(const ZCResConvertObj& other);
    ZCResConvertObj& operator=(const ZCResConvertObj& other);
    virtual ~ZCResConvertObj();

    // Once after the raw bytes were loaded: fills ptr, size and kind.
    virtual int ConvertFromRaw(ZCResData& data) = 0;
    // Before a new or changed resource is written: brings the raw bytes up to date.
    virtual int ConvertToRaw(ZCResData& data) = 0;
    // When a loaded resource is dropped: frees what ConvertFromRaw made.
    virtual int ReleaseConverted(ZCResData& data) = 0;

    ZCFourCC GetCode() const { return m_Code; }
    void* GetUserData() const { return m_pUserData; }

private:
    ZCFourCC m_Code;
    void* m_pUserData;
};

// Appends ":Released" to a kind text, within its capacity.
void MarkKindReleased(ZCFixedString<31>& kind);

}  // namespace RM
}  // namespace tqTarnoV12_3_0_112

// The converter "nada": the converted form is the raw block itself.
class ZCDefaultResConvert : public tqTarnoV12_3_0_112::RM::ZCResConvertObj
{
public:
    ZCDefaultResConvert();
    int ConvertFromRaw(tqTarnoV12_3_0_112::RM::ZCResData& data) override;
    int ConvertToRaw(tqTarnoV12_3_0_112::RM::ZCResData& data) override;
    int ReleaseConverted(tqTarnoV12_3_0_112::RM::ZCResData& data) override;

    ZCFourCC GetSecondCode() const { return m_SecondCode; }

private:
    ZCFourCC m_SecondCode;
};
