#include "GeneratedActions.h"

#include <QFile>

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

} // namespace GeneratedActions
