#pragma once

#include <QLabel>
#include <QUrl>

#include <functional>
#include <memory>

class QTextDocument;

// A label whose links show the pointing-hand cursor and open when clicked: a press and a release on
// the same link open it, through the open-URL handler when one is set and accepts it, else the
// desktop's handler for the URL. The field lays out and paints its text itself, so what is found
// under the pointer is exactly what is drawn there; its text is not selectable.
class ClickableURLTextField : public QLabel
{
    Q_OBJECT

public:
    // Returns true when it has opened the URL itself.
    using OpenURLHandler = std::function<bool(const QUrl& url)>;

    explicit ClickableURLTextField(QWidget* parent = nullptr);
    ~ClickableURLTextField() override;

    void setOpenURLHandler(OpenURLHandler handler) { m_openURLHandler = std::move(handler); }

    // Shows one link with the text to the address; an address that is no URL shows as plain text.
    void addLink(const QString& address, const QString& text);

    // The link whose glyphs lie under the point (in the field's coordinates), or an empty URL.
    QUrl urlAtMouse(const QPointF& position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Layout
    {
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QFont font;
        int width = 0;
        bool wordWrap = false;
        Qt::Alignment alignment;
        bool operator==(const Layout&) const = default;
    };

    QRect textRect() const;
    QTextDocument& document();
    QPointF documentOrigin();

    std::unique_ptr<QTextDocument> m_document;
    Layout m_layout;
    QUrl m_clickedURL;
    OpenURLHandler m_openURLHandler;
};
