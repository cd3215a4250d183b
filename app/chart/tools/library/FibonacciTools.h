#pragma once

namespace quantelo {

// Puts the five Fibonacci drawings (retracement, expansion, fans, phi channel,
// time goal) into the tool factory, the view table and the stored-record
// classes where their rows are empty. Idempotent; main thread (every chart
// calls it at set-up).
void registerFibonacciTools();

} // namespace quantelo
