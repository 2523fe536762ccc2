// The simulated console's state files, which keep a domain's state between runs of the console
// (the lock, the user keys): read whole at the start, replaced atomically on every change.
#pragma once

#include <string>

// The file's text; false when no file is named or none is there yet (a first run).
bool SimState_Read(const std::string& path, std::string& text);
// Replaces the file, made with its folders when missing, by text. "" after a good write, else
// what failed.
std::string SimState_Write(const std::string& path, const std::string& text);
