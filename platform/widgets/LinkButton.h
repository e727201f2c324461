#pragma once

#include <QPushButton>

// A button drawn as an underlined link in the link colour, with the pointing-hand cursor over it.
class LinkButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kFontPixelSize = 13;

    explicit LinkButton(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
