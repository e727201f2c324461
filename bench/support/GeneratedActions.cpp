/*
 * Writes made-up action files whose text depends on nothing but their index, so equal counts give
 * equal scripts. install chooses the form for each index, writes the script through writeFile and
 * then sets the times back, in that order because writing would renew them.
 */
#include "GeneratedActions.h"

#include <QDir>
#include <QFile>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace GeneratedActions {

void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(contents);
}

QByteArray script(int index)
{
    QByteArray text = "#!/usr/bin/env ruby\n# Quillbin Action Info\n";
    text += "# Name: Generated Action " + QByteArray::number(index) + "\n";
    // The doubled backslash puts a backslash and an n into the description, so it stays on one
    // comment line.
    text += "# Description: Uploads the dropped files to server number " + QByteArray::number(index)
        + " and puts the link on the clipboard.\\nSecond line.\n";
    text += "# Handles: Files, Text\n# Events: Dragged, Clicked\n# KeyModifiers: Option, Command\n";
    text += "# Creator: Bench\n# URL: https://example.invalid/actions/" + QByteArray::number(index) + "\n";
    text += "# OptionsNIB: Login\n# Version: 1." + QByteArray::number(index % 10)
        + "\n# MinQuillbinVersion: 4.0\n# RunsSandboxed: Yes\n# UniqueID: bench-" + QByteArray::number(index) + "\n\n";
    for (int line = 0; line < 80; ++line)
        text += "puts \"line " + QByteArray::number(line) + " of the script body\"\n";
    return text;
}

void install(const QString& folder, int count)
{
    // One time serves the whole batch; utimensat takes the pair as access and modification time.
    const timespec past {std::time(nullptr) - 3600, 0};
    const timespec times[] = {past, past};
    const auto age = [&times](const QString& path) {
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    };
    for (int index = 0; index < count; ++index) {
        // Indices 0 to 3 give a bundle with action.py, a single script, a bundle with action.rb
        // and a single script; then the pattern repeats.
        if (index % 2 == 0) {
            const QString bundle = folder + QStringLiteral("/Generated %1.qbbundle").arg(index);
            const QString scriptPath
                = bundle + (index % 4 == 0 ? QStringLiteral("/action.py") : QStringLiteral("/action.rb"));
            QDir().mkpath(bundle);
            writeFile(scriptPath, script(index));
            age(scriptPath);
            // The folder comes after its script, whose creation changed the folder's own
            // modification time.
            age(bundle);
        } else {
            const QString scriptPath = folder + QStringLiteral("/Generated %1.quillbin").arg(index);
            writeFile(scriptPath, script(index));
            age(scriptPath);
        }
    }
}

} // namespace GeneratedActions
