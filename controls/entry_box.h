#pragma once

#include <QComboBox>

namespace dk {

// An editable combo box as classic desktop programs had it: appending entries picks
// none and leaves the text alone, nothing completes what the user types, an edit is no
// choice and a choice is no edit.
class EntryBox : public QComboBox
{
    Q_OBJECT

public:
    explicit EntryBox(QWidget* parent = nullptr);
    // With its own font from the start: the edit field lays out its text as it is made.
    EntryBox(const QFont& font, QWidget* parent);

    void appendEntry(const QString& entry);

    QString text() const;
    void setText(const QString& text);

    // The chosen entry, from 0; -1 when none was chosen or the text was typed since.
    int position() const { return m_position; }

signals:
    void changed(); // the user edited the text, once per keystroke
    void clicked(); // the user chose an entry

protected:
    void changeEvent(QEvent* event) override;

private:
    void makeEditField();

    int m_position = -1;
    bool m_finishingEdit = false;
};

} // namespace dk
