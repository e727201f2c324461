/*
 * Produces task files for the runner. The text comes from a fixture with its placeholders filled
 * in, or from description(), which lays out action, event, variables and items; write() stores it
 * and returns the path a RunnerProcess takes. A file that cannot be opened gives an empty string.
 */
#include "RunnerFixtures.h"

#include "RunnerProcess.h"

#include <QFile>
#include <QRegularExpression>

namespace RunnerFixtures {

namespace {

QString escaped(QString text)
{
    return text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
}

} // namespace

QString probeAction(const QString& language)
{
    return QStringLiteral(QUILLBIN_TEST_FIXTURES "/runner/actions/Probe %1.qbbundle").arg(language);
}

QString shippedAction(const QString& name)
{
    return RunnerProcess::actionsFolder() + QLatin1Char('/') + name + QStringLiteral(".qbbundle");
}

QString fixture(const QString& name, const QMap<QString, QString>& replacements)
{
    QFile file(QStringLiteral(QUILLBIN_TEST_FIXTURES "/runner/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Keys are applied one after another in sorted order, so a value that holds a later key's
    // placeholder is expanded too.
    for (auto it = replacements.begin(); it != replacements.end(); ++it)
        text.replace(QLatin1Char('@') + it.key() + QLatin1Char('@'), it.value());
    return text;
}

QString
description(const QString& actionPath, const QString& event, const Variables& variables, const QStringList& items)
{
    static const QRegularExpression escapedName(QStringLiteral("^(path|RENAMED_FILENAME_\\d+)$"));
    bool files = true;
    QString text = QStringLiteral("ACTION: \"%1\"\nEVENT: \"%2\"").arg(actionPath, event);
    for (const auto& [name, value] : variables) {
        // This form of arg() fills both places in one pass, so a "%2" inside a name or value stays
        // as it is.
        text += QStringLiteral("\nVARIABLE: \"%1\" \"%2\"")
                    .arg(name, escapedName.match(name).hasMatch() ? escaped(value) : value);
        // Without this variable the items count as files. For files a"b is written as a\"b, for
        // other types unchanged.
        if (name == QLatin1String("dragged_type"))
            files = value == QLatin1String("files");
    }
    if (!items.isEmpty()) {
        QStringList quoted;
        for (const QString& item : items)
            quoted << QLatin1Char('"') + (files ? escaped(item) : item) + QLatin1Char('"');
        text += QStringLiteral("\nITEMS: ") + quoted.join(QLatin1Char(' '));
    }
    return text;
}

QString write(const QString& text, const QString& folder)
{
    const QString path = folder + QStringLiteral("/task-12345");
    QFile file(path);
    // The file name is fixed, so a second task in the same folder replaces the first.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(text.toUtf8());
    return path;
}

} // namespace RunnerFixtures
