#pragma once
// The preview grid's model: cells straight from the parsed file, nothing stored per cell.

#include <QAbstractTableModel>

#include <memory>

namespace tl {

class CsvDocument;

/// Row i is line i + 1 of the file, column j its field j + 1; row 0 and column 0 (the header line
/// and the labels) are shaded like fixed cells.
class CsvTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setDocument(std::shared_ptr<const CsvDocument> doc);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const CsvDocument> doc_;
};

} // namespace tl
