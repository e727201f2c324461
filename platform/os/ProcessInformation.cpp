#include "ProcessInformation.h"

#include <sys/utsname.h>

namespace {

QString withoutControlCharacters(const char* field)
{
    QString text = QString::fromLatin1(field);
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
}

} // namespace

namespace ProcessInformation {

QString machineHardwareName()
{
    utsname info {};
    if (uname(&info) != 0)
        return {};
    return withoutControlCharacters(info.machine);
}

bool isArm64(const QString& name)
{
    return name == QLatin1String("arm64") || name == QLatin1String("aarch64");
}

QString kernelRelease()
{
    utsname info {};
    if (uname(&info) != 0)
        return {};
    return withoutControlCharacters(info.release);
}

} // namespace ProcessInformation
