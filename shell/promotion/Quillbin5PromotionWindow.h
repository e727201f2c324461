#pragma once

#include <QWidget>

// The promotion's window: titled, with a close button only, sized to its content and reused for every
// showing. It reports every close, however it came about, so that its controller can answer launch.
class Quillbin5PromotionWindow : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kObjectName = QStringLiteral("Quillbin5PromotionWindow");

    Quillbin5PromotionWindow();

    // Puts the content in, taking it over, or removes and ends the one there with null.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_content = nullptr;
};
