#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

// An alert asking for one line of text: the message, an empty field of 200 by 24 points holding the
// keyboard focus, "OK" (Return) and "Cancel" (Escape). It stands above the application's other
// windows, the grid's included, and does not block: the answer comes through the completion, the
// field's text for "OK" and nothing for "Cancel" or a closed window. It deletes itself once answered.
class TextFieldAlert : public QDialog
{
    Q_OBJECT
public:
    using Completion = std::function<void(const std::optional<QString>& text)>;

    static TextFieldAlert* open(const QString& message, Completion completion);

    QLineEdit* textField() const { return m_textField; }

private:
    TextFieldAlert(const QString& message, Completion completion);

    QLineEdit* m_textField = nullptr;
    Completion m_completion;
};
