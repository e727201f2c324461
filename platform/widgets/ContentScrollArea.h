#pragma once

#include <QScrollArea>

// A frameless scroll area for the part of a window that may not fit on a small screen: it asks for
// its content's whole size and a vertical scroll bar's width, so the window opens at its natural size where there is
// room, and it scrolls the content once the window has been shrunk to the screen.
class ContentScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ContentScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
