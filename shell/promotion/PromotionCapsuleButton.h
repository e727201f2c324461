#pragma once

#include "platform/widgets/RoundButton.h"

// The promotion's buttons: a capsule 180 pixels wide, filled in the appearance's strongest colour for
// the main button, or outlined for the other.
class PromotionCapsuleButton : public RoundButton
{
    Q_OBJECT
public:
    PromotionCapsuleButton(const QString& text, bool filled, bool dark, QWidget* parent = nullptr);

    bool isFilled() const { return m_filled; }
    void setDark(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_filled;
    QColor m_primary;
};
