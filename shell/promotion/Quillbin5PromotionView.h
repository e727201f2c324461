#pragma once

#include <QWidget>

class QCheckBox;
class Quillbin5PromotionIcon;
class PromotionCapsuleButton;

// The whole content of the promotion window, 620 pixels wide and as high as its content: the animated
// icon, the heading, what is new, the system it needs, and "Not Now" (Escape), "Don't show again" and
// "Upgrade Now" (Return). The checkbox writes "DontShowQuillbin5PromotionAgain" at every change; the
// buttons only ask, through the signals, and the window's controller acts.
class Quillbin5PromotionView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 620;

    explicit Quillbin5PromotionView(bool dark, QWidget* parent = nullptr);

    bool isDark() const { return m_dark; }
    Quillbin5PromotionIcon* icon() const { return m_icon; }

signals:
    // "Upgrade Now".
    void discover();
    // "Not Now".
    void dismiss();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeFeatures();
    QWidget* makeButtonRow();

    bool m_dark;
    QColor m_secondary;
    QWidget* m_iconSlot;
    Quillbin5PromotionIcon* m_icon;
};
