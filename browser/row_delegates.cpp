#include "browser/row_delegates.h"

namespace dk {

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(0, QStyledItemDelegate::sizeHint(option, index).height());
}

void IndentedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem indented = option;
    // setLeft() keeps the right edge, so step 3 starts 24 pixels in; no role data gives 0.
    indented.rect.setLeft(option.rect.left() + kStep * index.data(kIndentRole).toInt());
    QStyledItemDelegate::paint(painter, indented, index);
}

} // namespace dk
