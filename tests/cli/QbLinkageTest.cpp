#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// qb's start is most of a round trip, and every shared library it loads adds to it: it speaks the
// bus itself and carries its C++ runtime, so the C library is all it loads (besides the loader and
// the kernel's vDSO, which ldd lists without "=>").
TEST(QbLinkage, LoadsOnlyTheCLibrary)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(QUILLBIN_BIN_DIR "/qb")});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    ASSERT_EQ(ldd.exitCode(), 0) << ldd.readAllStandardError().toStdString();
    QStringList libraries;
    const QRegularExpression loaded(QStringLiteral("^\\s*(\\S+) => "));
    for (const QString& line : QString::fromUtf8(ldd.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch match = loaded.match(line); match.hasMatch())
            libraries.append(match.captured(1));
    }
    EXPECT_EQ(libraries, QStringList {QStringLiteral("libc.so.6")});
}

} // namespace
