// Reading every entry of a zip archive of 100 files (about 2 MB unpacked, deflated) through
// FM::ZCStFileReadFromZip, against a bare libzip loop over the entry indexes that reads each entry
// into one reused buffer: the bare loop is the limit. Prints the library's time as a multiple of
// the bare loop's (aim: at most 1.5).
#include <benchmark/benchmark.h>

#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "fm/zcstfilereadfromzip.h"
#include "ratioreporter.h"

using namespace tqTarnoV12_3_0_112;

namespace {

constexpr int kEntries = 100;

struct SArchive
{
    std::string m_Folder;
    std::string m_File;
    // Bare file names in entry order, without the folder: the entry
    // "Contents/Resources/1/item5.txt" is looked up as "item5.txt".
    std::vector<std::string> m_Names;  // the names the library looks entries up by
};

// Entries of mixed text, in a few folders, written once into a temporary folder.
const SArchive& Archive()
{
    // Built on the first call and kept for the run. Both benchmarks call Archive() before their
    // timed loop, so making the archive is in neither time.
    static const SArchive archive = [] {
        SArchive a;
        const char* base = std::getenv("TMPDIR");
        // A relative or unset TMPDIR falls back to /tmp.
        std::string pattern = std::string(base && base[0] == '/' ? base : "/tmp") + "/kq4benchzip-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        // mkdtemp needs a writable, NUL-terminated string, as it replaces the X's in place with
        // the name it chose.
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data()))
            std::abort();
        a.m_Folder = buffer.data();
        a.m_File = a.m_Folder + "/resources.zip";
        int error = 0;
        zip_t* z = zip_open(a.m_File.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        // zip_source_buffer keeps only a pointer, and the bytes are read in zip_close, so each
        // text must stay at its address until then. A list never moves its elements as it grows.
        std::list<std::string> contents;
        for (int i = 0; i < kEntries; ++i)
        {
            std::string text;
            for (int line = 0; text.size() < 20000; ++line)
                text += "resource " + std::to_string(i) + " line " + std::to_string(line * 7919 % 10007) + " data\n";
            contents.push_back(text);
            const std::string name =
                "Contents/Resources/" + std::to_string(i % 4) + "/item" + std::to_string(i) + ".txt";
            zip_source_t* source = zip_source_buffer(z, contents.back().data(), contents.back().size(), 0);
            zip_file_add(z, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            a.m_Names.push_back("item" + std::to_string(i) + ".txt");
        }
        if (zip_close(z) != 0)
            std::abort();
        return a;
    }();
    return archive;
}

void BM_BareLibzip(benchmark::State& state)
{
    const SArchive& a = Archive();
    std::vector<char> buffer;
    size_t bytes = 0;
    for (auto _ : state)
    {
        // Opening the archive is timed here, as the reader's construction is in the other
        // benchmark's loop.
        int error = 0;
        zip_t* z = zip_open(a.m_File.c_str(), ZIP_RDONLY, &error);
        const zip_int64_t count = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < count; ++i)
        {
            zip_stat_t st;
            zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
            // Shrinking a vector keeps its capacity, so once the largest entry has been read no
            // more memory is allocated.
            buffer.resize(st.size);
            zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
            bytes += static_cast<size_t>(zip_fread(f, buffer.data(), st.size));
            zip_fclose(f);
        }
        zip_discard(z);
        benchmark::DoNotOptimize(buffer.data());
    }
    // The count already runs over all iterations, so it is not multiplied by them.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_ZCStFileReadFromZip(benchmark::State& state)
{
    const SArchive& a = Archive();
    const FM::ZCStPath path(a.m_File.c_str(), true);
    size_t bytes = 0;
    for (auto _ : state)
    {
        const FM::ZCStFileReadFromZip zip(path);
        // One object takes all the entries of an iteration in turn, the counterpart of the bare
        // loop's buffer.
        Utils::ZCStMemObj data;
        for (const std::string& name : a.m_Names)
        {
            if (zip.ReadToZCStMemObj(ZCFixedString<255>(name.c_str()), data) != eNoErr)
                state.SkipWithError("entry not read");
            bytes += data.GetPtrSize();
        }
        benchmark::DoNotOptimize(data.GetPtr());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

BENCHMARK(BM_BareLibzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZCStFileReadFromZip)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Takes the benchmark options it knows out of argv; whatever remains is reported as
    // unrecognized, before any archive exists.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("archive: %d entries\n", kEntries);
    ZCRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both names must match the registered functions, since the reporter finds the measured times
    // by them.
    reporter.PrintRatio("zip reading", "BM_ZCStFileReadFromZip", "BM_BareLibzip", "at most 1.5");
    std::error_code ec;
    // With the error code given, a folder that cannot be removed does not throw and end the run.
    std::filesystem::remove_all(Archive().m_Folder, ec);
    benchmark::Shutdown();
    return 0;
}
