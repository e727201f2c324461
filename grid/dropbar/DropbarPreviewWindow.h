#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

// A small window showing the files of a Drop Bar stack one at a time: a picture as itself, a text
// file as its text, anything else as its type's icon, each with its name and place in the list. Left
// and Right step through them; Space and Escape close the window. It reads only the file on show.
class DropbarPreviewWindow : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Quillbin Preview");
    static constexpr QSize kSize {560, 440};
    // How much of a text file is read and shown.
    static constexpr qint64 kTextLimit = 64 * 1024;
    // A file that is no picture shows its type's icon at this size.
    static constexpr QSize kIconSize {128, 128};

    explicit DropbarPreviewWindow(QWidget* parent = nullptr);

    void setItems(const QList<QUrl>& urls);
    const QList<QUrl>& items() const { return m_urls; }
    qsizetype currentIndex() const { return m_index; }
    void step(int by);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadCurrent();
    QRect contentRect() const;

    QList<QUrl> m_urls;
    qsizetype m_index = 0;
    QImage m_picture;
    QString m_text;
    bool m_showsText = false;
    bool m_closedSignalled = false;
};
