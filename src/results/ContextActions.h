#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "FolderDelete.h"
#include "common/Program.h"
#include "platform/FtpClient.h"
#include "platform/MessageSink.h"
#include "platform/SiteGround.h"
#include "platform/UserNotice.h"

namespace zentrel::results {

/// The six captions of mnuRightClick; an empty caption marks an inert entry.
struct ContextCaptions {
    std::string viewURL1, viewURL2;
    std::string deleteFile1, deleteFile2;
    std::string moveFile1, moveFile2;
};

/// Fills the six targets of RunState from the selected row (rowTexts empty: no selection;
/// columnCount: the number of column headers of the view) and returns the captions. In local
/// mode a text is a target only when it is a file or folder the run listed (shown natively);
/// a folder is viewed and deleted, never moved.
ContextCaptions PrepareTargets(common::Program& program, const std::vector<std::string>& rowTexts,
                               std::size_t columnCount);

/// True when Delete acts on local files: in local mode, and on the WEB_FILES folder of a live
/// site.
bool DeletesLocally(const common::Program& program);
/// Asks the question of CheckDelete (true for Yes), or posts and shows its refusal.
bool AskToDelete(const common::Program& program, const std::string& target,
                 platform::UserNotice& notice, platform::MessageSink& messages);
/// The Delete entry: asks as AskToDelete does, then deletes the local file, the local folder
/// with its files (posting and showing what happened), or the host's target. A failure of the
/// question or the local delete shows "An error has occurred: " description; a local target
/// outside the site is refused with a message that names its real path.
void DeleteTarget(common::Program& program, const std::string& target, platform::UserNotice& notice,
                  platform::FtpXCtl& ftp, platform::MessageSink& messages);
/// What a local Delete or Move of target would change if it acted now: the real path, links
/// resolved, and whether it lies in the run's site folder. For the question that names it.
platform::RealTarget RealTargetOf(const common::Program& program, const std::string& target);
/// Deletes the local file target when it exists (a link itself, not what it leads to), or the
/// folder when it is empty, resolving and checking its real path as it acts. The refusal
/// message when the real path lies outside the site, else "". RunError on failure (a folder
/// that is not empty among them).
std::string DeleteLocalFile(const common::Program& program, const std::string& target);
/// Moves the local file target to destination and posts "File " target " Moved To " destination.
/// A target whose real path lies outside the site is refused with a message that names it;
/// any other failure ends it silently: a failed copy leaves the source, a move onto itself
/// keeps the file. True when moved.
bool MoveLocalFile(const common::Program& program, const std::string& target,
                   const std::string& destination, platform::MessageSink& messages);
/// Deletes a host target over its own connection: a folder with its contents (its files, then
/// the folders, one login for all), else as DeleteHostFile does; posts what happened. The
/// paths the host deleted.
std::vector<std::string> DeleteHostTarget(const common::Program& program, platform::FtpXCtl& ftp,
                                          platform::MessageSink& messages,
                                          const std::string& target,
                                          const FolderContents& contents);
/// Deletes one host file, or a directory when path ends with "/", over its own connection,
/// posting the progress and error messages. True when the host said it was done.
bool DeleteHostFile(const common::Program& program, platform::FtpXCtl& ftp,
                    platform::MessageSink& messages, const std::string& path);

}  // namespace zentrel::results
