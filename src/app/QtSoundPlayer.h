#pragma once

#include <QObject>
#include <QSoundEffect>

#include "platform/SoundPlayer.h"

namespace zentrel::app {

/// Plays the cue wave files through Qt Multimedia without waiting. Callable from any thread:
/// playback is handed to the thread the player lives on. Silent where there is no audio
/// output or the file is missing.
class QtSoundPlayer : public QObject, public platform::SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject* parent = nullptr);
    void Play(const std::filesystem::path& waveFile) override;
    /// The file asked for last (tests; empty before the first Play).
    QString LastRequested() const;

private:
    void PlayNow(const QString& file);
    QSoundEffect* m_effect = nullptr;
    QString m_lastRequested;
};

}  // namespace zentrel::app
