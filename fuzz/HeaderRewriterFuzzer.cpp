#include "library/install/ActionHeaderRewriter.h"
#include "platform/core/StringHelpers.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// The input cut at its first two NULs into three texts; the missing ones are empty.
QList<QString> texts(const uint8_t* data, size_t size)
{
    QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    while (parts.size() < 3)
        parts.append(QByteArray());
    return {QString::fromUtf8(parts.at(0)), QString::fromUtf8(parts.at(1)), QString::fromUtf8(parts.at(2))};
}

} // namespace

// Any script and header for the action editor's header rewrite, and any two version texts of the
// action library's update check: neither may crash or trip a sanitizer; the rewritten script starts
// with the header, and versions order consistently both ways round.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const QList<QString> parts = texts(data + 1, size - 1);
    const QString header = parts.at(1) + QLatin1Char('\n');
    const QString rewritten = ActionHeaderRewriter::rewrite(parts.at(0), header, flags & 1, flags & 2);
    // The line feed that ends the last line is dropped, the header's own when nothing follows it.
    if (!rewritten.startsWith(parts.at(1)))
        __builtin_trap();

    const int forward = StringHelpers::compareVersion(parts.at(1), parts.at(2));
    const int backward = StringHelpers::compareVersion(parts.at(2), parts.at(1));
    if (forward < -1 || forward > 1 || forward != -backward)
        __builtin_trap();
    if (StringHelpers::compareVersion(parts.at(1), parts.at(1)) != 0)
        __builtin_trap();
    return 0;
}
