/*
 * Serves the result rows to Qt's views as a read-only table. The rows are held as bytes and
 * converted with ToQt only when a view asks for them. The number of headers sets the number of
 * columns, although a Row always has two strings, so there must be no more than two headers.
 */
#include "ResultsModel.h"

#include "DisplayText.h"

namespace zentrel::app {

ResultsModel::ResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ResultsModel::SetRows(std::vector<std::string> headers, std::vector<Row> rows) {
    // Views drop their indexes and selection on a reset, so they never see new headers with old
    // rows.
    beginResetModel();
    m_headers = std::move(headers);
    m_rows = std::move(rows);
    endResetModel();
}

void ResultsModel::Clear() { SetRows({}, {}); }

std::vector<std::string> ResultsModel::RowTexts(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    // With one header only the first of the row's two strings is returned.
    return {r.begin(), r.begin() + static_cast<std::ptrdiff_t>(m_headers.size())};
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gives 0. Without headers the rows are hidden
    // too.
    return parent.isValid() || m_headers.empty() ? 0 : static_cast<int>(m_rows.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    // checkIndex also rejects indexes of another model or out of range, which protects the array
    // access below. The tooltip repeats the full text for cells too narrow to show it.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    return ToQt(
        m_rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())]);
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    return ToQt(m_headers[static_cast<std::size_t>(section)]);
}

}  // namespace zentrel::app
