/*
 * Checks which file Sounds hands to the player program, that a new sound ends the one before, and
 * what is printed on failure. The player is chosen through an environment variable, which points
 * to a shell script that logs its process id and arguments and then stays alive. Tests read that
 * log to learn what was started, and signal the process ids to learn what still runs. The last
 * test plays nothing and reads the shipped sound files byte by byte.
 */
#include "platform/os/Sounds.h"

#include "../ScopedEnvironmentVariable.h"
#include "platform/os/ResourceLocations.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// A stand-in for pw-play: notes its process id and arguments, then plays until it is killed.
class FakePlayer
{
public:
    FakePlayer()
    {
        QFile script(program());
        script.open(QIODevice::WriteOnly);
        // exec replaces the shell with tail under the same process id, so the logged id is that of
        // the process that keeps running. Without it, killing the shell could leave tail behind.
        script.write("#!/bin/sh\necho \"$$ $*\" >> '" + QFile::encodeName(logPath()) + "'\nexec tail -f /dev/null\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~FakePlayer()
    {
        // Ends players still running. This happens before m_dir is destroyed, while the log can
        // still be read.
        for (const Run& run : runs())
            ::kill(run.pid, SIGKILL);
    }

    QString program() const { return m_dir.path() + "/fake-player"; }
    QString logPath() const { return m_dir.path() + "/played.log"; }

    struct Run
    {
        pid_t pid;
        QString arguments;
    };
    std::vector<Run> runs() const
    {
        std::vector<Run> result;
        QFile log(logPath());
        // No log means no player has started yet, which is an ordinary state while waiting.
        if (!log.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray& line : log.readAll().split('\n')) {
            // Splits at the first blank, so "123 /a b.aiff" gives 123 and "/a b.aiff". The empty
            // piece after the last newline has no blank and is skipped.
            const qsizetype blank = line.indexOf(' ');
            if (blank > 0)
                result.push_back({line.left(blank).toInt(), QFile::decodeName(line.mid(blank + 1))});
        }
        return result;
    }
    bool waitForRuns(size_t count) const
    {
        return QTest::qWaitFor([&] { return runs().size() >= count; });
    }

private:
    QTemporaryDir m_dir;
};

bool processGone(pid_t pid)
{
    // Signal 0 delivers nothing and just tests whether the process exists. An ended child still
    // counts as existing until its parent has collected it, so callers may have to wait.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

struct SoundFileCase
{
    const char* label;
    bool userFilePresent;
};

class SoundFiles : public ::testing::TestWithParam<SoundFileCase>
{
};

TEST_P(SoundFiles, UserFileWinsOverTheApplicationsSound)
{
    TemporaryHome home;
    FakePlayer player;
    ScopedEnvironmentVariable playerVariable("QUILLBIN_SOUND_PLAYER", QFile::encodeName(player.program()));
    const QString userFile = home.supportFolder() + "/Sounds/TaskFinished.aiff";
    if (GetParam().userFilePresent) {
        ASSERT_TRUE(QDir().mkpath(home.supportFolder() + "/Sounds"));
        // The content does not matter, as the fake player does not open the file; its presence
        // under this name does.
        ASSERT_TRUE(QFile::copy(ResourceLocations::resourcePath("GridDrop.aiff"), userFile));
    }

    Sounds::shared().playSound("TaskFinished");

    ASSERT_TRUE(player.waitForRuns(1));
    const QString expected
        = GetParam().userFilePresent ? userFile : ResourceLocations::resourcesDirectory() + "/TaskFinished.aiff";
    // The whole argument text is compared, so the path must be the player's sole argument.
    EXPECT_EQ(player.runs().front().arguments, expected);
}

INSTANTIATE_TEST_SUITE_P(Sounds,
                         SoundFiles,
                         ::testing::Values(SoundFileCase {"UserFile", true}, SoundFileCase {"BuiltIn", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Sounds, ANewSoundStopsTheOnePlaying)
{
    TemporaryHome home;
    FakePlayer player;
    ScopedEnvironmentVariable playerVariable("QUILLBIN_SOUND_PLAYER", QFile::encodeName(player.program()));

    Sounds::shared().playSound("TaskFinished");
    // The first player must have logged its id before the next sound starts, or it could be
    // stopped without leaving a line.
    ASSERT_TRUE(player.waitForRuns(1));
    Sounds::shared().playSound("GridDrop");
    ASSERT_TRUE(player.waitForRuns(2));

    const auto runs = player.runs();
    EXPECT_TRUE(QTest::qWaitFor([&] { return processGone(runs[0].pid); }));
    EXPECT_FALSE(processGone(runs[1].pid));
    EXPECT_TRUE(runs[1].arguments.endsWith("/GridDrop.aiff"));
}

struct SilenceCase
{
    const char* label;
    // A command that is set but cannot start is reported, while having no player at all is silent.
    QByteArray player; // empty: none chosen, and none on PATH
    QString sound;
    std::string expectedOutputStart;
};

class SoundFailures : public ::testing::TestWithParam<SilenceCase>
{
};

TEST_P(SoundFailures, PrintTheirErrorOrStaySilent)
{
    TemporaryHome home;
    const SilenceCase& row = GetParam();
    ScopedEnvironmentVariable playerVariable("QUILLBIN_SOUND_PLAYER", row.player);
    // The temporary home holds no player, so one installed on the machine cannot be found through
    // PATH.
    ScopedEnvironmentVariable path("PATH", QFile::encodeName(home.root()));

    // Just the call is captured, with no event loop run, so the error has to be printed before
    // playSound() returns.
    testing::internal::CaptureStdout();
    Sounds::shared().playSound(row.sound);
    const std::string output = testing::internal::GetCapturedStdout();

    // Any output starts with the empty string, so silence needs its own exact comparison. rfind()
    // from position 0 matches at the very start or not at all.
    if (row.expectedOutputStart.empty())
        EXPECT_EQ(output, "");
    else
        EXPECT_EQ(output.rfind(row.expectedOutputStart, 0), 0u) << output;
}

INSTANTIATE_TEST_SUITE_P(Sounds,
                         SoundFailures,
                         ::testing::Values(SilenceCase {"NoPlayerInstalled", {}, "TaskFinished", ""},
                                           SilenceCase {"PlayerCannotStart", "/nonexistent/pw-play", "TaskFinished",
                                                        "Error playing sound: "},
                                           SilenceCase {
                                               "UnknownSound", "/bin/true", "NoSuchSound",
                                               "Error playing sound: There is no sound named \"NoSuchSound\"."}),
                         [](const auto& info) { return std::string(info.param.label); });

// The caller makes sure that four bytes are there from `at` on. The bytes 00 00 00 12 (hex) give
// 18.
quint32 bigEndian32(const QByteArray& data, qsizetype at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<quint8>(data.at(at + i));
    return value;
}

// Reads the 80-bit float AIFF uses for its sample rate: sign and exponent in two bytes, then a
// 64-bit mantissa with 63 bits after the point. For 44100 the exponent is 16398 and the mantissa
// 44100 * 2^48; 16398 - 16383 - 63 is -48, which gives 44100 again. The sign is masked off.
double extended80(const QByteArray& data, qsizetype at)
{
    const int exponent = (static_cast<quint8>(data.at(at)) << 8 | static_cast<quint8>(data.at(at + 1))) & 0x7FFF;
    const quint64 mantissa = quint64(bigEndian32(data, at + 2)) << 32 | bigEndian32(data, at + 6);
    return std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
}

class ShippedSounds : public ::testing::TestWithParam<const char*>
{
};

// Nothing in the test session can play the sounds, so their form is checked here: 16-bit mono AIFF at
// 44.1 kHz, as short as a sound on every drop should be.
TEST_P(ShippedSounds, AreShortMonoAiff)
{
    QFile file(ResourceLocations::resourcePath(QString::fromLatin1(GetParam()) + ".aiff"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();

    // 12 bytes of FORM header, 26 of COMM chunk and 16 before the samples make 54. Being fatal,
    // this check keeps the reads below in range.
    ASSERT_GE(data.size(), 54);
    EXPECT_EQ(data.left(4), "FORM");
    // The size field leaves out the chunk's own name and size, 8 bytes together.
    EXPECT_EQ(bigEndian32(data, 4), quint32(data.size() - 8));
    EXPECT_EQ(data.mid(8, 8), "AIFFCOMM");
    EXPECT_EQ(bigEndian32(data, 16), 18u);
    EXPECT_EQ(data.mid(20, 2), QByteArray("\0\1", 2)); // one channel
    const quint32 frames = bigEndian32(data, 22);
    EXPECT_EQ(data.mid(26, 2), QByteArray("\0\x10", 2)); // 16 bits
    EXPECT_EQ(extended80(data, 28), 44100.0);
    EXPECT_EQ(data.mid(38, 4), "SSND");
    // The 8 are the offset and block size fields ahead of the samples, which take 2 bytes a frame.
    EXPECT_EQ(bigEndian32(data, 42), 8 + frames * 2);
    EXPECT_EQ(data.size(), 54 + qsizetype(frames) * 2);
    // Longer than a twentieth of a second, 2205 frames, and shorter than one second.
    EXPECT_GT(frames, 44100u / 20);
    EXPECT_LT(frames, 44100u);
}

INSTANTIATE_TEST_SUITE_P(Sounds, ShippedSounds, ::testing::Values("TaskFinished", "GridDrop"));

} // namespace
