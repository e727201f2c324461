#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ServiceHandler;

// Follows the "quillbin:" URLs handed to the application: the share helper's hand-off opens the grid
// on the files it listed, and any other "quillbin://NAME" asks the user whether to download and
// install the add-on action NAME. Any program can open such a URL, a web page included, so nothing
// is downloaded before the user has seen the name and agreed. A link that names no action, or one
// that comes while no action server is set, is answered with its reason instead of a question.
// Main thread only.
class URLEventHandler : public QObject
{
public:
    static inline const QString kOpenViaShareURL = QStringLiteral("quillbin://openviashare");
    // Enough of a refused URL to recognise it in a log line.
    static constexpr qsizetype kLoggedCharacters = 200;
    // Names a download question spells out; the rest are counted.
    static constexpr qsizetype kListedNames = 10;

    explicit URLEventHandler(ServiceHandler& serviceHandler);

    void handleURLEvent(const QString& url);

private:
    void openSharedFiles();
    void downloadAction(const QString& url);
    void scheduleTurn();
    void tellRefusedLinks();
    void askToDownloadWaitingNames();

    ServiceHandler& m_serviceHandler;
    // Names asked for since the last question, in the order they came, each once. A start hands all
    // its URLs over in one turn of the event loop, and any program may send hundreds: they are asked
    // about together, in one question, never one after another.
    QStringList m_waitingNames;
    // The refused links since the last turn, each with its reason, told in one alert.
    QStringList m_refusedLinks;
    bool m_questionScheduled = false;
    bool m_questionOpen = false;
};
