#pragma once

#include <QString>
#include <string>
#include <vector>

namespace zentrel::app {

/// Sends report lines to the default printer through Qt Print Support, one line per printed
/// line. Pointed at a PDF file (SetPdfFile, or ZENTREL_PRINT_TO_PDF) it prints into that file.
class ReportPrinter {
public:
    ReportPrinter();
    void SetPdfFile(const QString& file) { m_pdfFile = file; }
    const QString& PdfFile() const { return m_pdfFile; }
    /// Prints the lines; false with a reason when there is no printer or printing failed.
    bool Print(const std::vector<std::string>& lines, QString& failure) const;

private:
    QString m_pdfFile;
};

}  // namespace zentrel::app
