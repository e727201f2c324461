#include "Sounds.h"

#include "platform/os/DirectoryLocations.h"
#include "platform/os/ResourceLocations.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

// Tests and unusual set-ups name the player program here instead of having it found on PATH.
constexpr char kPlayerVariable[] = "QUILLBIN_SOUND_PLAYER";

QString findPlayer()
{
    const QString chosen = qEnvironmentVariable(kPlayerVariable);
    if (!chosen.isEmpty())
        return chosen;
    for (const char* candidate : {"pw-play", "paplay"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString soundPath(const QString& name)
{
    const QString fileName = name + QStringLiteral(".aiff");
    const QString userFile = DirectoryLocations::userSoundsDirectory() + QLatin1Char('/') + fileName;
    if (QFileInfo(userFile).isFile())
        return userFile;
    return ResourceLocations::resourcePath(fileName);
}

void reportFailure(const QString& error)
{
    std::fputs(qPrintable(QStringLiteral("Error playing sound: ") + error + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

// Stops a sound still playing at quit, rather than leaving it to QProcess to complain about.
Sounds::~Sounds()
{
    if (m_audioPlayer && m_audioPlayer->state() != QProcess::NotRunning) {
        m_audioPlayer->kill();
        m_audioPlayer->waitForFinished();
    }
}

void Sounds::playSound(const QString& name)
{
    const QString player = findPlayer();
    if (player.isEmpty())
        return;
    const QString path = soundPath(name);
    if (path.isEmpty()) {
        reportFailure(QStringLiteral("There is no sound named \"%1\".").arg(name));
        return;
    }

    auto* process = new QProcess(this);
    process->setProgram(player);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    // Starting is a fork and exec; waiting for it costs far less than a frame and lets a broken player
    // be reported at once.
    if (!process->waitForStarted()) {
        reportFailure(process->errorString());
        delete process;
        return;
    }
    stopPrevious();
    m_audioPlayer = process;
}

void Sounds::stopPrevious()
{
    if (!m_audioPlayer)
        return;
    QProcess* previous = m_audioPlayer;
    if (previous->state() == QProcess::NotRunning) {
        delete previous;
        return;
    }
    connect(previous, &QProcess::finished, previous, &QObject::deleteLater);
    previous->kill();
}
