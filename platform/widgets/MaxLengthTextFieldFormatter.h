#pragma once

#include <QValidator>

// Limits a line edit to `maxLength` characters shown in upper case, and refuses a lone blank: the
// one-character key fields of the grid's actions.
class MaxLengthTextFieldFormatter : public QValidator
{
    Q_OBJECT

public:
    explicit MaxLengthTextFieldFormatter(QObject* parent = nullptr);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }

    // Refuses text that is too long or a lone blank; accepts other text in its upper-case form,
    // handing that form back in `input`.
    State validate(QString& input, int& position) const override;

private:
    int m_maxLength = 1;
};
