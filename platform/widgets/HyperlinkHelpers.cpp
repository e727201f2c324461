/*
 * Builds escaped HTML for labels and switches them to rich text whose links open externally. Both
 * label functions get their links from anchor(), which does the escaping. detectAndAddLinks() goes
 * back to plain text first, so it can run again on a label it has already converted.
 */
#include "HyperlinkHelpers.h"

#include "platform/core/StringHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QTextDocumentFragment>

namespace HyperlinkHelpers {

namespace {

// The URL is percent-encoded, then HTML-escaped, so a query a=1&b=2 is written a=1&amp;b=2 in the
// attribute. The style goes in unescaped and must hold no quotes or markup. Filling all three
// places in one arg() call keeps a %1 inside the text from being taken for a placeholder.
QString anchor(const QString& text, const QUrl& url, const QString& style = {})
{
    const QString styleAttribute = style.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(style);
    return QStringLiteral("<a href=\"%1\"%2>%3</a>")
        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), styleAttribute, text.toHtmlEscaped());
}

// The desktop theme's small font where it names one, else the application's.
QString smallFontStyle()
{
    const QFont font = QApplication::font("QSmallFont");
    // A font sized in pixels reports a point size of -1.
    if (font.pointSizeF() > 0)
        return QStringLiteral("font-size:%1pt").arg(font.pointSizeF());
    return QStringLiteral("font-size:%1px").arg(font.pixelSize());
}

// What the label shows, as plain text, whether it holds plain text or links made earlier.
QString plainTextOf(const QLabel* label)
{
    if (label->textFormat() == Qt::RichText)
        return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    return label->text();
}

} // namespace

QString createHyperlinkFromString(const QString& text, const QUrl& url)
{
    return anchor(text, url, smallFontStyle());
}

void addHyperlink(QLabel* label, const QUrl& url, const QString& text)
{
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
    label->setText(createHyperlinkFromString(text, url));
}

void detectAndAddLinks(QLabel* label)
{
    const QString text = plainTextOf(label);
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : StringHelpers::locationsOfLinks(text)) {
        const QUrl url(match.captured(0));
        // Skipping leaves `done` where it was, so the refused match goes out as plain text with
        // the next stretch.
        if (!url.isValid())
            continue;
        // With a match at 4 to 14 in 18 characters, this adds 0 to 4, the link follows, and the
        // tail after the loop starts at 14.
        html += text.sliced(done, match.capturedStart() - done).toHtmlEscaped();
        html += anchor(match.captured(0), url);
        done = match.capturedEnd();
    }
    html += text.sliced(done).toHtmlEscaped();
    html += QStringLiteral("</span>");

    label->setTextFormat(Qt::RichText);
    // Added to the flags already set, so a selectable label stays selectable.
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::LinksAccessibleByMouse);
    label->setOpenExternalLinks(true);
    label->setText(html);
}

} // namespace HyperlinkHelpers
