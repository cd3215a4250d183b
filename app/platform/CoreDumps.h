#pragma once

// What a crash of the terminal leaves on the disk. The terminal's memory
// holds secrets (the typed password while a logon runs, the branding key, the
// session's tokens), so by default a crash writes no core file: the process
// is marked not dumpable and its core size limit is set to 0 (the soft limit;
// the hard one stays as it was). With QUANTELO_ALLOW_CORE_DUMPS=1 in the
// environment both stay as the process found them, for debugging.

namespace quantelo {

inline constexpr const char* kAllowCoreDumpsVariable = "QUANTELO_ALLOW_CORE_DUMPS";

// Called once at the start of the run, before any secret is read. Answers
// whether core files stay allowed; a step the system refuses is reported on
// standard error and the other is still taken.
bool keepCrashesFromWritingCoreFiles();

} // namespace quantelo
