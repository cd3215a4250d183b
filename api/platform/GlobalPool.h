#pragma once

#include "platform/SerialQueue.h"

namespace quantelo {

// A small process-wide pool of worker threads for work that needs no order of
// its own (timer handlers without a target queue). Items may run in parallel.
void dispatchGlobal(Task task);

} // namespace quantelo
