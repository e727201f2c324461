#include "AutoSelectingTextField.h"

AutoSelectingTextField::AutoSelectingTextField(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::selectionChanged, this, &AutoSelectingTextField::selectionDidChange);
    connect(this, &QLineEdit::cursorPositionChanged, this, &AutoSelectingTextField::selectionDidChange);
}

// Selecting at once would fight the line edit, which is still handling the key or click that moved
// the selection; the next pass of the event loop comes after it.
void AutoSelectingTextField::selectionDidChange()
{
    if (selectionStart() == 0 && selectionLength() == 1)
        return;
    QMetaObject::invokeMethod(this, &QLineEdit::selectAll, Qt::QueuedConnection);
}
