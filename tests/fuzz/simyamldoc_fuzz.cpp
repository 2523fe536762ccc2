// Fuzz target: arbitrary bytes as a YAML document, read by the simulated console's compact document
// and by yaml-cpp's own tree through YamlBound_Load. Both must give the same answer: the same error
// (the refusals of the rules every reader of a file from outside holds it to among them), or the
// same structure, marks, scalars and conversions of every scalar (the session and preset readers
// rely on it to read every file as yaml-cpp's tree read it). A document it refuses as past its
// limits is one whose whole walk passes them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/simyamlcompare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Limits a few kilobytes of aliases can pass, so that their counting is compared with a walk;
    // within them, the comparison of every node of the whole tree, aliases walked each time, stays
    // well within the run's time.
    SimYamlCompare::CompareDocument(
        text, 1u << 13, 1u << 16, 16,
        [](const std::string&, const char*, const std::string&, const std::string&) { std::abort(); });
    return 0;
}
