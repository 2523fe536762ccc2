// The reader of the feature-flag file's text: the YAML map "FeatureFlags" of flag names to words.
// Kept free of the rest of the library so that the fuzz target can build it on its own.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace tqTarnoV12_3_0_112 {

// value = the scalar text of FeatureFlags/name in the YAML document data[0..size). False for any
// other shape (no map, no key, a sequence, a null, a nested map) and for any YAML error; never
// throws.
bool ReadFeatureFlagValue(const char* data, size_t size, const char* name, std::string& value);

// Every flag of the document at once, so that the text is parsed once for all questions: the
// scalar entries of FeatureFlags by name. False, with values empty, when the document does not
// parse, breaks a rule of YamlBound_Load (a key given twice, a quote left open, ...) or has no
// FeatureFlags map, and then, with why, why not ("<line>:<column>: <reason>", or the reason alone
// where there is no place); never throws. A text in UTF-16 or UTF-32 with its byte-order mark is
// read as YAML reads it.
bool ReadFeatureFlagValues(const char* data, size_t size, std::map<std::string, std::string>& values,
                           std::string* why = nullptr);
// The flag's text from what ReadFeatureFlagValues found; false when it has none.
bool FindFeatureFlagValue(const std::map<std::string, std::string>& values, const char* name, std::string& value);

}  // namespace tqTarnoV12_3_0_112
