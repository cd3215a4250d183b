#pragma once

namespace quantelo {

// Puts the trend, horizontal and vertical lines into the tool factory, the
// view table and the stored-record classes. Idempotent; main thread, before
// the first chart is made (the chart calls it).
void registerLineTools();

} // namespace quantelo
