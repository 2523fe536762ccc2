// What the tests of the SETUP tab's pages share: the window's tab order, read as the names of the
// widgets along it, and the widgets of a page with their places.
#pragma once

#include "zcformcomparison.h"
