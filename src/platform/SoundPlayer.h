#pragma once

#include <filesystem>

namespace zentrel::platform {

/// Plays a wave file without waiting; a new sound replaces one still playing.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const std::filesystem::path& waveFile) = 0;
};

/// Plays nothing: the command line and tests.
class SilentSoundPlayer : public SoundPlayer {
public:
    void Play(const std::filesystem::path&) override {}
};

}  // namespace zentrel::platform
