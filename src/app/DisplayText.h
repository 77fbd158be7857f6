#pragma once

#include <QString>
#include <string>

namespace zentrel::app {

/// Bytes as shown in a window: UTF-8 where valid, else Latin-1.
QString ToQt(const std::string& bytes);
/// Text typed into a window as bytes (UTF-8).
std::string FromQt(const QString& text);

}  // namespace zentrel::app
