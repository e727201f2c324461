#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// One share: the files named on the command line as they are, and an image read from standard input
// (for the argument "-") saved as a PNG file in "Images". Once every item is done the paths are
// written to the hand-off list, and 0.2 s later "quillbin://openviashare" is opened so that the
// running application opens its grid on them. A share whose items are not done after 5.0 s (an image
// that never finishes arriving) ends without writing or opening anything.
class ShareRequest : public QObject
{
    Q_OBJECT
public:
    static inline const QString kHandOffURL = QStringLiteral("quillbin://openviashare");
    static inline const QString kStandardInputArgument = QStringLiteral("-");
    static constexpr std::chrono::milliseconds kOpenDelay {200};
    static constexpr std::chrono::milliseconds kTimeout {5000};

    struct Item
    {
        QString argument; // a path, a file: URL, or "-"
        QString imageName; // the suggested name of an image from standard input; may be empty
    };

    // Hands the URL to the application; false, with *error saying why, when it cannot.
    using Opener = std::function<bool(const QString& url, QString* error)>;

    // supportDirectory: where the list and the "Images" folder go; opener: what hands the URL over.
    ShareRequest(QList<Item> items, QString supportDirectory, Opener opener, QObject* parent = nullptr);

    // Starts the share; finished() tells how it ended. The request must then live until the process
    // ends.
    void start();

    // The name an image is saved under: the suggested name with ".png" appended, "image.png" without
    // one; characters a file name cannot hold become "_", and the name cannot lead out of the folder.
    static QString imageFileName(const QString& suggestedName);

signals:
    // Exit status of the program: 0 when the list was written and the URL handed over.
    void finished(int exitCode);

private:
    // Runs off the main thread, since reading an image may block.
    QStringList collectPaths();
    std::optional<QString> pathOfFile(const QString& argument) const;
    std::optional<QString> saveImage(const QString& suggestedName) const;
    void completeRequest(const QStringList& paths);
    void timedOut();

    QList<Item> m_items;
    QString m_supportDirectory;
    Opener m_opener;
    bool m_hasFinished = false;
};
