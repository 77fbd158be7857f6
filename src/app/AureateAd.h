#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace zentrel::app {

/// The banner strip at the top of the main window. It shows short tips about the program in
/// turn once started; it never reaches the network.
class AureateAd : public QWidget {
    Q_OBJECT
    /// True when the banner is already set up: the main window then leaves it alone.
    Q_PROPERTY(bool status READ Status WRITE SetStatus)
    Q_PROPERTY(int mode READ Mode WRITE SetMode)
    Q_PROPERTY(int softwareId READ SoftwareId WRITE SetSoftwareId)
    Q_PROPERTY(int versionMajor READ VersionMajor WRITE SetVersionMajor)
    Q_PROPERTY(int versionMinor READ VersionMinor WRITE SetVersionMinor)
    Q_PROPERTY(int versionRevision READ VersionRevision WRITE SetVersionRevision)
public:
    explicit AureateAd(QWidget* parent = nullptr);

    bool Status() const { return m_status; }
    void SetStatus(bool status) { m_status = status; }
    int Mode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int SoftwareId() const { return m_softwareId; }
    void SetSoftwareId(int id) { m_softwareId = id; }
    int VersionMajor() const { return m_major; }
    void SetVersionMajor(int major) { m_major = major; }
    int VersionMinor() const { return m_minor; }
    void SetVersionMinor(int minor) { m_minor = minor; }
    int VersionRevision() const { return m_revision; }
    void SetVersionRevision(int revision) { m_revision = revision; }

    /// Starts showing the tips, one after the other.
    void Start();
    bool Started() const { return m_started; }
    /// The tip shown now (empty before Start).
    QString CurrentTip() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void NextTip();
    bool m_status = false;
    int m_mode = 0;
    int m_softwareId = 0;
    int m_major = 0;
    int m_minor = 0;
    int m_revision = 0;
    bool m_started = false;
    int m_tip = -1;
    QStringList m_tips;
    QTimer m_timer;
};

}  // namespace zentrel::app
