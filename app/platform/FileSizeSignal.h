#pragma once

// What a file-size limit (ulimit -f) does to the terminal. By default a write
// past the limit sends SIGXFSZ, whose default action ends the process without
// a word: the run's layout would be lost with no box and nothing kept for the
// next start. The terminal ignores the signal, so such a write fails with
// EFBIG ("File too large") and is told as every other failed save is.

namespace quantelo {

// Called once at the start of the run, before anything is written. Answers
// whether the signal is ignored now; a refusal is reported on standard error.
bool keepFileSizeLimitFromEndingTheRun();

} // namespace quantelo
