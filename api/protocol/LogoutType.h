#pragma once

// How a server's logout asks the client to go on: one enumeration for the
// library, with the wire's raw values (disconnect 0, reconnect 1, a failed check
// of the secure connection 100).
#include "foundation/locale/LibraryEnums.h"
