#pragma once

#include <QAbstractTableModel>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentrel::app {

/// The rows of ListView1 as the results logic computed them: one or two columns of bytes.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = std::array<std::string, 2>;
    explicit ResultsModel(QObject* parent = nullptr);

    /// Replaces headers and rows at once; the marks of files gone stay.
    void SetRows(std::vector<std::string> headers, std::vector<Row> rows);
    /// No rows, no column headers and no marks: the lists of a new run are coming.
    void Clear();
    /// Marks every cell that shows path: deleted (movedTo empty) or moved there. The rows stay,
    /// as the run's lists and their totals do.
    void MarkGone(const std::string& path, const std::string& movedTo);
    /// The rows that show a deleted or a moved file (a row with both counts as deleted).
    struct GoneRows {
        int deleted = 0;
        int moved = 0;
    };
    GoneRows CountGone() const;
    /// The texts of a row, one per column.
    std::vector<std::string> RowTexts(int row) const;
    /// The same, with the files gone left blank: nothing is there to act on.
    std::vector<std::string> ActionTexts(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::string> m_headers;
    std::vector<Row> m_rows;
    /// Files deleted or moved since the run, with where a moved one went ("" when deleted).
    std::unordered_map<std::string, std::string> m_gone;
};

}  // namespace zentrel::app
