/*
 * Holds clipboard or drag data behind a shared pointer and presents it as a simpler set of types,
 * files and text. Two factories copy the data and one borrows it, which decides how long the
 * object may be kept. types() and string() rest on the same helpers, so when the plain-text type
 * is listed for a web link, string() has the address to return.
 */
#include "DragPasteboard.h"

#include "engine/dispatch/PasteboardTypes.h"

#include <QClipboard>
#include <QGuiApplication>

// An empty object instead of null keeps the rule that m_mimeData can be dereferenced without a
// test.
DragPasteboard::DragPasteboard()
    : m_mimeData(std::make_shared<QMimeData>())
{
}

DragPasteboard::DragPasteboard(std::shared_ptr<const QMimeData> mimeData, bool isGeneralPasteboard)
    : m_mimeData(std::move(mimeData))
    , m_isGeneralPasteboard(isGeneralPasteboard)
{
}

std::shared_ptr<const QMimeData> DragPasteboard::copyOf(const QMimeData& mimeData)
{
    auto copy = std::make_shared<QMimeData>();
    // Each data() call fetches the bytes now, while the source can still supply them.
    for (const QString& format : mimeData.formats())
        copy->setData(format, mimeData.data(format));
    // An image put on the clipboard by this process is held as an image, not as bytes.
    if (mimeData.hasImage())
        copy->setImageData(mimeData.imageData());
    return copy;
}

DragPasteboard DragPasteboard::withMimeData(const QMimeData& mimeData)
{
    return DragPasteboard(copyOf(mimeData), false);
}

DragPasteboard DragPasteboard::referencing(const QMimeData& mimeData)
{
    // The deleter does nothing because the caller keeps ownership; copies of this pasteboard share
    // the same borrowed pointer and must not outlive the data.
    return DragPasteboard(std::shared_ptr<const QMimeData>(&mimeData, [](const QMimeData*) {}), false);
}

DragPasteboard DragPasteboard::generalPasteboard()
{
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    // A clipboard without data becomes an empty pasteboard, still marked as the general one.
    return DragPasteboard(clipboard ? copyOf(*clipboard) : std::make_shared<QMimeData>(), true);
}

bool DragPasteboard::holdsData() const
{
    // Asked first because an image held as an object may show no bytes under its formats.
    if (m_mimeData->hasImage())
        return true;
    for (const QString& format : m_mimeData->formats())
        if (!m_mimeData->data(format).isEmpty())
            return true;
    return false;
}

QStringList DragPasteboard::types() const
{
    QStringList types;
    for (const QString& format : m_mimeData->formats()) {
        if (format == PasteboardTypes::kFileURLType && fileURLs().isEmpty())
            continue;
        // Variants with a parameter, such as a charset, are folded into the single plain type
        // added below.
        if (format.startsWith(PasteboardTypes::kStringType + QLatin1Char(';')))
            continue;
        types.append(format);
    }
    // A URI list with one web link and nothing else thus comes out as the plain-text type alone.
    if (!types.contains(PasteboardTypes::kStringType) && (hasPlainText() || !remoteURLs().isEmpty()))
        types.append(PasteboardTypes::kStringType);
    return types;
}

QList<QUrl> DragPasteboard::fileURLs() const
{
    QList<QUrl> files;
    for (const QUrl& url : m_mimeData->urls())
        if (url.isLocalFile())
            files.append(url);
    return files;
}

QString DragPasteboard::string() const
{
    // Real text takes precedence, so a link dragged with its title yields the text and not the
    // address.
    if (hasPlainText())
        return m_mimeData->text();
    return remoteURLs().join(QLatin1Char('\n'));
}

// QMimeData::hasText() also answers yes for a URI list alone, which here is no text of its own.
bool DragPasteboard::hasPlainText() const
{
    for (const QString& format : m_mimeData->formats())
        if (format == PasteboardTypes::kStringType
            || format.startsWith(PasteboardTypes::kStringType + QLatin1Char(';')))
            return true;
    return false;
}

QStringList DragPasteboard::remoteURLs() const
{
    QStringList addresses;
    // Invalid URLs, empty ones included, are left out, so they cannot make a drag count as text.
    for (const QUrl& url : m_mimeData->urls())
        if (!url.isLocalFile() && url.isValid())
            addresses.append(url.toString());
    return addresses;
}
