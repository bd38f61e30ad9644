#include "controls/entry_box.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace dk {

EntryBox::EntryBox(QWidget* parent) : QComboBox(parent)
{
    makeEditField();
}

EntryBox::EntryBox(const QFont& font, QWidget* parent) : QComboBox(parent)
{
    // Before the edit field exists, which takes the box's font: given later, the field
    // would load the inherited font only to lay its text out again in this one.
    setFont(font);
    makeEditField();
    // QComboBox's own part of the font change, held back until there is an edit field.
    QEvent fontChange(QEvent::FontChange);
    QComboBox::changeEvent(&fontChange);
}

void EntryBox::changeEvent(QEvent* event)
{
    // QComboBox makes its drop-down list on a font change, and one made before the edit
    // field is the kind for a box without one: no scroll bar, so a long list cannot scroll.
    if (event->type() == QEvent::FontChange && lineEdit() == nullptr) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void EntryBox::makeEditField()
{
    // QComboBox picks the entry whose text matches the edit field when editing finishes
    // and reports that as a choice. Typing is no choice here, so that report is ignored:
    // these two connections bracket QComboBox's own, which setLineEdit() makes between them.
    auto* edit = new QLineEdit(this);
    connect(edit, &QLineEdit::editingFinished, this, [this] { m_finishingEdit = true; });
    setLineEdit(edit);
    connect(edit, &QLineEdit::editingFinished, this, [this] { m_finishingEdit = false; });
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(10);

    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_position = -1;
        emit changed();
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_finishingEdit)
            return;
        m_position = index;
        // QComboBox leaves the cursor after the chosen text, scrolled to its end; the
        // entry reads from its start, where a filter entry's pattern stands.
        lineEdit()->setCursorPosition(0);
        emit clicked();
    });
}

void EntryBox::appendEntry(const QString& entry)
{
    const QString shown = text();
    {
        // QComboBox picks the first entry added to an empty list; the box keeps none.
        const QSignalBlocker blocker(this);
        addItem(entry);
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
    lineEdit()->setText(text);
}

} // namespace dk
