// The notification interface's destructor, defined once so that its type information has a home
// in this library.
#include "zctx_app_interface.h"

ZCTx_App_Interface::~ZCTx_App_Interface() = default;
