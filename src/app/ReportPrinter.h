#pragma once

#include <QString>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace zentrel::app {

/// Sends report lines to a printer through Qt Print Support, one line per printed line: the
/// default printer, a PDF file it is pointed at (SetPdfFile, or ZENTREL_PRINT_TO_PDF), or where
/// no printer exists the one chosen in Qt's print dialog, which prints to a PDF file.
class ReportPrinter {
public:
    ReportPrinter();
    void SetPdfFile(const QString& file) { m_pdfFile = file; }
    const QString& PdfFile() const { return m_pdfFile; }
    /// Sets printer up for the next print: the PDF file when one is set, else the default
    /// printer; where there is none, the print dialog (object name dlgPrint) proposes the PDF
    /// file suggestedPdf. False when the dialog was cancelled.
    bool Choose(QPrinter& printer, QWidget* parent, const QString& suggestedPdf) const;
    /// Prints the lines on printer; false with a reason when printing failed.
    static bool Print(QPrinter& printer, const std::vector<std::string>& lines, QString& failure);

private:
    QString m_pdfFile;
};

}  // namespace zentrel::app
