/*
 * Shows a label's text through a QTextDocument of its own, so that painting and finding the link
 * under the pointer use one and the same layout. document() builds that layout on demand and keeps
 * it until the label's properties change, and documentOrigin() places it within the label. A click
 * is a left press and a left release on the same address; the URL then goes to the handler, if
 * there is one, and to the desktop when the handler is absent or returns false.
 */
#include "ClickableURLTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>

ClickableURLTextField::ClickableURLTextField(QWidget* parent)
    : QLabel(parent)
{
    setTextInteractionFlags(Qt::NoTextInteraction);
    setMouseTracking(true);
}

ClickableURLTextField::~ClickableURLTextField() = default;

void ClickableURLTextField::addLink(const QString& address, const QString& text)
{
    const QUrl url(address);
    setTextFormat(Qt::RichText);
    // Without a usable address the text is shown with no link. It is still escaped, as the format
    // is rich text by now and a "<" would be read as markup.
    if (!url.isValid() || url.isEmpty()) {
        setText(text.toHtmlEscaped());
        return;
    }
    // Both values go into one arg() call, which does not search inserted text for markers. With
    // two chained calls, a "%2F" in the encoded address would be taken for the marker %2.
    setText(QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
}

QRect ClickableURLTextField::textRect() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

// QLabel::setText is not virtual, so each use checks the layout against the current text, font and width.
QTextDocument& ClickableURLTextField::document()
{
    const Layout wanted {text(), textFormat(), font(), textRect().width(), wordWrap(), alignment()};
    // The returned reference lasts only until a later call finds a changed property and replaces
    // the document, so callers should fetch it anew and not store it.
    if (m_document && m_layout == wanted)
        return *m_document;

    m_layout = wanted;
    m_document = std::make_unique<QTextDocument>();
    m_document->setDefaultFont(wanted.font);
    QTextOption option = m_document->defaultTextOption();
    option.setAlignment(wanted.alignment);
    option.setWrapMode(wanted.wordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    m_document->setDefaultTextOption(option);
    const bool rich
        = wanted.format == Qt::RichText || (wanted.format == Qt::AutoText && Qt::mightBeRichText(wanted.text));
    if (rich)
        m_document->setHtml(wanted.text);
    else
        m_document->setPlainText(wanted.text);
    // A text document has a margin by default; with it at zero, the text begins exactly at
    // documentOrigin() and has the full width to wrap in.
    QTextFrameFormat frame = m_document->rootFrame()->frameFormat();
    frame.setMargin(0);
    m_document->rootFrame()->setFrameFormat(frame);
    m_document->setTextWidth(wanted.width);
    return *m_document;
}

QPointF ClickableURLTextField::documentOrigin()
{
    const QRect rect = textRect();
    const qreal height = document().size().height();
    qreal y = rect.top();
    // Only the vertical place is worked out here, as the document aligns its lines horizontally
    // itself. Text 16 high in a rectangle 40 high moves down 12 when centred and 24 at the bottom;
    // text taller than the rectangle stays at the top, so its beginning remains visible.
    if (alignment() & Qt::AlignVCenter)
        y += std::max((rect.height() - height) / 2, 0.0);
    else if (alignment() & Qt::AlignBottom)
        y += std::max(rect.height() - height, 0.0);
    return {qreal(rect.left()), y};
}

QUrl ClickableURLTextField::urlAtMouse(const QPointF& position)
{
    if (text().isEmpty() || !textRect().contains(position.toPoint()))
        return {};
    // anchorAt() expects document coordinates, so the origin is subtracted: a pointer at (30, 20)
    // with the origin at (10, 12) asks about (20, 8).
    const QString href = document().documentLayout()->anchorAt(position - documentOrigin());
    return href.isEmpty() ? QUrl() : QUrl(href);
}

void ClickableURLTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QPointF origin = documentOrigin();
    painter.translate(origin);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document layout draws plain text in the Text colour, whereas a label's colour is that of
    // its foreground role.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    // The painter has been moved to the origin, so the clip is moved back by the same amount to
    // stay over the label's text area.
    context.clip = QRectF(textRect()).translated(-origin);
    painter.setClipRect(context.clip);
    document().documentLayout()->draw(&painter, context);
}

void ClickableURLTextField::mouseMoveEvent(QMouseEvent* event)
{
    if (urlAtMouse(event->position()).isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    QLabel::mouseMoveEvent(event);
}

void ClickableURLTextField::mousePressEvent(QMouseEvent* event)
{
    // Anything but a left press on a link stores an empty URL, which also discards what an earlier
    // press left behind.
    m_clickedURL = event->button() == Qt::LeftButton ? urlAtMouse(event->position()) : QUrl();
    if (m_clickedURL.isEmpty())
        QLabel::mousePressEvent(event);
    else
        event->accept();
}

void ClickableURLTextField::mouseReleaseEvent(QMouseEvent* event)
{
    const QUrl url = event->button() == Qt::LeftButton ? urlAtMouse(event->position()) : QUrl();
    // Pressing one link and releasing on another, or on bare text, opens nothing.
    const bool clicked = !url.isEmpty() && url == m_clickedURL;
    m_clickedURL.clear();
    if (!clicked) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (!m_openURLHandler || !m_openURLHandler(url))
        QDesktopServices::openUrl(url);
}
