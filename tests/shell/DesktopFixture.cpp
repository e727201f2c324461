/*
 * Builds a small desktop on disk: entries in an applications folder, and a mimeapps.list that
 * makes them defaults. Each install method writes its entry and then adds a default line naming
 * it. The constructor saves two environment variables before changing them for the whole process,
 * and the destructor puts them back, so nested instances must end in reverse order.
 */
#include "DesktopFixture.h"

#include <QDir>
#include <QFile>

namespace {

std::optional<QByteArray> takeVariable(const char* name)
{
    // qgetenv gives an empty array for an unset variable as well as an empty one; the optional
    // keeps them apart, so restoring can unset.
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void restoreVariable(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(contents);
}

} // namespace

DesktopFixture::DesktopFixture(const QString& root, const QString& dataHome, const QString& configHome)
    : m_applications(dataHome + "/applications")
    , m_mimeAppsList(configHome + "/mimeapps.list")
    , m_savedDataDirs(takeVariable("XDG_DATA_DIRS"))
    , m_savedCurrentDesktop(takeVariable("XDG_CURRENT_DESKTOP"))
{
    QDir().mkpath(m_applications);
    const QString systemData = root + "/system-data";
    QDir().mkpath(systemData);
    qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData));
    // The generic lookup of xdg-mime: no desktop's own tool is asked.
    qunsetenv("XDG_CURRENT_DESKTOP");
}

DesktopFixture::~DesktopFixture()
{
    restoreVariable("XDG_DATA_DIRS", m_savedDataDirs);
    restoreVariable("XDG_CURRENT_DESKTOP", m_savedCurrentDesktop);
}

void DesktopFixture::installMailHandler()
{
    writeEntry("fixture-mail.desktop", kMailHandlerName);
    addDefault("x-scheme-handler/mailto", "fixture-mail.desktop");
}

void DesktopFixture::installImageViewer()
{
    writeEntry("fixture-viewer.desktop", kImageViewerName);
    addDefault("image/png", "fixture-viewer.desktop");
}

QString DesktopFixture::imageViewerEntryPath() const
{
    return m_applications + "/fixture-viewer.desktop";
}

void DesktopFixture::installSchemeHandler(const QString& scheme, const QString& program)
{
    writeEntry("fixture-" + scheme + ".desktop", "Fixture " + scheme, program + " %u");
    addDefault("x-scheme-handler/" + scheme, "fixture-" + scheme + ".desktop");
}

void DesktopFixture::writeEntry(const QString& desktopFileId, const QString& name, const QString& exec)
{
    // Both values go in with one arg() call, so a %2 inside the name is not replaced by exec.
    writeFile(m_applications + "/" + desktopFileId,
              QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n").arg(name, exec).toUtf8());
}

void DesktopFixture::addDefault(const QString& mimeType, const QString& desktopFileId)
{
    // The file is rewritten from the whole list each time, under a single group header. After
    // installMailHandler and installImageViewer it holds the mailto line, then
    // image/png=fixture-viewer.desktop;.
    m_defaults.append(mimeType + "=" + desktopFileId + ";");
    writeFile(m_mimeAppsList, "[Default Applications]\n" + m_defaults.join("\n").toUtf8() + "\n");
}
