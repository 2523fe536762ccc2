// Fuzz target: arbitrary bytes as a resource bundle's configuration (Contents/Resources/
// resource_config.yaml: the types' file extensions and the redirections of resource files). The
// bundle must open and answer without crashing, and no file a resource is read from, or looked
// for, may lie outside the bundle, whatever the redirections say.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzzinput.h"
#include "rm/zcresmanager.h"
#include "rm/zcstrescontainer.h"

namespace RM = tqTarnoV12_3_0_112::RM;
namespace FM = tqTarnoV12_3_0_112::FM;

namespace {

// A bundle of this process with a few resource files beside the configuration, and a file outside
// it that a redirection might reach for; made once.
const std::string& Bundle()
{
    static const std::string bundle = [] {
        const std::string home = FuzzScratchPath("bundle");
        const std::string b = home + "/Test.bundle";
        for (const std::string& folder : {home, b, b + "/Contents", b + "/Contents/Resources",
                                          b + "/Contents/Resources/PNG_", b + "/Contents/Resources/TEXT"})
            ::mkdir(folder.c_str(), 0700);
        WriteFuzzFile(b + "/Contents/Resources/PNG_/1.png", "one", 3);
        WriteFuzzFile(b + "/Contents/Resources/TEXT/hello.txt", "hello", 5);
        WriteFuzzFile(home + "/outside.png", "secret", 6);
        if (RM::Init(0, "fuzz") != 0)
            std::abort();
        return b;
    }();
    return bundle;
}

bool Inside(const FM::ZCStPath& path, const std::string& folder)
{
    const std::string text = path.GetPathString().c_str();
    return text.compare(0, folder.size(), folder) == 0 &&
           (text.size() == folder.size() || text[folder.size()] == '/') && text.find("/../") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& bundle = Bundle();
    WriteFuzzFile(bundle + "/Contents/Resources/resource_config.yaml", data, size);
    tqTarnoV12_3_0_112::ZTResContainerType* container = nullptr;
    if (RM::OpenResContainer(FM::ZCStPath(bundle.c_str()), 0, container, 0) != 0 || container == nullptr)
        return 0;
    const ZCResKey keys[] = {ZCResKey("PNG_", "1"), ZCResKey("PNG_", "7"), ZCResKey("TEXT", "hello"),
                             ZCResKey("ICON", "1"), ZCResKey("outs", "ide")};
    for (const ZCResKey& key : keys)
    {
        FM::ZCStPath path;
        if (RM::GetPathToActualFile(container, key, path) == 0 && !Inside(path, bundle))
            std::abort();
        size_t bytes = 0;
        RM::GetRawResSize(container, key, bytes);
        RM::DoesResourceExist(container, key);
    }
    RM::CloseResContainer(container);
    return 0;
}
