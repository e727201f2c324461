#pragma once

#include <QList>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// What was dropped, or what the clipboard held when a key used it: a copy of every format taken at
// once, because an outside drag's data can no longer be read once the drop has returned, and the
// file-promise and Drop Bar roads read it later. Copies share the same data.
class DragPasteboard
{
public:
    DragPasteboard();
    // A copy of the data, to keep.
    static DragPasteboard withMimeData(const QMimeData& mimeData);
    // The data itself, uncopied, for a question asked while the drag hovers; valid while it lives.
    static DragPasteboard referencing(const QMimeData& mimeData);
    // The clipboard as it is now.
    static DragPasteboard generalPasteboard();

    bool isGeneralPasteboard() const { return m_isGeneralPasteboard; }
    // Whether any of its formats came with data: a program that names what it drags but hands
    // nothing over when the drop asks for it leaves every one empty.
    bool holdsData() const;
    // The formats, with the URI list kept only when it names a local file, and the plain-text type
    // added when the URI list names web addresses only: a browser's link is text, not a file.
    QStringList types() const;
    // The URI list's local files, in order.
    QList<QUrl> fileURLs() const;
    // The plain text, else the URI list's web addresses one per line.
    QString string() const;
    const QMimeData& mimeData() const { return *m_mimeData; }

private:
    DragPasteboard(std::shared_ptr<const QMimeData> mimeData, bool isGeneralPasteboard);
    static std::shared_ptr<const QMimeData> copyOf(const QMimeData& mimeData);
    bool hasPlainText() const;
    QStringList remoteURLs() const;

    std::shared_ptr<const QMimeData> m_mimeData;
    bool m_isGeneralPasteboard = false;
};
