#pragma once

#include <QLineEdit>

// A line edit that keeps its whole content selected, so that typing one character always replaces
// the one there: the key fields of the grid's actions.
class AutoSelectingTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit AutoSelectingTextField(QWidget* parent = nullptr);

private:
    void selectionDidChange();
};
