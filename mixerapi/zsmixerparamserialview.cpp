// Reading and writing the parts of the serialised record form that every record type shares.
#include "zsmixerparamserialview.h"

#include <cstring>

#include "zcmixerapiparamtraitsregistry.h"

namespace tqMixerNS {

namespace {

template <class V>
V LoadLE(const uint8_t* p)
{
    // The value is copied out because p can have any alignment: a number that follows a text
    // starts wherever that text ended.
    V value;
    std::memcpy(&value, p, sizeof(V));  // the form is little-endian, as this host is
    return value;
}

template <class V>
void StoreLE(std::string& out, V value)
{
    char bytes[sizeof(V)];
    std::memcpy(bytes, &value, sizeof(V));
    out.append(bytes, sizeof(V));
}

// The view's next little-endian V; false (value and position unchanged) when fewer bytes remain.
template <class V>
bool ReadLE(ZSMixerParamSerialView& view, V& value)
{
    const uint8_t* p = view.Take(sizeof(V));
    if (p == nullptr)
        return false;
    value = LoadLE<V>(p);
    return true;
}

}  // namespace

ZSMixerParamSerialView ZSMixerParamSerialView::Parse(const std::string& text)
{
    ZSMixerParamSerialView view;
    // The view borrows the characters of text and copies nothing, so the string must outlive the
    // view and stay unmodified while it is in use.
    view.m_pBytes = reinterpret_cast<const uint8_t*>(text.data());
    view.m_Size = text.size();
    // This test comes before the loads below: the type id ends at byte 48, inside the 57-byte
    // minimum. Each early return leaves m_Valid false, and here m_pHeader stays null too.
    if (view.m_Size < ZSMixerParamSerialLayout::kMinSize)
        return view;
    view.m_pHeader = view.m_pBytes + ZSMixerParamSerialLayout::kPrefixSize;
    if (LoadLE<int32_t>(view.m_pBytes + ZSMixerParamSerialLayout::kKindOffset) != eMixerStructKind_Param)
        return view;
    const int32_t type = view.GetType();
    if (type == -1 || !ZCMixerApiParamTraitsRegistry::GetInstance().IsInRange(type))
        return view;
    view.m_Valid = true;
    return view;
}

int32_t ZSMixerParamSerialView::GetType() const
{
    return LoadLE<int32_t>(m_pBytes + ZSMixerParamSerialLayout::kTypeOffset);
}

uint64_t ZSMixerParamSerialView::GetRecordLength() const
{
    return LoadLE<uint64_t>(m_pBytes + 8);
}

const uint8_t* ZSMixerParamSerialView::Take(std::size_t n)
{
    // The test subtracts because m_Pos + n could wrap for a huge n. The first half keeps the
    // subtraction itself from wrapping: the position starts at 16, so a 10-byte string is already
    // behind it.
    if (m_Pos > m_Size || n > m_Size - m_Pos)
        return nullptr;
    const uint8_t* p = m_pBytes + m_Pos;
    m_Pos += n;
    return p;
}

bool ZSMixerParamSerialView::ReadU64(uint64_t& value)
{
    return ReadLE(*this, value);
}

bool ZSMixerParamSerialView::ReadI32(int32_t& value)
{
    return ReadLE(*this, value);
}

bool ZSMixerParamSerialView::ReadU32(uint32_t& value)
{
    return ReadLE(*this, value);
}

bool ZSMixerParamSerialView::ReadText(ZCFixedStringBase& text)
{
    return ReadText(text, 0);
}

bool ZSMixerParamSerialView::ReadText(ZCFixedStringBase& text, std::size_t trailer)
{
    uint64_t length = 0;
    if (!ReadU64(length))
        return false;
    // The characters, their NUL and the trailer must all lie inside the string.
    const std::size_t left = Remaining();
    // Testing trailer + 1 first keeps the unsigned subtraction from wrapping. With 20 bytes left
    // and a trailer of 12, the longest length accepted is 7: 7 characters, the NUL and 12 bytes
    // make 20.
    if (left < trailer + 1 || length > left - trailer - 1)
        return false;
    // The whole stored text is consumed even when less of it is kept below, so the position lands
    // on the trailer or the next field.
    const char* chars = reinterpret_cast<const char*>(Take(static_cast<std::size_t>(length) + 1));
    std::size_t n = static_cast<std::size_t>(length);
    if (n > text.capacity())
        n = text.capacity();
    if (const void* nul = std::memchr(chars, '\0', n))
        n = static_cast<std::size_t>(static_cast<const char*>(nul) - chars);
    text.clear();
    text.append(chars, n);
    return true;
}

void ZSMixerParamSerialWriter::Begin(std::string& out, const ZSMixerParam& record, std::size_t n)
{
    StoreLE<uint64_t>(out, 0);
    StoreLE<uint64_t>(out, n);
    // n may go beyond the base header into the derived record's fields, so record must be part of
    // an object at least n bytes long.
    out.append(reinterpret_cast<const char*>(&record), n);
}

void ZSMixerParamSerialWriter::AppendU64(std::string& out, uint64_t value)
{
    StoreLE(out, value);
}

void ZSMixerParamSerialWriter::AppendI32(std::string& out, int32_t value)
{
    StoreLE(out, value);
}

void ZSMixerParamSerialWriter::AppendU32(std::string& out, uint32_t value)
{
    StoreLE(out, value);
}

void ZSMixerParamSerialWriter::AppendText(std::string& out, const ZCFixedStringBase& text)
{
    // The length leaves out the NUL, as ReadText expects: "ABC" becomes the 8-byte number 3, three
    // characters and a NUL, 12 bytes in all.
    StoreLE<uint64_t>(out, text.size());
    out.append(text.c_str(), text.size());
    out.push_back('\0');
}

}  // namespace tqMixerNS
