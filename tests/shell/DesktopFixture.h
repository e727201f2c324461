#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The desktop a launch finds, made of real desktop entries and a mimeapps.list in the test's own XDG
// folders, as xdg-mime reads them. While it lives the system-wide applications folders are out of
// sight, so a handler installed on this machine never shows through.
class DesktopFixture
{
public:
    static inline const QString kMailHandlerName = QStringLiteral("Fixture Mail");
    static inline const QString kImageViewerName = QStringLiteral("Fixture Viewer");

    // dataHome and configHome: the test's $XDG_DATA_HOME and $XDG_CONFIG_HOME; root: a folder of its own.
    DesktopFixture(const QString& root, const QString& dataHome, const QString& configHome);
    ~DesktopFixture();
    DesktopFixture(const DesktopFixture&) = delete;
    DesktopFixture& operator=(const DesktopFixture&) = delete;

    // The default handler of "mailto:" addresses.
    void installMailHandler();
    // The default application for PNG images.
    void installImageViewer();
    QString imageViewerEntryPath() const;
    // The default handler of "scheme:" URLs: the program (an absolute path) run on the URL.
    void installSchemeHandler(const QString& scheme, const QString& program);

private:
    void writeEntry(const QString& desktopFileId, const QString& name, const QString& exec = "true %U");
    void addDefault(const QString& mimeType, const QString& desktopFileId);

    QString m_applications;
    QString m_mimeAppsList;
    QStringList m_defaults;
    std::optional<QByteArray> m_savedDataDirs;
    std::optional<QByteArray> m_savedCurrentDesktop;
};
