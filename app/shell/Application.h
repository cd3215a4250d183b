#pragma once

namespace quantelo {

class UserDefaults;

// Starts the terminal on an existing QApplication: runs the launch sequence,
// then the event loop until the last window closes, then the quit routine.
// Answers the event loop's exit code. The composition root: every package's
// factories are registered here.
int runApplication();
// The same over other user defaults (tests).
int runApplication(UserDefaults& defaults);

} // namespace quantelo
