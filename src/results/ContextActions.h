#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/FtpClient.h"
#include "platform/MessageSink.h"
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

/// The Delete entry: asks "Delete " target "?", then deletes the local file or the host file.
/// A failure of the question or the local delete shows "An error has occurred: " description.
void DeleteTarget(common::Program& program, const std::string& target, platform::UserNotice& notice,
                  platform::FtpXCtl& ftp, platform::MessageSink& messages);
/// Deletes the local file target when it exists, or the folder when it is empty; RunError on
/// failure (a folder that is not empty among them).
void DeleteLocalFile(const std::string& target);
/// Moves the local file target to destination and posts "File " target " Moved To " destination.
/// Any failure ends it silently: a failed copy leaves the source, a move onto itself keeps the
/// file. True when moved.
bool MoveLocalFile(const std::string& target, const std::string& destination,
                   platform::MessageSink& messages);
/// Deletes one host file, or a directory when path ends with "/", over its own connection,
/// posting the progress and error messages.
void DeleteHostFile(const common::Program& program, platform::FtpXCtl& ftp,
                    platform::MessageSink& messages, const std::string& path);

}  // namespace zentrel::results
