#include "ProcessTree.h"

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace zentrel::testsupport {

namespace fs = std::filesystem;

std::vector<pid_t> ProcessTree(pid_t root) {
    std::map<pid_t, pid_t> parents;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process may end while it is looked at.
        std::ifstream stat(it->path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        // "pid (comm) state ppid ...": the name may hold blanks, the last ")" ends it.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent) parents[std::stoi(name)] = parent;
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[i]) tree.push_back(pid);
    return tree;
}

void SignalTree(pid_t root, int signal) {
    if (root <= 0) return;
    const std::vector<pid_t> tree = ProcessTree(root);
    // The sessions first: a listener that dies first hands them to init.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) kill(*it, signal);
}

}  // namespace zentrel::testsupport
