#pragma once

namespace quantelo {

// Puts the trend, horizontal and vertical lines into the tool factory, the
// view table and the stored-record classes where their rows are empty.
// Idempotent; main thread (every chart calls it at set-up).
void registerLineTools();

} // namespace quantelo
