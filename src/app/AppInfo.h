#pragma once

#include <QIcon>
#include <QString>
#include <filesystem>

namespace zentrel::app {

/// "Version 3.5.0", as the splash and About windows show it.
QString VersionCaption();
/// The program's icon from the hicolor PNG files beside the assets (build tree or installed
/// share folder), else from the icon theme.
QIcon AppIcon(const std::filesystem::path& assetFolder);
/// The maker's address shown in the About window.
inline constexpr const char* kMakerAddress = "Oldmere Inc — zentrel@oldmere.example";
/// The banner's software identifier.
inline constexpr int kBannerSoftwareId = 3501;
/// The help file's name: a compiled bundle of the manual.
inline constexpr const char* kHelpFileName = "Zentrel.chm";

}  // namespace zentrel::app
