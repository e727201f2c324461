#pragma once

#include <QWidget>

#include <functional>

// A band at the top or bottom edge of the add-action menu's list with a chevron pointing where more
// rows lie; resting the pointer on it scrolls that way.
class MenuChevronBand : public QWidget
{
    Q_OBJECT

public:
    MenuChevronBand(bool up, bool dark, std::function<void(bool hovering)> hovered, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_up;
    bool m_dark;
    std::function<void(bool)> m_hovered;
};
