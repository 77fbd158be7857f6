/*
 * Checks how the data folder is chosen and created: a given home option comes first, then
 * XDG_CONFIG_HOME, then .config under HOME. The resolution tests work inside a temporary folder,
 * and a scoped guard puts changed environment variables back, so one test's settings do not leak
 * into the next.
 */
#include "settings/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "SettingsTestSupport.h"
#include "common/RunError.h"

namespace zentrel::settings {
namespace {

/// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied because a later setenv or unsetenv may invalidate the pointer
        // from getenv. A variable that was unset leaves m_old empty, and the destructor then
        // unsets it again.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataFolderTest, HomeOptionWinsAndIsCreated) {
    testing::TempFolder temp;
    const ScopedEnv xdg("XDG_CONFIG_HOME", (temp.Path() / "xdg").c_str());
    const auto folder = ResolveDataFolder(temp.Path() / "given" / "deeper");
    EXPECT_EQ(folder, temp.Path() / "given" / "deeper");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "xdg"));
}

TEST(DataFolderTest, XdgConfigHomeThenHomeConfig) {
    testing::TempFolder temp;
    const ScopedEnv home("HOME", (temp.Path() / "home").c_str());
    {
        const ScopedEnv xdg("XDG_CONFIG_HOME", (temp.Path() / "xdg").c_str());
        EXPECT_EQ(ResolveDataFolder(std::nullopt), temp.Path() / "xdg" / "zentrel");
    }
    // Unset, empty and relative values are all passed over in favour of HOME, which the outer
    // guard keeps pointing into the temporary folder.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        const ScopedEnv xdg("XDG_CONFIG_HOME", xdgValue);
        EXPECT_EQ(ResolveDataFolder(std::nullopt), temp.Path() / "home" / ".config" / "zentrel");
    }
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "home" / ".config" / "zentrel"));
}

TEST(DataFolderTest, FolderThatCannotBeCreatedIsAnError) {
    testing::TempFolder temp;
    testing::WriteFile(temp.Path() / "file", "x");
    // A regular file blocks the folder both as the target itself and as its parent.
    EXPECT_THROW(ResolveDataFolder(temp.Path() / "file"), common::RunError);
    EXPECT_THROW(ResolveDataFolder(temp.Path() / "file" / "sub"), common::RunError);
}

TEST(DataFolderTest, AssetFolderExists) {
    EXPECT_TRUE(std::filesystem::is_directory(ResolveAssetFolder()));
}

}  // namespace
}  // namespace zentrel::settings
