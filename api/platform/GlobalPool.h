#pragma once

#include "platform/SerialQueue.h"

namespace quantelo {

// A small process-wide pool of worker threads for work that needs no order of
// its own (timer handlers without a target queue). Items may run in parallel.
// At exit the library's shutdown lets the items already posted run and ends the
// threads; items posted after that are dropped.
void dispatchGlobal(Task task);

} // namespace quantelo
