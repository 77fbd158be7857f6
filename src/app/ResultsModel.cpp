/*
 * Serves result rows to a Qt view and overlays marks for files that have been deleted or moved.
 * Rows and marks are kept apart: SetRows swaps the table, MarkGone adds to a map keyed by path,
 * and data joins the two by looking up the cell's text at display time. Marks therefore survive
 * new rows until Clear, and apply to whichever cell holds exactly that path.
 */
#include "ResultsModel.h"

#include <QFont>
#include <QPalette>

#include "DisplayText.h"

namespace zentrel::app {

ResultsModel::ResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Headers decide how many of a Row's two cells are used, so there may be at most two of them.
void ResultsModel::SetRows(std::vector<std::string> headers, std::vector<Row> rows) {
    beginResetModel();
    m_headers = std::move(headers);
    m_rows = std::move(rows);
    endResetModel();
}

void ResultsModel::Clear() {
    m_gone.clear();
    SetRows({}, {});
}

// Marking the same path again overwrites its earlier target. The whole grid is announced as
// changed because the path may stand in several cells, and the row check avoids building indexes
// for an empty table.
void ResultsModel::MarkGone(const std::string& path, const std::string& movedTo) {
    m_gone[path] = movedTo;
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

ResultsModel::GoneRows ResultsModel::CountGone() const {
    GoneRows gone;
    if (m_gone.empty()) return gone;
    for (const Row& row : m_rows) {
        bool deleted = false;
        bool moved = false;
        for (std::size_t column = 0; column < m_headers.size(); ++column) {
            const auto found = m_gone.find(row[column]);
            if (found == m_gone.end()) continue;
            (found->second.empty() ? deleted : moved) = true;
        }
        // A row counts once: one deleted and one moved cell give deleted 1, moved 0.
        if (deleted) {
            ++gone.deleted;
        } else if (moved) {
            ++gone.moved;
        }
    }
    return gone;
}

std::vector<std::string> ResultsModel::RowTexts(int row) const {
    // An out-of-range row, such as -1 for no selection, yields an empty list, which ActionTexts
    // passes on.
    if (row < 0 || row >= rowCount()) return {};
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    return {r.begin(), r.begin() + static_cast<std::ptrdiff_t>(m_headers.size())};
}

std::vector<std::string> ResultsModel::ActionTexts(int row) const {
    std::vector<std::string> texts = RowTexts(row);
    for (std::string& text : texts) {
        if (m_gone.contains(text)) text.clear();
    }
    return texts;
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    // Without headers there are no columns, so the rows are reported as none too.
    return parent.isValid() || m_headers.empty() ? 0 : static_cast<int>(m_rows.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const std::string& text =
        m_rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    const auto gone = m_gone.find(text);
    switch (role) {
        case Qt::DisplayRole:
            return ToQt(text);
        case Qt::ToolTipRole:
            if (gone == m_gone.end()) return ToQt(text);
            return ToQt(text) + (gone->second.empty() ? QString("\nDeleted")
                                                      : "\nMoved to " + ToQt(gone->second));
        case Qt::FontRole: {
            if (gone == m_gone.end()) return {};
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        case Qt::ForegroundRole:
            if (gone == m_gone.end()) return {};
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        default:
            return {};
    }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    return ToQt(m_headers[static_cast<std::size_t>(section)]);
}

}  // namespace zentrel::app
