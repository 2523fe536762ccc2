// A debug build's check of a condition the code relies on, reported with the function and the
// condition's own text.
#pragma once

#include <QtGlobal>

#define KQ4_ASSERT(expr) Q_ASSERT_X((expr), Q_FUNC_INFO, #expr)
