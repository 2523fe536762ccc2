// A connect by name whose signal or slot does not exist, or whose ends or arguments do not fit,
// fails only at run time, as a warning that scrolls past. The test programs and the benchmarks
// install this check before their main() runs, so such a warning fails the run instead.
#pragma once

#include <QString>
#include <QtGlobal>

namespace ZCConnectCheck {

// What a failed connect does to the run: told the warning's text, once per warning.
using Reaction = void (*)(const QString& message);

// Whether a message of Qt's is a failed connect: "QObject::connect: No such signal ...",
// "... No such slot ...", "Cannot connect (nullptr)", "Cannot queue arguments of type ...".
bool IsConnectFailure(QtMsgType type, const QString& message);

// Puts the check in front of the message handler installed so far (which still gets every
// message) and makes reaction the answer to a failed connect; returns the reaction it replaces.
Reaction Install(Reaction reaction);

// The benchmarks' reaction: the warning on stderr, then the program aborts.
[[noreturn]] void Abort(const QString& message);

}  // namespace ZCConnectCheck
