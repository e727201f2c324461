#include "GridMenuAppearance.h"

#include "grid/controller/GridAppearance.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>

namespace {

QPalette darkPalette()
{
    QPalette palette = QApplication::palette();
    const QColor base(43, 43, 46);
    const QColor text(228, 228, 232);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Button, base);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 136));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 136));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 136));
    palette.setColor(QPalette::Light, QColor(70, 70, 74));
    palette.setColor(QPalette::Mid, QColor(70, 70, 74));
    return palette;
}

} // namespace

namespace GridMenuAppearance {

void apply(QMenu* menu)
{
    menu->setPalette(GridAppearance::isDarkMode() ? darkPalette() : QApplication::palette());
}

} // namespace GridMenuAppearance
