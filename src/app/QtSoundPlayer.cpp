/*
 * Plays one wave file at a time. Play() only queues the request, and PlayNow() does the work on
 * the thread this object lives on, which needs a running event loop.
 */
#include "QtSoundPlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QUrl>

namespace zentrel::app {

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {}

void QtSoundPlayer::Play(const std::filesystem::path& waveFile) {
    const QString file = QString::fromStdString(waveFile.string());
    QMetaObject::invokeMethod(
        this, [this, file] { PlayNow(file); }, Qt::QueuedConnection);
}

QString QtSoundPlayer::LastRequested() const { return m_lastRequested; }

void QtSoundPlayer::PlayNow(const QString& file) {
    // Noted before the checks below, so the request is visible even where no sound can be played.
    m_lastRequested = file;
    if (QMediaDevices::defaultAudioOutput().isNull() || !QFileInfo::exists(file)) return;
    // Created at the first playable request and reused; as a child it is deleted with the player.
    if (!m_effect) m_effect = new QSoundEffect(this);
    // A new sound replaces one that is still playing.
    m_effect->stop();
    m_effect->setSource(QUrl::fromLocalFile(file));
    m_effect->play();
}

}  // namespace zentrel::app
