#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>

#include "platform/RunView.h"

namespace zentrel::app {

/// The progress window of long loops: a titled window with a fixed text and a bar from 0 to
/// 100 percent. Shown without waiting; offers no way to cancel.
class frmThinking : public QDialog, public platform::ProgressView {
    Q_OBJECT
public:
    explicit frmThinking(QWidget* parent = nullptr);
    /// Opens the window titled caption + "...PleaseWait"; when open, only retitles it.
    void InitializeThinking(const std::string& caption) override;
    /// Sets the bar to value / maximum of the whole.
    void UpdateThinking(int value, int maximum) override;
    void RemoveThinking() override;
    /// The bar's position in percent, unrounded.
    double Percent() const { return m_percent; }

private:
    void SetPercent(double percent);
    QLabel* m_label;
    QProgressBar* m_bar;
    double m_percent = 0;
};

}  // namespace zentrel::app
