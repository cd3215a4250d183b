#pragma once

// The process-wide settings a test may change, given back after every test:
// the language switch's resource folder (and with it the table a language
// was switched to from that folder), the display language, the formatters'
// zone and locale,
// the process's default calendar zone (setSystemTimeZone), the machine's
// own zone (the TZ variable Qt's system zone follows, ScopedMachineTimeZone)
// whether a crash writes a core file (the dumpable flag and the soft core
// size limit, which the terminal's start turns off) and what a write past a
// file-size limit does (SIGXFSZ, which the terminal's start ignores). Every test program's
// main installs it before the first test: each test starts from the settings
// the program started with (and what the program asks for every test, below),
// and whatever the test or the code it drives set is put back once the test
// has ended, after its session has gone. So no test puts them back by hand,
// and none leaks them into the next.

#include <functional>

namespace quantelo::test {

void installProcessStatePerTest();

// A program's own start for its tests (the texts of the bundle, times in
// UTC): `step` sets some of the settings above; it runs now and at the start
// of every later test, before its fixture is made.
void startEachTestWith(std::function<void()> step);

} // namespace quantelo::test
