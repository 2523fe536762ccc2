// The inner-process dictionary: one process-wide table of named shared items. Every module in the
// process reaches the same table through these entry points, so each name stands for one object.
// An item is made by its first user's creation function, counted per user, and disposed of by the
// last user's disposal function unless it was marked to be kept.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

namespace {

typedef int (*ZTCreateFunction)(const char* name, long long userValue, long long& item);
typedef void (*ZTDisposeFunction)(const char* name, long long userValue, long long item);

// Result codes, as the foundation library names them.
const int kNoErr = 0;
const int kNullPointer = -4003;
const int kKeyNotFound = -25001;
const int kOutOfRange = -19;

struct SItem
{
    long long m_Value = 0;  // the user value the item was made with
    long long m_Item = 0;   // the item itself (the reference constant)
    size_t m_Users = 0;
    bool m_Keep = false;
};

struct SDictionary
{
    // Recursive: a creation or disposal function may itself use the dictionary (a module that is
    // being loaded may ask for shared items of its own).
    std::recursive_mutex m_Lock;
    std::map<std::string, SItem> m_Items;
};

SDictionary& Dictionary()
{
    static SDictionary* dictionary = new SDictionary;  // never destroyed: users may outlive statics
    return *dictionary;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int GetDictionaryItem(const char* name, ZTCreateFunction create,
                                                             long long userValue, long long* item)
{
    if (!name || !item)
        return kNullPointer;
    SDictionary& d = Dictionary();
    std::lock_guard<std::recursive_mutex> guard(d.m_Lock);
    auto it = d.m_Items.find(name);
    if (it == d.m_Items.end())
    {
        if (!create)
            return kNullPointer;
        long long made = 0;
        const int err = create(name, userValue, made);
        if (err != kNoErr)
            return err;
        SItem entry;
        entry.m_Value = userValue;
        entry.m_Item = made;
        it = d.m_Items.emplace(name, entry).first;
    }
    ++it->second.m_Users;
    *item = it->second.m_Item;
    return kNoErr;
}

__attribute__((visibility("default"))) int GetDictionaryItemInfo(const char* name, long long* value, long long* refcon,
                                                                 size_t* users)
{
    if (!name)
        return kNullPointer;
    SDictionary& d = Dictionary();
    std::lock_guard<std::recursive_mutex> guard(d.m_Lock);
    const auto it = d.m_Items.find(name);
    if (it == d.m_Items.end())
        return kKeyNotFound;
    if (value)
        *value = it->second.m_Value;
    if (refcon)
        *refcon = it->second.m_Item;
    if (users)
        *users = it->second.m_Users;
    return kNoErr;
}

__attribute__((visibility("default"))) int ReleaseDictionaryItemRefCon(const char* name, long long userValue,
                                                                       ZTDisposeFunction dispose)
{
    if (!name)
        return kNullPointer;
    SDictionary& d = Dictionary();
    std::lock_guard<std::recursive_mutex> guard(d.m_Lock);
    const auto it = d.m_Items.find(name);
    if (it == d.m_Items.end() || it->second.m_Users == 0)
        return kKeyNotFound;
    if (--it->second.m_Users > 0 || it->second.m_Keep)
        return kNoErr;
    const long long item = it->second.m_Item;
    d.m_Items.erase(it);
    if (dispose)
        dispose(name, userValue, item);
    return kNoErr;
}

__attribute__((visibility("default"))) size_t GetDictionaryNumItems()
{
    SDictionary& d = Dictionary();
    std::lock_guard<std::recursive_mutex> guard(d.m_Lock);
    return d.m_Items.size();
}

__attribute__((visibility("default"))) int GetDictionaryItemNameFromIndex(size_t index, size_t bufferSize, char* buffer)
{
    if (!buffer || bufferSize == 0)
        return kNullPointer;
    SDictionary& d = Dictionary();
    std::lock_guard<std::recursive_mutex> guard(d.m_Lock);
    if (index >= d.m_Items.size())
        return kOutOfRange;
    auto it = d.m_Items.begin();
    std::advance(it, static_cast<long>(index));
    const size_t n = std::min(it->first.size(), bufferSize - 1);
    std::memcpy(buffer, it->first.data(), n);
    buffer[n] = '\0';
    return kNoErr;
}

__attribute__((visibility("default"))) int DictionaryItemIgnoreRelease(const char* name)
{
    if (!name)
        return kNullPointer;
    SDictionary& d = Dictionary();
    std::lock_guard<std::recursive_mutex> guard(d.m_Lock);
    const auto it = d.m_Items.find(name);
    if (it == d.m_Items.end())
        return kKeyNotFound;
    it->second.m_Keep = true;
    return kNoErr;
}

}  // extern "C"
