/*
 * Runs a helper program and gathers its standard output in one growing buffer, which both reading
 * methods split into lines.
 */
#include "HelperProcess.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

HelperProcess::HelperProcess(const QString& name, const QProcessEnvironment& variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variables);
    m_process.setProcessEnvironment(environment);
    // Errors go straight to the test's own standard error, so they never mix with the lines read.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(QUILLBIN_TEST_HELPERS_DIR "/") + name);
    EXPECT_TRUE(m_process.waitForStarted()) << name.toStdString();
}

HelperProcess::~HelperProcess()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished())
        m_process.kill();
}

void HelperProcess::writeLine(const QByteArray& line)
{
    m_process.write(line + '\n');
}

// The count runs from the helper's start: after two lines, waiting for one more takes 3. If the
// wait fails, fewer lines come back, so callers should check the size.
QStringList HelperProcess::waitForLines(qsizetype count)
{
    waitFor([&] {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output.count('\n') >= count;
    });
    return m_output.split('\n', Qt::SkipEmptyParts);
}

QStringList HelperProcess::linesSoFar()
{
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    return m_output.split('\n', Qt::SkipEmptyParts);
}
