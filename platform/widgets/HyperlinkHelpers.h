#pragma once

#include <QString>
#include <QUrl>

class QLabel;

// Links in labels. Labels show them as rich text; every piece of text that is not a link is escaped,
// so text from users or scripts can never add markup of its own.
namespace HyperlinkHelpers {

// An HTML anchor that shows `text` (as written) and leads to `url`, in the desktop's small font.
QString createHyperlinkFromString(const QString& text, const QUrl& url);

// Makes the label show the one link `text` → `url`, selectable, opening the link when clicked.
void addHyperlink(QLabel* label, const QUrl& url, const QString& text);

// Turns every http and https address in the label's text into a link to that address, which opens
// when clicked; the rest of the text shows as before, line breaks and runs of blanks included.
void detectAndAddLinks(QLabel* label);

} // namespace HyperlinkHelpers
