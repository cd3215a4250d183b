#pragma once

namespace quantelo {

// Puts the rectangle, triangle, polygon, price channel, Andrews pitchfork,
// the three Gann tools and the five Elliott waves into the tool factory,
// the view table and the stored-record classes where their rows are empty.
// Idempotent; main thread (every chart calls it at set-up, beside the lines).
void registerShapeTools();

} // namespace quantelo
