/*
 * Works out what can be viewed, deleted or moved for a selected result row, and carries out the
 * deletions and moves. PrepareTargets stores the targets in the program's run state and derives
 * the menu captions from them; an empty target means the action is not offered. Deletion first
 * asks the user, then goes either to the local disk or over FTP, depending on the mode and on
 * whether the host is a web origin. Local changes are made relative to an opened folder that has
 * been checked to lie inside the site, while host changes each open and close a connection.
 */
#include "ContextActions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "common/HostAddress.h"
#include "common/PathHelpers.h"
#include "common/RunError.h"
#include "platform/FileErrors.h"
#include "platform/FileWriter.h"
#include "platform/FtpConnection.h"
#include "platform/LocalFiles.h"

namespace zentrel::results {

namespace {

namespace fs = std::filesystem;

/// Host references to other sites open as they stand and are never deleted on the host.
bool IsWebAddress(const std::string& text) {
    const std::string upper = common::UpperCase(text);
    return upper.find("HTTP:") != std::string::npos || upper.find("HTTPS:") != std::string::npos ||
           upper.find("FTP:") != std::string::npos;
}

// An empty target gives an empty caption instead of a bare verb.
std::string Caption(const char* verb, const std::string& target) {
    return target.empty() ? std::string() : verb + target;
}

/// Copies the open file source over destination, which keeps its earlier content unless the
/// copy is whole. RunError on failure.
void CopyInto(const platform::FileDescriptor& source, mode_t mode, const fs::path& destination) {
    // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky
    // bits: 0100644 becomes 0644.
    platform::FileWriter out(destination, platform::Links::Follow, mode & 07777);
    std::string buffer(std::size_t{1} << 16, '\0');
    for (;;) {
        const ssize_t got = ::read(source.Get(), buffer.data(), buffer.size());
        // A signal arrived before any data was read, so the same read is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw platform::PathError(errno, destination.string());
        if (got == 0) break;
        out.Stream().write(buffer.data(), got);
    }
    // Reached only after read has reported the end of the source; an error on the way leaves by
    // exception before this call.
    out.Close();
}

bool Holds(const common::StringList& list, const std::string& text) {
    const auto& items = list.Items();
    return std::find(items.begin(), items.end(), text) != items.end();
}

/// Sets the local targets of a shown path. Only a file or folder that the run listed is a
/// target: page text is untrusted and must never name a file outside the checked site.
void SetLocalTargets(const common::Program& program, const std::string& text, std::string& view,
                     std::string& deleteTarget, std::string& move) {
    if (text.empty()) return;
    // A trailing slash marks a folder, which must be in DirectoryList; other texts must match an
    // entry of FileList exactly. A text found in neither leaves the three targets as they were,
    // which is empty when called from PrepareTargets.
    const bool folder = text.back() == '/' && Holds(program.DirectoryList, text);
    if (!folder && !Holds(program.FileList, text)) return;
    view = deleteTarget = text;
    // Folders can be viewed and deleted but get no move target, as MoveLocalFile accepts regular
    // files only.
    if (!folder) move = text;
}

/// "An Error Has Occurred (" description "(" number "))", then the connection closed.
void PostHostError(platform::FtpXCtl& ftp, platform::MessageSink& messages,
                   const common::RunError& error) {
    messages.MessageHandler(false, "An Error Has Occurred (" + error.Description() + "(" +
                                       std::to_string(error.Number()) + "))");
    try {
        if (ftp.FtpConnected() == 1) ftp.FtpDisconnect();
    } catch (const common::RunError&) {
        // The connection is already gone; the error above is what the user needs.
    }
}

/// Sets the targets of a shown path of a live site: its address, and with WEB_FILES the file of
/// that folder, which only the local rules delete or move.
void SetWebTargets(const common::Program& program, const std::string& text, std::string& view,
                   std::string& deleteTarget, std::string& move) {
    if (!text.starts_with("/")) return;
    // Set before the WEB_FILES test, so a page of a live site can be viewed even when there is no
    // local copy to delete or move.
    view = program.state.BaseURL + text;
    if (program.options.WEB_FILES.empty() || program.state.SiteFolder.empty()) return;
    std::string local = program.state.SiteFolder;
    // The text brings its own leading slash: "/srv/site/" and "/a.html" join as
    // "/srv/site/a.html", not with a double slash.
    if (local.ends_with("/")) local.pop_back();
    local += text;
    std::error_code error;
    // The error_code overload makes a failed lookup count as no file instead of throwing.
    if (!text.ends_with("/") && Holds(program.FileList, text) && fs::is_regular_file(local, error))
        deleteTarget = move = local;
}

}  // namespace

// Fills the run state by mode: a live web site, an FTP host or a local folder. The captions are
// built last, from the stored targets, so what the menu shows and what the actions receive agree.
ContextCaptions PrepareTargets(common::Program& program, const std::vector<std::string>& rowTexts,
                               std::size_t columnCount) {
    common::RunState& s = program.state;
    // All six are cleared first because the branches below set only those that apply; otherwise a
    // target of the row selected before could survive.
    s.ViewTarget1.clear();
    s.ViewTarget2.clear();
    s.DeleteTarget1.clear();
    s.DeleteTarget2.clear();
    s.MoveTarget1.clear();
    s.MoveTarget2.clear();

    if (!rowTexts.empty()) {
        const std::string& a = rowTexts[0];
        const bool twoColumns = columnCount == 2;
        const std::string b = twoColumns && rowTexts.size() > 1 ? rowTexts[1] : std::string();
        const bool webAddress = IsWebAddress(b);
        // Web origins must be tested before the general host branch, which would otherwise take
        // them too and offer their paths for deletion over FTP.
        if (!s.LocalMode && common::WebOrigin(program.profile.HOST_NAME)) {
            SetWebTargets(program, a, s.ViewTarget1, s.DeleteTarget1, s.MoveTarget1);
            if (twoColumns && webAddress) {
                s.ViewTarget2 = b;
            } else if (twoColumns) {
                SetWebTargets(program, b, s.ViewTarget2, s.DeleteTarget2, s.MoveTarget2);
            }
        } else if (!s.LocalMode) {
            // The host's own path serves as the delete target, while the address is only for
            // viewing. No move target is set here, so the move captions stay empty.
            s.ViewTarget1 = s.BaseURL + a;
            s.DeleteTarget1 = a;
            if (twoColumns && webAddress) {
                s.ViewTarget2 = b;
            } else if (twoColumns) {
                s.ViewTarget2 = s.BaseURL + b;
                s.DeleteTarget2 = b;
            }
        } else {
            SetLocalTargets(program, a, s.ViewTarget1, s.DeleteTarget1, s.MoveTarget1);
            if (twoColumns && webAddress) {
                s.ViewTarget2 = b;
            } else if (twoColumns) {
                SetLocalTargets(program, b, s.ViewTarget2, s.DeleteTarget2, s.MoveTarget2);
            }
        }
    }

    ContextCaptions captions;
    captions.viewURL1 = Caption("View ", s.ViewTarget1);
    captions.deleteFile1 = Caption("Delete ", s.DeleteTarget1);
    captions.viewURL2 = Caption("View ", s.ViewTarget2);
    captions.deleteFile2 = Caption("Delete ", s.DeleteTarget2);
    captions.moveFile1 = Caption("Move ", s.MoveTarget1);
    captions.moveFile2 = Caption("Move ", s.MoveTarget2);
    return captions;
}

// A refusal from CheckDelete is logged and shown, and then the question is never put. The result
// is true only when the user agrees.
bool AskToDelete(const common::Program& program, const std::string& target,
                 platform::UserNotice& notice, platform::MessageSink& messages) {
    const DeleteCheck check = CheckDelete(program, target);
    if (!check.refusal.empty()) {
        messages.MessageHandler(false, check.refusal);
        notice.ShowMessage(check.refusal);
        return false;
    }
    return notice.AskYesNo(check.question);
}

bool DeletesLocally(const common::Program& program) {
    // A live site's files are deleted only in WEB_FILES, as local files are.
    return program.state.LocalMode || common::WebOrigin(program.profile.HOST_NAME).has_value();
}

void DeleteTarget(common::Program& program, const std::string& target, platform::UserNotice& notice,
                  platform::FtpXCtl& ftp, platform::MessageSink& messages) {
    if (target.empty()) return;
    try {
        if (!AskToDelete(program, target, notice, messages)) return;
        // Read only after the user has agreed. Contents that are empty lead to the removal of a
        // single file or folder, others to the removal of a whole tree.
        const FolderContents contents = ContentsOf(program, target);
        if (!DeletesLocally(program)) {
            DeleteHostTarget(program, ftp, messages, target, contents);
            return;
        }
        if (!contents.Empty()) {
            const FolderDeleted done =
                DeleteFolderTree(target, contents, [&program](const std::string& path) {
                    const std::string refusal = DeleteLocalFile(program, path);
                    // The callback hands back no result, so a refusal has to leave it as an
                    // exception.
                    if (!refusal.empty()) {
                        throw common::RunError(common::errors::kInvalidArgument, refusal);
                    }
                });
            messages.MessageHandler(false, done.message);
            notice.ShowMessage(done.message);
            return;
        }
        const std::string refusal = DeleteLocalFile(program, target);
        if (refusal.empty()) return;
        messages.MessageHandler(false, refusal);
        notice.ShowMessage(refusal);
    } catch (const common::RunError& error) {
        notice.ShowMessage("An error has occurred: " + error.Description());
    }
}

platform::RealTarget RealTargetOf(const common::Program& program, const std::string& target) {
    return platform::ResolveTarget(program.state.SiteFolder, target);
}

// Returns the refusal text for a target outside the site, and an empty string both after a
// deletion and when there was nothing to delete. A failed removal is thrown instead, so callers
// must handle both.
std::string DeleteLocalFile(const common::Program& program, const std::string& target) {
    // Checked as it acts, and acted on through the folder that was checked.
    const platform::SiteEntry entry = platform::OpenSiteEntry(program.state.SiteFolder, target);
    if (entry.real.path.empty()) return {};
    if (!entry.real.insideSite) return platform::OutsideSiteMessage(target, entry.real, "deleted");
    struct stat info {};
    const int folder = entry.folder.Get();
    // Without following links, a symbolic link is examined and removed as itself, and the file it
    // points to stays.
    if (::fstatat(folder, entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
    // A folder goes as the host removes one: only when it is empty.
    const bool directory = S_ISDIR(info.st_mode);
    if (!directory && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return {};
    // unlinkat removes a directory only when given AT_REMOVEDIR, and fails on one that still has
    // entries.
    if (::unlinkat(folder, entry.name.c_str(), directory ? AT_REMOVEDIR : 0) != 0) {
        throw platform::PathError(errno, target);
    }
    return {};
}

// Moves by copying and then unlinking, which also works between file systems, where a rename would
// fail. The source goes only after the copy is complete, so a failed copy leaves it in place.
bool MoveLocalFile(const common::Program& program, const std::string& target,
                   const std::string& destination, platform::MessageSink& messages) {
    try {
        const platform::SiteEntry entry = platform::OpenSiteEntry(program.state.SiteFolder, target);
        if (entry.real.path.empty()) return false;
        if (!entry.real.insideSite) {
            messages.MessageHandler(false,
                                    platform::OutsideSiteMessage(target, entry.real, "moved"));
            return false;
        }
        const int folder = entry.folder.Get();
        // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe. The fstat
        // below then looks at the opened file itself, so the type check and the copy concern the
        // same file.
        const platform::FileDescriptor source(
            ::openat(folder, entry.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        struct stat from {};
        if (!source || ::fstat(source.Get(), &from) != 0 || !S_ISREG(from.st_mode)) return false;
        // Copy-then-delete onto the file itself would delete the only copy.
        struct stat to {};
        const fs::path chosen = platform::NativePath(destination);
        // Device and inode together identify a file, so another spelling of its path, a link to it
        // or a hard link is recognised too. In that case nothing is copied or removed, and the
        // move still counts as done.
        const bool sameFile = ::stat(chosen.c_str(), &to) == 0 && to.st_dev == from.st_dev &&
                              to.st_ino == from.st_ino;
        if (!sameFile) {
            CopyInto(source, from.st_mode, chosen);
            if (::unlinkat(folder, entry.name.c_str(), 0) != 0) return false;
        }
    } catch (const common::RunError&) {
        return false;
    }
    messages.MessageHandler(false, "File " + target + " Moved To " + destination);
    return true;
}

// Returns the paths that were deleted, for a single target just that one. The list is empty when
// no connection was made or an error ended the work.
std::vector<std::string> DeleteHostTarget(const common::Program& program, platform::FtpXCtl& ftp,
                                          platform::MessageSink& messages,
                                          const std::string& target,
                                          const FolderContents& contents) {
    if (contents.Empty()) {
        if (DeleteHostFile(program, ftp, messages, target)) return {target};
        return {};
    }
    messages.MessageHandler(false, "Attempting to delete folder " + target + " and its " +
                                       std::to_string(contents.files.size()) + " files");
    try {
        platform::ConnectFtp(ftp, program);
        // ConnectFtp coming back without an exception is not taken as proof of a connection, so
        // the state is asked for.
        if (ftp.FtpConnected() != 1) {
            messages.MessageHandler(false, "Unable to connect");
            return {};
        }
        const FolderDeleted done =
            DeleteFolderTree(target, contents, [&ftp](const std::string& path) {
                // The trailing slash tells folders from files, since FTP has separate commands for
                // removing each.
                if (path.back() == '/') {
                    ftp.FtpRemoveDirectory(path);
                } else {
                    ftp.FtpDeleteFile(path);
                }
            });
        messages.MessageHandler(false, done.message);
        ftp.FtpDisconnect();
        return done.paths;
    } catch (const common::RunError& error) {
        PostHostError(ftp, messages, error);
    }
    return {};
}

// Uses one connection for one path. DeleteHostTarget comes here before opening a connection of its
// own, so the two never overlap.
bool DeleteHostFile(const common::Program& program, platform::FtpXCtl& ftp,
                    platform::MessageSink& messages, const std::string& path) {
    messages.MessageHandler(false, "Attempting to delete file " + path);
    try {
        platform::ConnectFtp(ftp, program);
        if (ftp.FtpConnected() != 1) {
            messages.MessageHandler(false, "Unable to connect");
            return false;
        }
        // The empty test must come first, as back() on an empty string is undefined.
        if (!path.empty() && path.back() == '/') {
            ftp.FtpRemoveDirectory(path);
        } else {
            ftp.FtpDeleteFile(path);
        }
        ftp.FtpDisconnect();
        messages.MessageHandler(false, "Delete completed");
        return true;
    } catch (const common::RunError& error) {
        PostHostError(ftp, messages, error);
    }
    return false;
}

}  // namespace zentrel::results
