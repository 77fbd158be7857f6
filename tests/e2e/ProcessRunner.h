#pragma once

#include <string>
#include <vector>

namespace zentrel::e2e {

/// What a finished child process left behind.
struct ProcessResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

/// Runs program with args, feeding input on stdin; waits for it to end. With stderrTerminal
/// the child's stderr is a pseudo-terminal (100 columns) and err holds what it wrote there;
/// stdoutTerminal does the same for stdout and out.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "", bool stderrTerminal = false,
                         bool stdoutTerminal = false);

}  // namespace zentrel::e2e
