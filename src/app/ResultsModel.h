#pragma once

#include <QAbstractTableModel>
#include <array>
#include <string>
#include <vector>

namespace zentrel::app {

/// The rows of ListView1 as the results logic computed them: one or two columns of bytes.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = std::array<std::string, 2>;
    explicit ResultsModel(QObject* parent = nullptr);

    /// Replaces headers and rows at once.
    void SetRows(std::vector<std::string> headers, std::vector<Row> rows);
    /// No rows and no column headers.
    void Clear();
    /// The texts of a row, one per column.
    std::vector<std::string> RowTexts(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::string> m_headers;
    std::vector<Row> m_rows;
};

}  // namespace zentrel::app
