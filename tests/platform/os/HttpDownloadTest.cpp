/*
 * Runs real downloads from local HTTP servers into temporary folders and checks that they end with
 * the complete file or with none. A table of cases drives one parameterised test through success,
 * cancellation, time-out, size cap, certificates, redirects and a file size limit; separate tests
 * cover endless or slow bodies, unusable destinations and a requester that goes away. The
 * callbacks write into the test's local variables by reference, so a test starts a download, waits
 * for its completion or for the operation to go, and only then compares what the callbacks, the
 * folder and the server recorded.
 */
#include "platform/os/HttpClient.h"
#include "platform/os/UserDefaults.h"
#include "support/LocalHttpServer.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sys/resource.h>

namespace {

// Exactly 5 * 1024 * 1024 bytes. kHalf is exactly half of that, so a server told to stall there
// leaves a download at 2621440 of 5242880 bytes.
constexpr qsizetype kFiveMegabytes = 5242880;
constexpr qsizetype kHalf = 2621440;
// Long enough for a busy machine; a request that hangs still fails the test.
constexpr int kWaitMs = 120000;

// 5 MB that no shifted or truncated copy of itself matches.
QByteArray fiveMegabytes()
{
    QByteArray body(kFiveMegabytes, Qt::Uninitialized);
    // The i / 251 term breaks the period of 256 that i * 7 alone would have: byte 0 is 0, but byte
    // 256 is (1792 + 1) % 256 = 1. The loop sets every byte, as it must, because the array starts
    // uninitialized.
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return body;
}

// Selects the server that the download is sent to. The plain server runs in all cases; the two TLS
// values start a second one beside it, and the last of them answers with a redirect to the plain
// one.
enum class Server { Plain, PlainOverIPv6, SelfSignedTls, SelfSignedTlsRedirectingToPlain };

// One row of kCases: first what the server, the settings and the test do, then from failure
// onwards what must come of it. Rows are filled by position, so a field added or moved here has to
// be added or moved in each row too.
struct DownloadCase
{
    const char* name;
    Server server;
    // The server answers with this status and the 5 MB body, or only its first bytes before it stalls.
    int serverStatus;
    std::optional<qsizetype> stallAfter;
    HttpRequestOptions options;
    // Written to the DisableSSLVerify setting before the download. SelfSignedUnderNeverIgnore
    // turns it on and still expects a certificate failure: the request's own option wins over the
    // setting.
    bool disableSslVerify;
    // Replaces the server's address.
    const char* address;
    // Cancels from inside the progress callback, at the first report of kHalf bytes or more. It
    // needs stallAfter to be kHalf, since the test expects the last report to be exactly that many
    // bytes.
    bool cancelHalfWay;
    // The largest file the process may write, standing in for a full disk.
    std::optional<rlim_t> fileSizeLimit;

    HttpFailure failure;
    // The status last received, also when the download fails after it: a refused redirect keeps
    // its 302. It is 0 where the failure comes before any answer.
    int status;
    // How many requests the servers saw.
    qsizetype requests;
};

// Leaves the deadline at its default; bounded() is the variant that sets one.
HttpRequestOptions options(HttpRequestOptions::Certificates certificates,
                           std::chrono::milliseconds timeout,
                           std::optional<qint64> maxBodySize = std::nullopt)
{
    HttpRequestOptions result;
    result.certificates = certificates;
    result.timeout = timeout;
    result.maxBodySize = maxBodySize;
    return result;
}

constexpr auto kNeverIgnore = HttpRequestOptions::Certificates::NeverIgnoreErrors;
constexpr auto kFollowSetting = HttpRequestOptions::Certificates::FollowSetting;
// Half of kWaitMs, so even a request that runs into this time-out reports before the test stops
// waiting.
constexpr std::chrono::milliseconds kDefaultTimeout {60000};

// OverTheCap allows 5242879 bytes, one less than the body, to test the exact edge.
// FileCannotBeWritten allows 1048576 bytes, so the write fails after the 200 has arrived. A
// self-signed certificate is refused before the request goes out, hence no requests; the redirect
// case counts 1 because the TLS server answered and the plain server must not be asked. Plain HTTP
// works to this machine even under kNeverIgnore, as WholeFile shows, but not to another. The table
// has to stand above INSTANTIATE_TEST_SUITE_P, which copies it during static initialization.
const DownloadCase kCases[] = {
    {"WholeFile", Server::Plain, 200, std::nullopt, options(kNeverIgnore, kDefaultTimeout), false, nullptr, false,
     std::nullopt, HttpFailure::None, 200, 1},
    {"WholeFileOverIPv6", Server::PlainOverIPv6, 200, std::nullopt, options(kNeverIgnore, kDefaultTimeout), false,
     nullptr, false, std::nullopt, HttpFailure::None, 200, 1},
    {"CancelledHalfWay", Server::Plain, 200, kHalf, options(kFollowSetting, kDefaultTimeout), false, nullptr, true,
     std::nullopt, HttpFailure::Cancelled, 200, 1},
    {"StalledServer", Server::Plain, 200, kHalf, options(kFollowSetting, std::chrono::milliseconds(1500)), false,
     nullptr, false, std::nullopt, HttpFailure::TimedOut, 200, 1},
    {"OverTheCap", Server::Plain, 200, std::nullopt, options(kFollowSetting, kDefaultTimeout, kFiveMegabytes - 1),
     false, nullptr, false, std::nullopt, HttpFailure::TooLarge, 200, 1},
    {"NotFound", Server::Plain, 404, std::nullopt, options(kFollowSetting, kDefaultTimeout), false, nullptr, false,
     std::nullopt, HttpFailure::Status, 404, 1},
    {"SelfSignedUnderNeverIgnore", Server::SelfSignedTls, 200, std::nullopt, options(kNeverIgnore, kDefaultTimeout),
     true, nullptr, false, std::nullopt, HttpFailure::Certificate, 0, 0},
    {"RedirectFromHttpsToHttp", Server::SelfSignedTlsRedirectingToPlain, 200, std::nullopt,
     options(kFollowSetting, kDefaultTimeout), true, nullptr, false, std::nullopt, HttpFailure::Insecure, 302, 1},
    {"PlainHttpToAnotherMachine", Server::Plain, 200, std::nullopt, options(kNeverIgnore, kDefaultTimeout), false,
     "http://192.0.2.1/action.qbbundle", false, std::nullopt, HttpFailure::Insecure, 0, 0},
    {"FileCannotBeWritten", Server::Plain, 200, std::nullopt, options(kFollowSetting, kDefaultTimeout), false, nullptr,
     false, 1048576, HttpFailure::FileNotWritten, 200, 1},
};

class HttpDownloadTest : public ::testing::TestWithParam<DownloadCase>
{
};

// Lowers the process's file size limit while it lives; a write beyond it fails as on a full disk.
class ScopedFileSizeLimit
{
public:
    // Without a limit nothing is changed, active() stays false and the destructor does nothing.
    explicit ScopedFileSizeLimit(std::optional<rlim_t> limit)
    {
        if (!limit)
            return;
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. It is ignored before the limit drops, so that an
        // oversized write returns an error to the code under test instead.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
        // process could not raise it again afterwards.
        const rlimit lowered {*limit, m_saved.rlim_max};
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        if (!m_active)
            return;
        // The limit goes back up before the handler is restored; the other way round, a large
        // write in between could end the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_saved {};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_active = false;
};

TEST_P(HttpDownloadTest, EndsWithTheWholeFileOrNone)
{
    const DownloadCase& item = GetParam();
    // Set in all cases, also when false, so that the value one case leaves behind does not reach
    // the next.
    UserDefaults::standardUserDefaults().setValue("DisableSSLVerify", item.disableSslVerify);
    QTemporaryDir folder;
    // Kept apart from the download folder, which must be found empty after a failed download.
    QTemporaryDir certificateFolder;
    ASSERT_TRUE(folder.isValid() && certificateFolder.isValid());

    const QByteArray body = fiveMegabytes();
    // Both servers' handlers hold this by reference, so it is declared before them and outlives
    // them.
    const LocalHttpServer::Answer answer {item.serverStatus, body, "application/zip", {}, item.stallAfter};
    LocalHttpServer plainServer([&answer](const LocalHttpServer::Request&) { return answer; }, std::nullopt,
                                item.server == Server::PlainOverIPv6 ? QHostAddress(QHostAddress::LocalHostIPv6)
                                                                     : QHostAddress::LocalHost);
    std::unique_ptr<LocalHttpServer> tlsServer;
    if (item.server == Server::SelfSignedTls || item.server == Server::SelfSignedTlsRedirectingToPlain) {
        const std::optional<QSslConfiguration> tls = LocalHttpServer::selfSignedTls(certificateFolder.path());
        ASSERT_TRUE(tls) << "openssl could not make a certificate";
        const QByteArray plainFile = (plainServer.address() + "/action.qbbundle").toUtf8();
        const bool redirect = item.server == Server::SelfSignedTlsRedirectingToPlain;
        // The address and the flag are captured by value because they end with this block, while
        // the handler is called later, during the download.
        tlsServer = std::make_unique<LocalHttpServer>(
            [&answer, plainFile, redirect](const LocalHttpServer::Request&) {
                return redirect ? LocalHttpServer::Answer {302, "", "text/plain", {{"Location", plainFile}}} : answer;
            },
            tls);
    }
    const LocalHttpServer& server = tlsServer ? *tlsServer : plainServer;
    const QString address = item.address ? QString(item.address) : server.address() + "/action.qbbundle";

    std::vector<std::pair<qint64, std::optional<qint64>>> progress;
    // The number of progress reports at the moment of cancelling. It also keeps a further report
    // from cancelling twice, and the comparison at the end shows that none followed.
    std::optional<size_t> reportsAtCancel;
    // Declared ahead of the call because the progress callback uses it. A QPointer turns null when
    // its object is destroyed, which is how the test sees the operation go.
    QPointer<HttpOperation> operation;
    std::optional<HttpResponse> result;
    // The limit holds for the whole process, so it is lowered only after the certificate has been
    // made.
    const ScopedFileSizeLimit fileSizeLimit(item.fileSizeLimit);
    // Stops here if the limit could not be set; otherwise the case would run without the condition
    // it is about.
    ASSERT_EQ(fileSizeLimit.active(), item.fileSizeLimit.has_value());
    QElapsedTimer clock;
    clock.start();
    operation = HttpClient::shared().download(
        QUrl(address), folder.path(), "action.qbbundle", nullptr,
        [&](qint64 received, std::optional<qint64> expected) {
            progress.emplace_back(received, expected);
            if (item.cancelHalfWay && received >= kHalf && !reportsAtCancel) {
                reportsAtCancel = progress.size();
                // Holds only if no progress is reported before download() has returned and filled
                // the pointer. A failed assertion here leaves just this callback, not the test.
                ASSERT_TRUE(operation);
                operation->cancel();
            }
        },
        [&result](const HttpResponse& response) { result = response; }, item.options);
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }, kWaitMs));
    const qint64 elapsedMs = clock.elapsed();

    EXPECT_EQ(result->failure, item.failure) << result->error.toStdString();
    EXPECT_EQ(result->status, item.status);
    EXPECT_EQ(result->isSuccess(), item.failure == HttpFailure::None);
    EXPECT_EQ(result->error.isEmpty(), item.failure == HttpFailure::None) << result->error.toStdString();
    // Holds in all cases: a download's content goes to the file, and an error answer's body, such
    // as that of the 404, is not handed over either.
    EXPECT_TRUE(result->body.isEmpty());
    // Counting both servers together shows that a refused redirect was not followed: that would
    // make 2.
    EXPECT_EQ(plainServer.requests().size() + (tlsServer ? tlsServer->requests().size() : 0), item.requests);
    // The operation goes once it has reported.
    EXPECT_TRUE(waitFor([&] { return operation.isNull(); }));

    if (item.failure == HttpFailure::None) {
        EXPECT_EQ(result->filePath, folder.path() + "/action.qbbundle");
        QFile file(folder.path() + "/action.qbbundle");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == body);
        // At least two reports, so progress is told along the way and not just once at the end.
        ASSERT_GE(progress.size(), 2u);
        for (size_t i = 0; i < progress.size(); ++i) {
            EXPECT_EQ(progress[i].second, std::optional<qint64>(5242880));
            if (i > 0) {
                // Strictly greater: a repeated report of the same count, for example at the end,
                // fails too.
                EXPECT_GT(progress[i].first, progress[i - 1].first);
            }
        }
        EXPECT_EQ(progress.back().first, 5242880);
    } else {
        EXPECT_TRUE(result->filePath.isEmpty());
        // Hidden and System are included so that a partial file left under a dotted name would be
        // found as well.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList());
    }
    if (item.cancelHalfWay) {
        ASSERT_TRUE(reportsAtCancel);
        EXPECT_EQ(progress.size(), *reportsAtCancel);
        EXPECT_EQ(progress.back().first, 2621440);
    }
    if (item.failure == HttpFailure::TimedOut) {
        // Qt's transfer time-out is a coarse timer, which may fire up to 5 % before its 1.5 s.
        EXPECT_GE(elapsedMs, 1425);
        // Far below the usual minute: the time-out given was the one applied.
        EXPECT_LT(elapsedMs, 30000);
    }
}

// Test names may hold only letters, digits and underscores, and must differ, so the names in
// kCases have to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, HttpDownloadTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name);
});

struct BoundCase
{
    const char* name;
    LocalHttpServer::Answer answer;
    HttpRequestOptions options;
    HttpFailure failure;
    // The whole text that is expected, compared exactly; a change of wording or of number format
    // in the message shows up here.
    const char* error;
};

constexpr qint64 kEightMegabytes = 8 * 1024 * 1024;

// Keeps the one-minute time-out, far longer than the 1.5-second deadline used below, so that only
// the deadline can explain an early end.
HttpRequestOptions bounded(std::optional<qint64> maxBodySize, std::optional<std::chrono::milliseconds> deadline)
{
    HttpRequestOptions result = options(kNeverIgnore, kDefaultTimeout, maxBodySize);
    result.deadline = deadline;
    return result;
}

// A body that never ends, announced by no size, ends at the cap, which the reason states, and the
// server is held back meanwhile: the client takes little more than the cap, however much is offered.
// A body that arrives steadily but too slowly ends at the deadline, however long the time-out.
// Either way no file is left.
TEST(HttpDownload, ABodyTooLargeOrTooSlowEndsAtItsBoundAndLeavesNoFile)
{
    const BoundCase cases[] = {
        {"Endless",
         {200, {}, "application/zip", {}, std::nullopt, std::numeric_limits<qint64>::max()},
         bounded(kEightMegabytes, std::nullopt),
         HttpFailure::TooLarge,
         "The answer is larger than 8 MB, the most that is accepted."},
        {"Trickling",
         {200,
          QByteArray(1000, 'x'),
          "application/zip",
          {},
          std::nullopt,
          std::nullopt,
          std::chrono::milliseconds(200)},
         bounded(std::nullopt, std::chrono::milliseconds(1500)),
         HttpFailure::TimedOut,
         "The answer did not arrive in full within 1.5 seconds."},
    };
    for (const BoundCase& item : cases) {
        SCOPED_TRACE(item.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        LocalHttpServer server([&item](const LocalHttpServer::Request&) { return item.answer; });
        qint64 received = 0;
        std::optional<HttpResponse> result;
        HttpClient::shared().download(
            QUrl(server.address() + "/action.qbbundle"), folder.path(), "action.qbbundle", nullptr,
            [&received](qint64 bytes, std::optional<qint64>) { received = bytes; },
            [&result](const HttpResponse& response) { result = response; }, item.options);
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }, kWaitMs));
        EXPECT_EQ(result->failure, item.failure) << result->error.toStdString();
        EXPECT_EQ(result->error, item.error);
        EXPECT_TRUE(result->filePath.isEmpty());
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList());
        // The case with a cap is the endless one, the other the trickling one.
        if (item.options.maxBodySize) {
            EXPECT_LE(received, *item.options.maxBodySize);
            // What the network library, and the sockets under it, may hold unread.
            EXPECT_LT(server.bodyBytesSent(), *item.options.maxBodySize + 64 * 1024 * 1024);
        } else {
            // Some bytes came but not all 1000, so the deadline ended a transfer that was under
            // way, not one that never began.
            EXPECT_GT(received, 0);
            EXPECT_LT(received, item.answer.body.size());
        }
    }
}

// A download goes only to a new file of a plain name in a folder that exists; anything else is refused
// before a request is sent, and what has the name keeps its content.
TEST(HttpDownload, ADestinationThatIsNotANewFileIsRefusedBeforeAnythingIsSent)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile existing(folder.path() + "/existing.qbbundle");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly) && existing.write("kept") == 4);
    existing.close();
    // The link's target is never created. A check that follows links would find nothing there, and
    // writing through the link would create "elsewhere", which is looked for at the end.
    ASSERT_TRUE(QFile::link(folder.path() + "/elsewhere", folder.path() + "/link.qbbundle"));
    LocalHttpServer server(200, "downloaded");
    // In turn: a file that exists, a dangling link, a name that climbs out of the folder, an empty
    // name, the parent folder, and a folder that does not exist.
    const struct
    {
        QString folder;
        QString fileName;
    } cases[] = {
        {folder.path(), "existing.qbbundle"},
        {folder.path(), "link.qbbundle"},
        {folder.path(), "../escaped.qbbundle"},
        {folder.path(), ""},
        {folder.path(), ".."},
        {folder.path() + "/missing", "a"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.fileName.toStdString());
        std::optional<HttpResponse> result;
        const QPointer<HttpOperation> operation
            = HttpClient::shared().download(QUrl(server.address() + "/"), item.folder, item.fileName, nullptr, {},
                                            [&result](const HttpResponse& response) { result = response; });
        // A refusal starts no operation, so there is nothing to cancel, yet the completion still
        // comes. It comes later, from the event loop, so a caller never sees its callback run
        // inside its own call.
        EXPECT_TRUE(operation.isNull());
        EXPECT_FALSE(result) << "reported before the call returned";
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        EXPECT_EQ(result->failure, HttpFailure::FileNotWritten);
        EXPECT_FALSE(result->error.isEmpty());
        EXPECT_TRUE(result->filePath.isEmpty());
    }
    EXPECT_TRUE(server.requests().isEmpty());
    // QDir leaves dangling links out unless System is given; without it the link would be missing
    // from this list.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList({"existing.qbbundle", "link.qbbundle"}));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "kept");
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/elsewhere"));
    // "../escaped.qbbundle" would have landed beside the temporary folder, outside the listing
    // above.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder.path()).dir().filePath("escaped.qbbundle")));
}

// Whoever asked for a download and has gone gets nothing more of it: the download is cancelled and its
// partial file removed.
TEST(HttpDownload, ADownloadWhoseContextGoesIsCancelledAndLeavesNoFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Answer {200, fiveMegabytes(), "application/zip", {}, kHalf};
    });
    // Held by a unique_ptr so that the test can destroy it in the middle of the download.
    auto context = std::make_unique<QObject>();
    qint64 received = 0;
    bool completed = false;
    const QPointer<HttpOperation> operation = HttpClient::shared().download(
        QUrl(server.address() + "/versions.txt"), folder.path(), "versions.txt", context.get(),
        [&received](qint64 bytes, std::optional<qint64>) { received = bytes; },
        [&completed](const HttpResponse&) { completed = true; });
    // Waits for the exact point where the server stalls, so that the context goes while the
    // download is unfinished and can no longer complete by itself.
    ASSERT_TRUE(waitFor([&] { return received == kHalf; }, kWaitMs));
    context.reset();
    // The stalled download would go on for its minute; cancelled, its operation goes right after the
    // moment its completion would have run.
    ASSERT_TRUE(waitFor([&] { return operation.isNull(); }));
    EXPECT_FALSE(completed);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList());
}

} // namespace
