#pragma once

#include <filesystem>
#include <string>

#include "EngineHarness.h"

namespace zentrel::scan::testing {

/// A fixture site copied into a temporary folder, so runs see real files with real paths.
class SiteCopy {
public:
    /// Copies tests/fixtures/sites/<name> to <temp>/site.
    explicit SiteCopy(const std::string& name) {
        std::filesystem::copy(std::filesystem::path(ZENTREL_FIXTURES_DIR) / "sites" / name, Root(),
                              std::filesystem::copy_options::recursive);
    }
    /// The site folder with a trailing "/": the prefix of every list entry.
    std::string Prefix() const { return Root().string() + "/"; }
    std::filesystem::path Root() const { return m_temp.Path() / "site"; }
    const TempFolder& Temp() const { return m_temp; }

private:
    TempFolder m_temp;
};

}  // namespace zentrel::scan::testing
