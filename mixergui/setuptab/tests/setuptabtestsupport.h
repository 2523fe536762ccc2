// What the tests of the SETUP tab's pages share: the window's tab order, read as the names of the
// widgets along it.
#pragma once

#include "zcformcomparison.h"
