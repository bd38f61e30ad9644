#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace dk::test {

// Clicks the row of an item view whose text is `text`, as a user would; false when no
// row shows it.
inline bool clickRow(QAbstractItemView* view, const QString& text)
{
    if (view->model() == nullptr)
        return false;
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1,
                             Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return false;
    view->scrollTo(found.front());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(found.front()).center());
    return view->currentIndex() == found.front();
}

// Chooses an entry of a combo box from its drop-down list, by mouse.
inline bool chooseEntry(QComboBox* combo, int row)
{
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    // Near the left end of the row: a row wider than the list reaches past its centre.
    const QRect rect = list->visualRect(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 4, rect.center().y()));
    return !list->window()->isVisible();
}

} // namespace dk::test
