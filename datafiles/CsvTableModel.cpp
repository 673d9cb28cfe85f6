/*
 * Serves a grid view from a shared parsed document. Sizes and texts are asked of the document on
 * each call, so swapping it inside a model reset is all an update takes, and without a document
 * the table is empty.
 */
#include "CsvTableModel.h"

#include "CsvDocument.h"

#include <QColor>

#include <limits>

namespace tl {

void CsvTableModel::setDocument(std::shared_ptr<const CsvDocument> doc) {
    beginResetModel();
    doc_ = std::move(doc);
    endResetModel();
}

int CsvTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    if (parent.isValid() || !doc_)
        return 0;
    return static_cast<int>(doc_->keptRows());
}

int CsvTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !doc_)
        return 0;
    // Qt counts columns in int, so a larger count is capped before the cast.
    return static_cast<int>(std::min<std::size_t>(doc_->columns(), std::numeric_limits<int>::max()));
}

QVariant CsvTableModel::data(const QModelIndex& index, int role) const {
    if (!doc_ || !index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const std::string_view cell =
            doc_->field(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
        return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
    }
    if (role == Qt::BackgroundRole && (index.row() == 0 || index.column() == 0))
        return QColor(0xE4, 0xE8, 0xEE);
    return {};
}

} // namespace tl
