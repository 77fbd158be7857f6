/*
 * Plays one of two sounds per occasion, switching after each play through a flag kept in the
 * shared program state.
 */
#include "Cues.h"

namespace zentrel::scan {

Cues::Cues(common::Program& program, platform::SoundPlayer& sound)
    : m_program(program), m_sound(sound) {}

void Cues::Start() { Play(m_program.state.StartCueFlag, "fastchug", "engine"); }

void Cues::Finish() { Play(m_program.state.FinishCueFlag, "moo", "dhombls"); }

void Cues::Error() { Play(m_program.state.ErrorCueFlag, "carcrsh", "klaxon"); }

void Cues::Play(bool& flag, const std::string& first, const std::string& second) {
    // With sounds off the alternation stays where it is.
    if (m_program.options.SOUND == 0) return;
    // From a false flag, Finish plays moo.WAV, then dhombls.WAV, then moo.WAV again.
    const std::string& name = flag ? second : first;
    m_sound.Play(m_program.assetFolder / (name + ".WAV"));
    flag = !flag;
}

}  // namespace zentrel::scan
