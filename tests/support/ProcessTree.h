#pragma once

#include <sys/types.h>

#include <vector>

namespace zentrel::testsupport {

/// The process and every process below it, parents before their children: servers give each
/// session a session of its own, so a process group does not hold them.
std::vector<pid_t> ProcessTree(pid_t root);
/// Sends signal to the process and every process below it, children first.
void SignalTree(pid_t root, int signal);

}  // namespace zentrel::testsupport
