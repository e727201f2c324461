#pragma once

#include <QColor>
#include <QPushButton>

#include <optional>

// A button on a rounded, coloured plate that darkens under the pointer and more while pressed, with
// an optionally underlined title in a colour of its own. Without a plate colour or title colour it
// draws as a plain button. It clicks when a press that began on it ends on it; the pressed plate
// stays until the pointer leaves.
class RoundButton : public QPushButton
{
    Q_OBJECT

public:
    explicit RoundButton(const QString& text = {}, QWidget* parent = nullptr);

    std::optional<QColor> bgColor() const { return m_bgColor; }
    void setBgColor(const std::optional<QColor>& color);
    std::optional<QColor> bgColorMouseOver() const { return m_bgColorMouseOver; }
    std::optional<QColor> bgColorHighlighted() const { return m_bgColorHighlighted; }
    // The plate as it is drawn now.
    std::optional<QColor> currentBackground() const { return m_currentBackground; }

    std::optional<QColor> textColor() const { return m_textColor; }
    void setTextColor(const std::optional<QColor>& color);
    bool underline() const { return m_underline; }
    void setUnderline(bool underline);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    bool pointingHandCursor() const { return m_pointingHandCursor; }
    void setPointingHandCursor(bool pointingHand) { m_pointingHandCursor = pointingHand; }
    bool isMouseDown() const { return m_mouseDown; }

    // The colour blended with black by that fraction.
    static QColor blendedWithBlack(const QColor& color, qreal fraction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setCurrentBackground(const std::optional<QColor>& color);

    std::optional<QColor> m_bgColor;
    std::optional<QColor> m_bgColorMouseOver;
    std::optional<QColor> m_bgColorHighlighted;
    std::optional<QColor> m_currentBackground;
    std::optional<QColor> m_textColor;
    bool m_underline = false;
    qreal m_cornerRadius = 3.0;
    bool m_pointingHandCursor = false;
    bool m_mouseDown = false;
};
