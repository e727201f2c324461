#include "platform/os/PrivateDirectory.h"
#include "share_extension/ApplicationHandOff.h"
#include "share_extension/ShareRequest.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>
#include <sys/stat.h>

namespace {

const char kUsage[] = "Usage: QuillbinShare [--image-name NAME] FILE|- ...\n"
                      "\n"
                      "Hands the files to the running Quillbin, which opens its grid on them to choose an action.\n"
                      "\"-\" reads an image from the standard input and shares it as a PNG file named after\n"
                      "NAME (\"image\" without one). Arguments after \"--\" are all files.\n";

} // namespace

int main(int argc, char** argv)
{
    // The lists and images written here name and hold the user's files: none is for other users.
    ::umask(S_IRWXG | S_IRWXO);
    QCoreApplication app(argc, argv);
    QList<ShareRequest::Item> items;
    QString imageName;
    bool readsImage = false;
    bool optionsEnded = false;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("--image-name") && i + 1 < arguments.size()) {
            imageName = arguments.at(++i);
        } else if (!optionsEnded && argument.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "QuillbinShare: unknown option %s\n%s", qUtf8Printable(argument), kUsage);
            return 2;
        } else if (!optionsEnded && argument == ShareRequest::kStandardInputArgument) {
            if (readsImage) {
                std::fputs("QuillbinShare: the standard input can be shared once only\n", stderr);
                return 2;
            }
            readsImage = true;
            items.append({argument, imageName});
        } else {
            // After "--" a lone "-" is a file of that name, which the request finds by its path.
            items.append(
                {optionsEnded && argument == ShareRequest::kStandardInputArgument ? QStringLiteral("./-") : argument,
                 QString()});
        }
    }
    if (items.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // The same folder the application reads: the user's data folder, as QStandardPaths finds it.
    const QString supportDirectory
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/QuillbinShare");
    // An earlier version left the folder and its files open to other users.
    PrivateDirectory::tighten(supportDirectory);
    auto* request = new ShareRequest(items, supportDirectory, &ApplicationHandOff::open);
    QObject::connect(request, &ShareRequest::finished, &app, &QCoreApplication::exit);
    request->start();
    return app.exec();
}
