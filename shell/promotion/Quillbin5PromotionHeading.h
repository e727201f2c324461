#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// The promotion's title: "Quillbin" in a heavy display face beside a gradient badge holding "5", and
// under them a pill reading "Now Available". It keeps its own size and reads as one heading to
// assistive technologies.
class Quillbin5PromotionHeading : public QWidget
{
    Q_OBJECT
public:
    Quillbin5PromotionHeading(const QColor& periwinkle, bool dark, QWidget* parent = nullptr);

    // The title's face at 34 pixels, made once per process: Hanken Grotesk ExtraBold when its file is
    // among the resources (PromotionFonts), else the desktop's own sans-serif in its heaviest weight.
    static QFont makeHeadingFont();

    QSize sizeHint() const override;
    void setDark(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout;
    Layout layout() const;

    QColor m_periwinkle;
    bool m_dark;
    QFont m_titleFont;
    QFont m_pillFont;
};
