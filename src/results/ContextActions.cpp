/*
 * Decides which entries of a result row can be viewed, deleted or moved, and carries out the
 * deletes and moves. PrepareTargets stores the targets in the program state and builds the
 * captions from them. DeleteTarget asks the user and then takes the local or the host route by
 * LocalMode. Failures travel differently: DeleteLocalFile throws, DeleteHostFile turns a RunError
 * into a message, and MoveLocalFile returns false.
 */
#include "ContextActions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/PathHelpers.h"
#include "common/RunError.h"
#include "platform/FtpConnection.h"
#include "platform/LocalFiles.h"

namespace zentrel::results {

namespace {

namespace fs = std::filesystem;

/// Host references to other sites open as they stand and are never deleted on the host.
bool IsWebAddress(const std::string& text) {
    // The scheme may stand anywhere in the text and in either case, not only at its start.
    const std::string upper = common::UpperCase(text);
    return upper.find("HTTP:") != std::string::npos || upper.find("HTTPS:") != std::string::npos ||
           upper.find("FTP:") != std::string::npos;
}

std::string Caption(const char* verb, const std::string& target) {
    // An empty target gives an empty caption instead of a bare verb.
    return target.empty() ? std::string() : verb + target;
}

// Compares whole entries, so part of a listed path does not match.
bool Holds(const common::StringList& list, const std::string& text) {
    const auto& items = list.Items();
    return std::find(items.begin(), items.end(), text) != items.end();
}

/// Sets the local targets of a shown path. Only a file or folder that the run listed is a
/// target: page text is untrusted and must never name a file outside the checked site.
void SetLocalTargets(const common::Program& program, const std::string& text, std::string& view,
                     std::string& deleteTarget, std::string& move) {
    if (text.empty()) return;
    // The trailing slash alone does not make a folder; the text must also be in DirectoryList,
    // slash included.
    const bool folder = text.back() == '/' && Holds(program.DirectoryList, text);
    if (!folder && !Holds(program.FileList, text)) return;
    view = deleteTarget = text;
    // Folders get no move target, in line with MoveLocalFile, which takes regular files only.
    if (!folder) move = text;
}

}  // namespace

ContextCaptions PrepareTargets(common::Program& program, const std::vector<std::string>& rowTexts,
                               std::size_t columnCount) {
    common::RunState& s = program.state;
    // All six are emptied first, so nothing from the row handled before survives when this one
    // sets fewer targets.
    s.ViewTarget1.clear();
    s.ViewTarget2.clear();
    s.DeleteTarget1.clear();
    s.DeleteTarget2.clear();
    s.MoveTarget1.clear();
    s.MoveTarget2.clear();

    if (!rowTexts.empty()) {
        const std::string& a = rowTexts[0];
        const bool twoColumns = columnCount == 2;
        // A row may hold fewer texts than there are columns, so the second is read only when it
        // exists.
        const std::string b = twoColumns && rowTexts.size() > 1 ? rowTexts[1] : std::string();
        const bool webAddress = IsWebAddress(b);
        if (!s.LocalMode) {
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
                // A web address is no local file, so it skips the list check and gets neither a
                // delete nor a move target.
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

void DeleteTarget(common::Program& program, const std::string& target, platform::UserNotice& notice,
                  platform::FtpXCtl& ftp, platform::MessageSink& messages) {
    if (target.empty()) return;
    try {
        if (!notice.AskYesNo("Delete " + target + "?")) return;
        if (program.state.LocalMode) {
            DeleteLocalFile(target);
        } else {
            DeleteHostFile(program, ftp, messages, target);
        }
    } catch (const common::RunError& error) {
        // DeleteHostFile handles a RunError from its connection itself, so this notice mainly
        // serves a failed local delete.
        notice.ShowMessage("An error has occurred: " + error.Description());
    }
}

void DeleteLocalFile(const std::string& target) {
    const fs::path path = platform::NativePath(target);
    std::error_code ec;
    // Does not follow links, so a link is judged and removed itself while the file it points to
    // stays. A missing path has no matching type and returns below without an error.
    const fs::file_status status = fs::symlink_status(path, ec);
    // A folder goes as the host removes one: only when it is empty.
    if (!fs::is_regular_file(status) && !fs::is_symlink(status) && !fs::is_directory(status)) {
        return;
    }
    // A false result without an error code means that the path was already gone, which is no
    // failure. A folder that still has content sets the code and throws.
    if (!fs::remove(path, ec) && ec) {
        throw common::RunError(common::errors::kPermissionDenied, ec.message());
    }
}

bool MoveLocalFile(const std::string& target, const std::string& destination,
                   platform::MessageSink& messages) {
    const fs::path source = platform::NativePath(target);
    const fs::path chosen = platform::NativePath(destination);
    std::error_code ec;
    // Turns away folders and missing sources before anything is copied.
    if (!fs::is_regular_file(source, ec)) return false;
    // Copy-then-delete onto the file itself would delete the only copy.
    const bool sameFile = fs::exists(chosen, ec) && fs::equivalent(source, chosen, ec);
    // When both paths name one file, nothing is touched and the move still counts as done.
    if (!sameFile) {
        // The source is removed only after the copy succeeded, so a failed copy leaves it in
        // place. If the removal fails, the copy remains and the result is false.
        if (!platform::CopyFile(source, chosen)) return false;
        if (!fs::remove(source, ec)) return false;
    }
    messages.MessageHandler(false, "File " + target + " Moved To " + destination);
    return true;
}

void DeleteHostFile(const common::Program& program, platform::FtpXCtl& ftp,
                    platform::MessageSink& messages, const std::string& path) {
    messages.MessageHandler(false, "Attempting to delete file " + path);
    try {
        platform::ConnectFtp(ftp, program);
        // Covers a connection that was not made although ConnectFtp threw nothing.
        if (ftp.FtpConnected() != 1) {
            messages.MessageHandler(false, "Unable to connect");
            return;
        }
        // The trailing slash marks a folder, as it does for local targets, and folders need their
        // own FTP call.
        if (!path.empty() && path.back() == '/') {
            ftp.FtpRemoveDirectory(path);
        } else {
            ftp.FtpDeleteFile(path);
        }
        ftp.FtpDisconnect();
        // Reached only when neither the delete nor the disconnect threw.
        messages.MessageHandler(false, "Delete completed");
    } catch (const common::RunError& error) {
        messages.MessageHandler(false, "An Error Has Occurred (" + error.Description() + "(" +
                                           std::to_string(error.Number()) + "))");
        try {
            // The error may have come before or after connecting, so the state is asked first.
            if (ftp.FtpConnected() == 1) ftp.FtpDisconnect();
        } catch (const common::RunError&) {
            // The connection is already gone; the error above is what the user needs.
        }
    }
}

}  // namespace zentrel::results
