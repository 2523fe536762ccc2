// The entries of libzip that zip reading uses, loaded when the first archive is opened instead of
// with the program: the library and what it brings (crypto, bzip2) cost every start a noticeable
// share of its loading and relocation time, and most starts read no archive.
#pragma once

#include <zip.h>

#include <string>

namespace tqTarnoV12_3_0_112 {
namespace FM {

struct ZSZipApi
{
    decltype(&zip_open) open = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_get_num_entries) getNumEntries = nullptr;
    decltype(&zip_get_name) getName = nullptr;
    decltype(&zip_stat) stat = nullptr;
    decltype(&zip_stat_index) statIndex = nullptr;
    decltype(&zip_fopen) fopen = nullptr;
    decltype(&zip_fopen_index) fopenIndex = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
};

// Loads the library by name and resolves every entry. eNoErr with every entry of api set, or
// eDLLLoadingFailed with api untouched and message naming the library and what was missing.
int LoadZipApi(const char* library, ZSZipApi& api, std::string& message);

// The process's libzip, loaded by the first call (safe from any thread); nullptr when it cannot be
// loaded, which is logged once with the reason.
const ZSZipApi* ZipApi();

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
