#pragma once

#include <cstdint>
#include <sys/types.h>

namespace lumbo::linux_test {

// The tree: a process and every process below it, read from /proc.
// User + system CPU time of the tree's live processes, in clock ticks.
std::uint64_t tree_cpu_ticks(pid_t root);
// Proportional set size of the tree, in kB.
std::uint64_t tree_pss_kb(pid_t root);

} // namespace lumbo::linux_test
