/*
 * Picks where a report goes and paints it there as text. Choose readies the QPrinter, and Print
 * then draws on that same printer, so Choose must run and return true first. The one piece of
 * state is the PDF path, taken from the environment at construction, and a non-empty path wins
 * over a real printer and skips the dialog.
 */
#include "ReportPrinter.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "DisplayText.h"
#include "common/Version.h"

namespace zentrel::app {

namespace {

// Tabs line up the report's two-column sections; paper gets them as spaces to the next stop.
QString ExpandTabs(const QString& line) {
    constexpr int kTabStop = 8;
    QString out;
    for (const QChar c : line) {
        if (c == '\t') {
            // A tab at column 2 adds 6 spaces, and one at column 8 adds a full 8, so a tab never
            // vanishes.
            out += QString(kTabStop - out.size() % kTabStop, ' ');
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

ReportPrinter::ReportPrinter() : m_pdfFile(qEnvironmentVariable("ZENTREL_PRINT_TO_PDF")) {}

bool ReportPrinter::Choose(QPrinter& printer, QWidget* parent, const QString& suggestedPdf) const {
    printer.setDocName(common::kAppTitle);
    if (!m_pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdfFile);
        return true;
    }
    // The printer object is left as the caller built it, apart from the document name.
    if (!QPrinterInfo::defaultPrinter().isNull()) return true;
    // No printer to print on: the dialog offers printing into a PDF file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(suggestedPdf);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName("dlgPrint");
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

bool ReportPrinter::Print(QPrinter& printer, const std::vector<std::string>& lines,
                          QString& failure) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        failure = "The printer could not be started.";
        return false;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    painter.setFont(font);
    const int lineHeight = painter.fontMetrics().lineSpacing();
    const QRect page = painter.viewport();
    // drawText takes the baseline, so starting at 0 would put the first line above the page.
    int y = lineHeight;
    for (const std::string& line : lines) {
        // Testing before drawing, not after, avoids a blank last page when the lines exactly fill
        // one.
        if (y > page.height()) {
            printer.newPage();
            y = lineHeight;
        }
        painter.drawText(0, y, ExpandTabs(ToQt(line)));
        y += lineHeight;
    }
    if (!painter.end()) {
        failure = "The report could not be printed.";
        return false;
    }
    return true;
}

}  // namespace zentrel::app
