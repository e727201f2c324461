/*
 * Plays an action server for tests: addBundle() writes bundle folders, build() runs the Python
 * tool over them, and answer() serves the files it produced. A bundle added after build() is not
 * served until the next build(). Each request goes first to the override, if one is set, and
 * otherwise to the output folder.
 */
#include "LocalActionServer.h"

#include "InstallTestEnvironment.h"
#include "library/server/ActionServer.h"
#include "platform/os/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

LocalActionServer::LocalActionServer()
    : m_http([this](const LocalHttpServer::Request& request) { return answer(request); })
{
}

void LocalActionServer::addBundle(const QString& name, const QStringList& extraLines)
{
    const QString folder = m_bundles.path() + "/" + name + ".qbbundle";
    QDir().mkpath(folder);
    QFile script(folder + "/action.rb");
    if (script.open(QIODevice::WriteOnly))
        script.write(InstallTestEnvironment::header(name, extraLines) + "def clicked\nend\n");
}

bool LocalActionServer::build(QString* error)
{
    QProcess tool;
    // Warnings and errors end up in one stream, so the readAll() below returns both.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start("python3",
               {QStringLiteral(QUILLBIN_SCRIPTS_DIR "/make-action-server"), "--base-url", address(), m_bundles.path(),
                m_output.path()});
    // False when the tool could not start or ran for over a minute; a crash is caught by the exit
    // status instead.
    const bool finished = tool.waitForFinished(60000);
    if (error)
        *error = QString::fromUtf8(tool.readAll());
    return finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool LocalActionServer::makeCurrent() const
{
    return UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, address());
}

QStringList LocalActionServer::targets() const
{
    QStringList targets;
    for (const LocalHttpServer::Request& request : m_http.requests())
        targets.append(QString::fromUtf8(request.target));
    return targets;
}

LocalHttpServer::Answer LocalActionServer::answer(const LocalHttpServer::Request& request)
{
    // The catalogue's request has no query; left() of a negative length would give nothing.
    const qsizetype query = request.target.indexOf('?');
    // The query is cut off before decoding, so an encoded question mark (%3F) in a name stays part
    // of the path.
    const QString path = QUrl::fromPercentEncoding(query < 0 ? request.target : request.target.left(query));
    // The override sees the decoded path without its query; std::nullopt passes the request on to
    // the built files.
    if (m_override) {
        if (std::optional<LocalHttpServer::Answer> answer = m_override(path))
            return *answer;
    }
    QFile file(m_output.path() + path);
    if (path.contains("/../") || !file.open(QIODevice::ReadOnly))
        return {404, "Not Found"};
    return {200, file.readAll(), "application/octet-stream"};
}
