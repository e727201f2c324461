#pragma once

#include <QImage>
#include <QString>

#include <optional>

// An application's desktop entry (a ".desktop" file of the freedesktop Desktop Entry format): the
// name and icon the desktop shows for it.
class DesktopEntry
{
public:
    // Reads the "[Desktop Entry]" group of the file; nothing when it is unreadable or has no such group.
    static std::optional<DesktopEntry> load(const QString& path);
    // Finds a desktop file id ("org.example.Mail.desktop") in the "applications" folders of
    // $XDG_DATA_HOME and then $XDG_DATA_DIRS, the first found winning; a "-" in the id may also stand
    // for a subfolder, as freedesktop desktop file ids allow.
    static std::optional<DesktopEntry> findById(const QString& desktopFileId);

    const QString& path() const { return m_path; }
    const QString& name() const { return m_name; }
    const QString& iconName() const { return m_iconName; }
    // The icon at size by size pixels: the file when Icon is a path, else the icon theme's; a null
    // image when neither has it.
    QImage icon(int size) const;

private:
    QString m_path;
    QString m_name;
    QString m_iconName;
};
