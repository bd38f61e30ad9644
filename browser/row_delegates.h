#pragma once

#include <QStyledItemDelegate>

namespace dk {

// Rows as wide as the list: a long name is cut short with an ellipsis instead of
// widening every row (with uniform row sizes the first row's width would stand for all).
class RowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Rows drawn the number of steps of kIndentRole further in, as the directory list shows
// the depth of each directory.
class IndentedRowDelegate : public RowDelegate
{
    Q_OBJECT

public:
    static constexpr int kIndentRole = Qt::UserRole + 1;
    static constexpr int kStep = 8; // pixels per step

    using RowDelegate::RowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace dk
