#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace zentrel::app {

/// The save dialog CommonDialog1: asks before overwriting; empty when cancelled. Built as a
/// Qt dialog (not the desktop's), so tests drive it like any modal window.
std::optional<QString> AskSaveFile(QWidget* parent, const QString& title, const QString& proposed,
                                   const QString& defaultSuffix, const QString& filters);

/// The filter list of the report and the trace: text files first.
inline constexpr const char* kTextFilters = "Text Files (*.txt);;All Files (*)";

}  // namespace zentrel::app
