#pragma once

namespace tessaro::safety::faults {

/// The test program replaces rename, unlink, remove, fsync and fdatasync with versions that count
/// each call twice (just before it and just after it) while armed, and end the process with
/// _exit(kKilled) at the chosen count, as a SIGKILL at that instant would. Code under test is
/// unaware of it: SQLite and the standard library call through the same symbols.
inline constexpr int kKilled = 99;

/// Arms the fault points: the process ends at the n-th point reached (1-based).
void killAt(int n);
/// Disarms them.
void disarm();

} // namespace tessaro::safety::faults
