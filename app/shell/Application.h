#pragma once

namespace quantelo {

// Starts the terminal on an existing QApplication and runs its event loop until
// the last window closes. Answers the event loop's exit code.
int runApplication();

} // namespace quantelo
