#include "ApplicationArguments.h"

#include <QDir>
#include <QUrl>

namespace {
// Enough of a refused argument to recognise it in a log line.
constexpr int kShownCharacters = 200;
} // namespace

QStringList ApplicationArguments::forwardable(const QStringList& arguments, const QString& currentDirectory)
{
    QStringList result;
    const QDir directory(currentDirectory);
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            continue;
        if (isURL(argument)) {
            result.append(argument);
            continue;
        }
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(argument);
            if (url.isValid() && url.isLocalFile())
                path = url.toLocalFile();
        }
        result.append(QDir::cleanPath(directory.absoluteFilePath(path)));
    }
    return result;
}

bool ApplicationArguments::isURL(const QString& argument)
{
    return argument.startsWith(QLatin1String("quillbin:"), Qt::CaseInsensitive);
}

std::optional<ApplicationArguments::Refusal> ApplicationArguments::refusalOf(const QStringList& arguments)
{
    if (arguments.size() > maximumCount)
        return Refusal {QDBusError::LimitsExceeded,
                        QStringLiteral("Too many arguments: %1, at most %2").arg(arguments.size()).arg(maximumCount)};
    for (const QString& argument : arguments) {
        if (argument.toUtf8().size() > maximumBytes)
            return Refusal {QDBusError::LimitsExceeded,
                            QStringLiteral("An argument is longer than %1 bytes: %2")
                                .arg(maximumBytes)
                                .arg(argument.left(kShownCharacters))};
        if (argument.isEmpty() || argument.contains(QChar(u'\0'))
            || (!isURL(argument) && !argument.startsWith(QLatin1Char('/'))))
            return Refusal {QDBusError::InvalidArgs,
                            QStringLiteral("Neither an absolute path nor a quillbin: URL: %1")
                                .arg(argument.left(kShownCharacters))};
    }
    return std::nullopt;
}
