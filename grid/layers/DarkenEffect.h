#pragma once

#include <QColor>
#include <QGraphicsEffect>

// Darkens what an item draws by multiplying its colours by a factor (1 - amount of the darkening),
// keeping its alpha: the hover highlight and the locked look of grid items.
class DarkenEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit DarkenEffect(QObject* parent = nullptr);

    qreal factor() const { return m_factor; }
    void setFactor(qreal factor);

    // The colour as the effect draws it.
    static QColor darkened(const QColor& color, qreal factor);

protected:
    void draw(QPainter* painter) override;

private:
    qreal m_factor = 1.0;
};
