// Reads of machine-wide settings that the Windows program takes from the registry. Here they come
// from a settings file of ours ($TARNO_REGISTRY_FILE, INI form: "[key path]" sections of
// "name=value" lines), else from built-in values that fit this platform.
#pragma once

#include <string>

namespace tqSystem {

// The local machine's value name under key (key paths compare ignoring ASCII case, "\" and "/"
// alike). 0 with the text, or ENOENT when there is no such value.
int ReadMachineSetting(const char* key, const char* name, std::string& out);

}  // namespace tqSystem
