/*
 * Writes a D-Bus service file whose Exec line gives the portal program the path of a record file
 * in a second folder, and reads that record back as lines.
 */
#include "StartablePortal.h"

#include <QFile>

bool StartablePortal::install() const
{
    QFile file(m_services.filePath("org.freedesktop.portal.Desktop.service"));
    return file.open(QIODevice::WriteOnly)
        && file.write("[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=" QUILLBIN_TEST_HELPERS_DIR
                      "/global_shortcuts_portal "
                      + m_files.filePath("bound").toUtf8() + "\n")
        > 0;
}

QStringList StartablePortal::bound() const
{
    QFile file(m_files.filePath("bound"));
    // Without a record file the list is empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}
