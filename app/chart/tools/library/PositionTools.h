#pragma once

namespace quantelo {

// Puts the long and short position tools into the tool factory, the view
// table and the stored-record classes where their rows are empty.
// Idempotent; main thread (every chart calls it at set-up).
void registerPositionTools();

} // namespace quantelo
