// The least work any local check of a site must do: list every folder, stat every file (the
// check needs sizes and types), and read every page and stylesheet once, on N threads.
//
//     floor SITE [--threads N]     (N = 0 or absent: one thread per core)
//
// Folders are listed from a shared queue, each file stat'ed relative to its open folder; the
// pages and stylesheets found are then split into N contiguous shares, one per thread, each
// read into one buffer the thread reuses. Prints one line: folders, files, pages, bytes read.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

bool IsRead(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string ext(name.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "html" || ext == "htm" || ext == "css";
}

// What one thread found while listing: the paths of the files to read, back to back.
struct Found {
    std::string paths;  // each path ends in '\0'
    std::vector<std::size_t> starts;
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
};

// Folders still to list; the listing ends when the queue is empty and no thread is listing.
class FolderQueue {
public:
    explicit FolderQueue(std::string root) { waiting_.push_back(std::move(root)); }

    bool Take(std::string& folder) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !waiting_.empty() || busy_ == 0; });
        if (waiting_.empty()) {
            return false;
        }
        folder = std::move(waiting_.front());
        waiting_.pop_front();
        ++busy_;
        return true;
    }

    void Finish(std::vector<std::string>& found) {
        {
            std::lock_guard lock(mutex_);
            for (auto& f : found) {
                waiting_.push_back(std::move(f));
            }
            --busy_;
        }
        found.clear();
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;
    int busy_ = 0;
};

void ListFolder(const std::string& folder, Found& out, std::vector<std::string>& subfolders) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    ++out.folders;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat info {};
        if (fstatat(fd, entry->d_name, &info, 0) != 0) {
            continue;
        }
        std::string path = folder + "/";
        path += name;
        if (S_ISDIR(info.st_mode)) {
            subfolders.push_back(std::move(path));
        } else if (S_ISREG(info.st_mode)) {
            ++out.files;
            if (IsRead(name)) {
                out.starts.push_back(out.paths.size());
                out.paths += path;
                out.paths += '\0';
            }
        }
    }
    closedir(dir);
}

void ListAll(FolderQueue& queue, Found& out) {
    std::vector<std::string> subfolders;
    std::string folder;
    while (queue.Take(folder)) {
        ListFolder(folder, out, subfolders);
        queue.Finish(subfolders);
    }
}

// Reads each file of [first, last) whole into buffer; returns the bytes read.
std::uint64_t ReadShare(const std::vector<const char*>& files, std::size_t first,
                        std::size_t last) {
    std::vector<char> buffer(1 << 16);
    std::uint64_t bytes = 0;
    for (std::size_t i = first; i < last; ++i) {
        const int fd = open(files[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::size_t used = 0;
        for (;;) {
            if (used == buffer.size()) {
                buffer.resize(buffer.size() * 2);
            }
            const ssize_t got = read(fd, buffer.data() + used, buffer.size() - used);
            if (got <= 0) {
                break;
            }
            used += static_cast<std::size_t>(got);
        }
        bytes += used;
        close(fd);
    }
    return bytes;
}

template <typename Work>
void OnThreads(unsigned threads, Work work) {
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        helpers.emplace_back(work, t);
    }
    work(0U);
    for (auto& h : helpers) {
        h.join();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--threads") == 0)) {
        std::fprintf(stderr, "usage: floor SITE [--threads N]\n");
        return 64;
    }
    unsigned threads = argc == 4 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 0;
    if (threads == 0) {
        threads = std::max(1U, std::thread::hardware_concurrency());
    }

    FolderQueue queue(argv[1]);
    std::vector<Found> found(threads);
    OnThreads(threads, [&](unsigned t) { ListAll(queue, found[t]); });

    std::vector<const char*> files;
    Found total;
    for (const auto& f : found) {
        for (const std::size_t start : f.starts) {
            files.push_back(f.paths.data() + start);
        }
        total.files += f.files;
        total.folders += f.folders;
    }
    std::vector<std::uint64_t> bytes(threads);
    OnThreads(threads, [&](unsigned t) {
        bytes[t] = ReadShare(files, files.size() * t / threads, files.size() * (t + 1) / threads);
    });
    std::uint64_t read = 0;
    for (const auto b : bytes) {
        read += b;
    }
    std::printf("folders %llu files %llu read %zu bytes %llu\n",
                static_cast<unsigned long long>(total.folders),
                static_cast<unsigned long long>(total.files), files.size(),
                static_cast<unsigned long long>(read));
    return 0;
}
