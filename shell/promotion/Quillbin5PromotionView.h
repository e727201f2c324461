#pragma once

#include <QWidget>

class PromotionCapsuleButton;
class Quillbin5PromotionHeading;
class Quillbin5PromotionIcon;

// The whole content of the promotion window, 620 pixels wide and as high as its content: the animated
// icon, the heading, what is new, the system it needs, and "Not Now" (Escape), "Don't show again" and
// "Upgrade Now" (Return). The checkbox writes "DontShowQuillbin5PromotionAgain" at every change; the
// buttons only ask, through the signals, and the window's controller acts. It is drawn in the light
// or dark appearance, and changes from one to the other as it stands.
class Quillbin5PromotionView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 620;

    explicit Quillbin5PromotionView(bool dark, QWidget* parent = nullptr);

    bool isDark() const { return m_dark; }
    void setDark(bool dark);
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
    QWidget* m_iconSlot;
    Quillbin5PromotionIcon* m_icon;
    Quillbin5PromotionHeading* m_heading;
    PromotionCapsuleButton* m_notNow = nullptr;
    PromotionCapsuleButton* m_upgradeNow = nullptr;
    // The texts drawn in the appearance's secondary colour.
    QList<QWidget*> m_secondaryTexts;
};
