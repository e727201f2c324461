#include "library/install/ActionArchive.h"
#include "library/zip/ZipEntryCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// A checked path stays inside the folder it is unpacked into, whatever name the archive stored.
void checkPath(const QByteArray& rawName)
{
    QString error;
    const std::optional<QString> path = ZipEntryCheck::checkedPath(rawName, &error);
    if (!path)
        return;
    if (path->isEmpty() || path->startsWith(QLatin1Char('/')) || path->contains(QChar(0))
        || path->contains(QLatin1Char('\\')))
        __builtin_trap();
    for (const QString& component : path->split(QLatin1Char('/'), Qt::KeepEmptyParts))
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
            __builtin_trap();
}

} // namespace

// Any bytes as a downloaded action bundle: listing, checking and unpacking must neither crash nor
// trip a sanitizer, and nothing may be written beside the folder it is unpacked into.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    checkPath(bytes);

    QTemporaryDir root;
    const QString archive = root.path() + QStringLiteral("/bundle.zip");
    const QString folder = root.path() + QStringLiteral("/unpacked");
    QFile file(archive);
    if (!root.isValid() || !QDir().mkdir(folder) || !file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    QString error;
    ActionArchive::unpack(archive, folder, {}, nullptr, &error);
    const QStringList beside
        = QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (beside != QStringList {QStringLiteral("bundle.zip"), QStringLiteral("unpacked")})
        __builtin_trap();
    return 0;
}
