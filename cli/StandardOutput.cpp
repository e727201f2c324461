#include "StandardOutput.h"

#include <cstdio>

namespace {
void write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, bytes.size(), stream);
    std::fflush(stream);
}
} // namespace

void StandardOutput::printLine(const QString& text)
{
    write(stdout, text.toUtf8() + '\n');
}

void StandardOutput::print(const QString& text)
{
    write(stdout, text.toUtf8());
}

void StandardOutput::printError(const QString& text)
{
    write(stderr, text.toUtf8());
}
