/*
 * Checks the choice of wave file for the start, error and finish cues. Each occasion alternates
 * between two files of its own, independently of the others, and silent calls in between do not
 * disturb the order heard. The calls go through Cues to a sound double that notes what it was
 * asked to play.
 */
#include <gtest/gtest.h>

#include "ScanDoubles.h"
#include "common/Program.h"
#include "scan/Cues.h"

namespace zentrel::scan::testing {
namespace {

using Strings = std::vector<std::string>;

TEST(CuesTest, EachOccasionAlternatesItsTwoFiles) {
    common::Program program;
    program.assetFolder = "/usr/share/zentrel";
    program.options.SOUND = 1;
    RecordingSound sound;
    Cues cues(program, sound);
    cues.Start();
    cues.Error();
    cues.Error();
    cues.Start();
    cues.Finish();
    cues.Finish();
    cues.Start();
    EXPECT_EQ(sound.played, (Strings{"fastchug.WAV", "carcrsh.WAV", "klaxon.WAV", "engine.WAV",
                                     "moo.WAV", "dhombls.WAV", "fastchug.WAV"}));
}

TEST(CuesTest, SilenceKeepsTheAlternationWhereItStopped) {
    common::Program program;
    program.options.SOUND = 1;
    RecordingSound sound;
    Cues cues(program, sound);
    cues.Start();
    // Cues reads the option at each call, so it can change while the object lives. The two silent
    // starts play nothing, and the next audible one takes the second file.
    program.options.SOUND = 0;
    cues.Start();
    cues.Start();
    program.options.SOUND = 1;
    cues.Start();
    EXPECT_EQ(sound.played, (Strings{"fastchug.WAV", "engine.WAV"}));
}

TEST(CuesTest, WaveFilesComeFromTheAssetFolder) {
    // Keeps the whole path, since the recording double used above lists bare file names and could
    // not show the folder.
    struct PathSound : platform::SoundPlayer {
        void Play(const std::filesystem::path& file) override { last = file; }
        std::filesystem::path last;
    } sound;
    common::Program program;
    program.assetFolder = "/opt/assets";
    program.options.SOUND = 1;
    Cues(program, sound).Finish();
    EXPECT_EQ(sound.last, std::filesystem::path("/opt/assets/moo.WAV"));
}

}  // namespace
}  // namespace zentrel::scan::testing
