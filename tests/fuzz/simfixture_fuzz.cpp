// Fuzz target: arbitrary bytes as the simulated console's fixture (YAML). The loader must answer
// without crashing or leaking an exception; a refused fixture names at least one error and no more
// lines than its limit (and the line that counts the rest); an accepted one has none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "zcsimfixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ZSSimFixture fixture;
    std::vector<std::string> errors;
    // A folder that does not exist: files the fixture names relative to it are never there.
    const int result = ZCSimFixture::LoadText(text, "fuzz.yaml", "/nonexistent/kq4fuzz", fixture, errors);
    if (result == 0 && !errors.empty())
        std::abort();
    if (result != 0 && (errors.empty() || errors.size() > ZCSimFixture::kMaxErrorLines + 1))
        std::abort();
    return 0;
}
