/*
 * Keeps the chosen position apart from the combo box's own current index. Typing resets it to -1,
 * choosing sets it, and appending restores both index and text from what was there before.
 */
#include "entry_box.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace dk {

EntryBox::EntryBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(10);

    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_position = -1;
        emit changed();
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_position = index;
        emit clicked();
    });
}

void EntryBox::appendEntry(const QString& entry)
{
    // Changing the index rewrites the edit field, so the text is saved first and put back last.
    const QString shown = text();
    {
        // QComboBox picks the first entry added to an empty list; the box keeps none.
        const QSignalBlocker blocker(this);
        addItem(entry);
        // With nothing chosen, the first entry moves the index to 0 and this returns it to -1.
        if (currentIndex() != m_position)
            setCurrentIndex(m_position);
    }
    lineEdit()->setText(shown);
}

QString EntryBox::text() const
{
    return lineEdit()->text();
}

void EntryBox::setText(const QString& text)
{
    // This raises no textEdited, so the position stays and changed() is not emitted.
    lineEdit()->setText(text);
}

} // namespace dk
