// Fuzz target: arbitrary bytes as a session file of the simulated console. The reader must answer
// without crashing or leaking an exception; a refused file says why; a file it reads renders to a
// file that reads back to the same rendering.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzinput.h"
#include "zcsimsessions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = WriteFuzzInput("simsession.qrv", data, size);
    ZSSimSessionFile file;
    std::string error;
    const int result = ZCSimSessions::ReadFile(path, file, error);
    if (result != 0)
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    const std::string rendered = ZCSimSessions::Render(file);
    const std::string& again =
        WriteFuzzInput("simsession.qrv", reinterpret_cast<const uint8_t*>(rendered.data()), rendered.size());
    ZSSimSessionFile back;
    if (ZCSimSessions::ReadFile(again, back, error) != 0 || ZCSimSessions::Render(back) != rendered)
        std::abort();
    return 0;
}
