/*
 * Checks that deleting and moving local files stay within the site folder even when symbolic links
 * lead out of it. The fixture builds real folders and links on disk, and the tests call
 * RealTargetOf, DeleteTarget and MoveLocalFile with paths as a listing would spell them. Each test
 * then looks at both the messages and the files, since a refusal must also leave the bytes in
 * place. One test changes the folders while the question is open, to show that the target is
 * judged again after the answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Recorders.h"
#include "platform/CurlFtp.h"
#include "results/ContextActions.h"
#include "support/TempFolder.h"

using namespace zentrel;
using results::testing::ScriptedNotice;
using results::testing::ServicesRecorder;
using testsupport::TempFolder;

namespace {

namespace fs = std::filesystem;

/// A site folder beside a shared folder that a link inside the site leads to:
/// site/ext -> shared, with shared/m1.
class SiteGround : public ::testing::Test {
protected:
    void SetUp() override {
        temp.Write("site/index.html", "<a href=ext/m1>");
        outsideFile = temp.Write("shared/m1", "shared bytes");
        // The shared folder must exist by now, because Real resolves it with fs::canonical, which
        // throws for a missing path.
        fs::create_directory_symlink(Real("shared"), temp.Path() / "site" / "ext");
        program.state.LocalMode = true;
        program.state.SiteFolder = Listed("site/");
    }
    // Joins the path as it is spelt and leaves links unresolved, so it also works for files that
    // do not exist yet. Real follows links, including any in the temporary folder's own path,
    // which is why expected messages combine the two.
    std::string Listed(const std::string& relative) const {
        return (temp.Path() / relative).string();
    }
    std::string Real(const std::string& relative) const {
        return fs::canonical(temp.Path() / relative).string();
    }

    TempFolder temp;
    fs::path outsideFile;
    common::Program program;
    platform::CurlFtp ftp;
    ServicesRecorder messages;
};

/// Answers Yes after running a step while the question is open.
class AnswerAfter : public ScriptedNotice {
public:
    explicit AnswerAfter(std::function<void()> step) : ScriptedNotice(true), m_step(step) {}
    bool AskYesNo(const std::string& text) override {
        // The step runs before the question is recorded and answered, so the folders have already
        // changed when the caller receives Yes.
        m_step();
        return ScriptedNotice::AskYesNo(text);
    }

private:
    std::function<void()> m_step;
};

TEST_F(SiteGround, DeleteAndMoveThroughAnOutsideFolderLinkAreRefusedNamingTheRealPath) {
    const std::string target = Listed("site/ext/m1");
    const platform::RealTarget real = results::RealTargetOf(program, target);
    // The listed path lies under site/ by its spelling; following the link ext shows that it is
    // really shared/m1.
    EXPECT_EQ(real.path, Real("shared/m1"));
    EXPECT_FALSE(real.insideSite);

    ScriptedNotice yes(true);
    results::DeleteTarget(program, target, yes, ftp, messages);
    const std::string refusedDelete =
        target + " is " + Real("shared/m1") + ", outside the site: not deleted";
    EXPECT_EQ(yes.shown, std::vector<std::string>{refusedDelete});

    const std::string destination = Listed("moved");
    EXPECT_FALSE(results::MoveLocalFile(program, target, destination, messages));
    // The refused delete is both shown to the user and posted as a message, while the refused move
    // is posted and returns false.
    EXPECT_EQ(messages.messages,
              (std::vector<std::string>{refusedDelete, target + " is " + Real("shared/m1") +
                                                           ", outside the site: not moved"}));
    EXPECT_EQ(TempFolder::Read(outsideFile), "shared bytes");
    EXPECT_FALSE(fs::exists(destination));
}

TEST_F(SiteGround, TheSiteFolderItselfAndAnythingWithoutARunAreOutside) {
    ScriptedNotice yes(true);
    // The answer is Yes, so it is the check on the target and not the user that keeps the folder.
    results::DeleteTarget(program, Listed("site/"), yes, ftp, messages);
    EXPECT_TRUE(fs::exists(temp.Path() / "site" / "index.html"));
    // With no site folder there is nothing a path could be inside of, so even a file that was part
    // of the site a moment ago may not be moved.
    program.state.SiteFolder.clear();
    EXPECT_FALSE(results::MoveLocalFile(program, Listed("site/index.html"), Listed("x"), messages));
    // One message for the refused delete and one for the refused move.
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(fs::exists(temp.Path() / "site" / "index.html"));
}

TEST_F(SiteGround, ALinkSwappedInDuringTheQuestionDoesNotRedirectTheDelete) {
    temp.Write("site/sub/m1", "site bytes");
    const std::string target = Listed("site/sub/m1");
    // Before the question the target is an ordinary file inside the site, so a check made at this
    // point alone would allow the delete.
    const platform::RealTarget asked = results::RealTargetOf(program, target);
    EXPECT_TRUE(asked.insideSite);
    EXPECT_EQ(asked.path, Real("site/sub/m1"));

    AnswerAfter swap([&] {
        // The real folder is moved aside and a link to shared takes its name. The unchanged target
        // text now leads to shared/m1.
        fs::rename(temp.Path() / "site" / "sub", temp.Path() / "site" / "old");
        fs::create_directory_symlink(Real("shared"), temp.Path() / "site" / "sub");
    });
    results::DeleteTarget(program, target, swap, ftp, messages);
    EXPECT_EQ(swap.shown, std::vector<std::string>{target + " is " + Real("shared/m1") +
                                                   ", outside the site: not deleted"});
    EXPECT_EQ(TempFolder::Read(outsideFile), "shared bytes");
    // The original file survives under its new folder name: the refusal covers the file that was
    // asked about as well as the one now found at its path.
    EXPECT_EQ(TempFolder::Read(temp.Path() / "site" / "old" / "m1"), "site bytes");
}

TEST_F(SiteGround, ALinkInsideTheSiteIsRemovedItselfAndMovedAsItsBytes) {
    fs::create_symlink(outsideFile, temp.Path() / "site" / "a.gif");
    fs::create_symlink(outsideFile, temp.Path() / "site" / "b.gif");
    const platform::RealTarget real = results::RealTargetOf(program, Listed("site/a.gif"));
    EXPECT_TRUE(real.insideSite);
    // The expected path is put together from the resolved folder and the link's own name. Real
    // applied to site/a.gif would follow the link and give shared/m1, which is expected in linkTo
    // instead.
    EXPECT_EQ(real.path, Real("site") + "/a.gif");
    EXPECT_EQ(real.linkTo, Real("shared/m1"));

    ScriptedNotice yes(true);
    results::DeleteTarget(program, Listed("site/a.gif"), yes, ftp, messages);
    EXPECT_TRUE(yes.shown.empty());
    // is_symlink looks at the entry itself, so this shows the link is gone, while the shared file
    // it pointed to is still read at the end of the test.
    EXPECT_FALSE(fs::is_symlink(temp.Path() / "site" / "a.gif"));

    // Unlike a file reached through a linked folder, a link lying directly in the site may be
    // moved. The destination receives the bytes it leads to, the link disappears and the shared
    // file stays.
    ASSERT_TRUE(results::MoveLocalFile(program, Listed("site/b.gif"), Listed("b.gif"), messages));
    EXPECT_FALSE(fs::is_symlink(temp.Path() / "site" / "b.gif"));
    EXPECT_EQ(TempFolder::Read(temp.Path() / "b.gif"), "shared bytes");
    EXPECT_EQ(TempFolder::Read(outsideFile), "shared bytes");
}

}  // namespace
