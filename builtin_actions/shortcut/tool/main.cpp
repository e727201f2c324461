// quillbin-shortcuts: the user's shortcuts are the executables in $XDG_DATA_HOME/Quillbin/Shortcuts/,
// each named as the user sees it.
//   quillbin-shortcuts list                          prints the names, one a line
//   quillbin-shortcuts run NAME [--input-path P...]  runs it with the paths as its arguments and
//                                                    ends with its status
//   quillbin-shortcuts view NAME                     opens it with the desktop's default application
//                                                    and fails, saying why, when nothing could

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

QString shortcutsDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Quillbin/Shortcuts");
}

QFileInfoList shortcuts()
{
    QFileInfoList found;
    const QDir directory(shortcutsDirectory());
    for (const QFileInfo& info : directory.entryInfoList(QDir::Files | QDir::Executable, QDir::Name))
        found.append(info);
    return found;
}

void printError(const QString& text)
{
    std::fputs(("Error: " + text + "\n").toUtf8().constData(), stderr);
}

// The shortcut of that exact name, or an empty path after saying why.
QString findShortcut(const QString& name)
{
    for (const QFileInfo& info : shortcuts())
        if (info.fileName() == name)
            return info.absoluteFilePath();
    printError(QStringLiteral("The shortcut \"%1\" couldn't be found.").arg(name));
    return {};
}

int list()
{
    for (const QFileInfo& info : shortcuts())
        std::fputs((info.fileName() + QLatin1Char('\n')).toUtf8().constData(), stdout);
    return 0;
}

// The shortcut takes this process over, so its output, errors and status are the tool's.
int run(const QString& name, const QStringList& inputPaths)
{
    const QString path = findShortcut(name);
    if (path.isEmpty())
        return 1;
    std::vector<QByteArray> encoded {QFile::encodeName(path)};
    for (const QString& input : inputPaths)
        encoded.push_back(QFile::encodeName(input));
    std::vector<char*> argv;
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    ::execv(argv[0], argv.data());
    printError(QStringLiteral("The shortcut \"%1\" could not be started: %2")
                   .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}

int view(const QString& name)
{
    const QString path = findShortcut(name);
    if (path.isEmpty())
        return 1;
    // Waited for, since only its end tells whether any application took the shortcut.
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({path});
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.start();
    if (opener.waitForFinished(-1) && opener.exitStatus() == QProcess::NormalExit && opener.exitCode() == 0)
        return 0;
    // Its last line says why; the ones before are the steps that led there.
    QString reason
        = QString::fromLocal8Bit(opener.readAllStandardError()).trimmed().split(QLatin1Char('\n')).constLast();
    if (reason.isEmpty())
        reason = opener.error() == QProcess::FailedToStart
            ? opener.errorString()
            : QStringLiteral("xdg-open ended with status %1").arg(opener.exitCode());
    printError(QStringLiteral("The shortcut \"%1\" could not be opened: %2").arg(name, reason));
    return 1;
}

int usage()
{
    std::fputs("Usage: quillbin-shortcuts list\n"
               "       quillbin-shortcuts run NAME [--input-path PATH...]\n"
               "       quillbin-shortcuts view NAME\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    const QString verb = arguments.value(0);
    if (verb == QLatin1String("list") && arguments.size() == 1)
        return list();
    if (verb == QLatin1String("view") && arguments.size() == 2)
        return view(arguments[1]);
    if (verb == QLatin1String("run") && arguments.size() >= 2) {
        if (arguments.size() == 2)
            return run(arguments[1], {});
        if (arguments[2] == QLatin1String("--input-path"))
            return run(arguments[1], arguments.mid(3));
    }
    return usage();
}
