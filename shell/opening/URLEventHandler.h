#pragma once

#include <QString>

class ServiceHandler;

// Follows the "quillbin:" URLs handed to the application: the share helper's hand-off opens the grid
// on the files it listed, and any other "quillbin://NAME" asks the user whether to download and
// install the add-on action NAME. Any program can open such a URL, a web page included, so nothing
// is downloaded before the user has seen the name and agreed. Main thread only.
class URLEventHandler
{
public:
    static inline const QString kOpenViaShareURL = QStringLiteral("quillbin://openviashare");
    // Enough of a refused URL to recognise it in a log line.
    static constexpr qsizetype kLoggedCharacters = 200;

    explicit URLEventHandler(ServiceHandler& serviceHandler);

    void handleURLEvent(const QString& url);

private:
    void openSharedFiles();
    void downloadAction(const QString& url);

    ServiceHandler& m_serviceHandler;
};
