#pragma once

#include <string>

#include "common/Program.h"
#include "platform/SoundPlayer.h"

namespace zentrel::scan {

/// The start, finish and error cues: two wave files per occasion, played in turn while SOUND
/// is on.
class Cues {
public:
    Cues(common::Program& program, platform::SoundPlayer& sound);
    /// fastchug / engine.
    void Start();
    /// moo / dhombls.
    void Finish();
    /// carcrsh / klaxon.
    void Error();

private:
    void Play(bool& flag, const std::string& first, const std::string& second);

    common::Program& m_program;
    platform::SoundPlayer& m_sound;
};

}  // namespace zentrel::scan
