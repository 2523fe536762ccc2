/*
 * Loads the zip library at run time and hands out its functions as a table of pointers. LoadZipApi
 * fills a local table and copies it to the caller only once each symbol was found. ZipApi does
 * this once per process and keeps the outcome, so its callers must be ready for nullptr.
 */
#include "fm/zczipapi.h"

#include <dlfcn.h>

#include "zlog.h"
#include "zterr.h"

namespace tqTarnoV12_3_0_112 {
namespace FM {

namespace {

template <typename Function>
bool Resolve(void* handle, const char* symbol, Function& out, std::string& missing)
{
    out = reinterpret_cast<Function>(dlsym(handle, symbol));
    // Names accumulate instead of stopping at the first: "zip_open", then "zip_open, zip_stat".
    if (!out)
        missing += missing.empty() ? symbol : std::string(", ") + symbol;
    return out != nullptr;
}

}  // namespace

int LoadZipApi(const char* library, ZSZipApi& api, std::string& message)
{
    if (!library || !*library)
    {
        message = "no zip library named";
        return eDLLLoadingFailed;
    }
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's symbols from libraries loaded afterwards.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        // Read once into a variable, because dlerror clears its message when called.
        const char* reason = dlerror();
        message = std::string("cannot load the zip library ") + library + ": " + (reason ? reason : "unknown reason");
        return eDLLLoadingFailed;
    }
    ZSZipApi loaded;
    std::string missing;
    Resolve(handle, "zip_open", loaded.open, missing);
    Resolve(handle, "zip_discard", loaded.discard, missing);
    Resolve(handle, "zip_get_num_entries", loaded.getNumEntries, missing);
    Resolve(handle, "zip_get_name", loaded.getName, missing);
    Resolve(handle, "zip_stat", loaded.stat, missing);
    Resolve(handle, "zip_stat_index", loaded.statIndex, missing);
    Resolve(handle, "zip_fopen", loaded.fopen, missing);
    Resolve(handle, "zip_fopen_index", loaded.fopenIndex, missing);
    Resolve(handle, "zip_fread", loaded.fread, missing);
    Resolve(handle, "zip_fclose", loaded.fclose, missing);
    if (!missing.empty())
    {
        dlclose(handle);
        message = std::string("the zip library ") + library + " lacks " + missing;
        return eDLLLoadingFailed;
    }
    // The library stays loaded for the life of the process: archives may be open anywhere.
    api = loaded;
    message.clear();
    return eNoErr;
}

const ZSZipApi* ZipApi()
{
    // A failure is kept too: later calls return nullptr without trying again.
    static const ZSZipApi* const s_pApi = [] {
        static ZSZipApi api;
        std::string message;
        if (LoadZipApi(KQ4_ZIP_LIBRARY, api, message) != eNoErr)
        {
            ZLOG(6, "zip archives cannot be read: " << message.c_str());
            return static_cast<const ZSZipApi*>(nullptr);
        }
        return static_cast<const ZSZipApi*>(&api);
    }();
    return s_pApi;
}

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
