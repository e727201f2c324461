/*
 * Turns an action, its dropped items and its settings into the text a script runner reads, and
 * stores that text in a private file. generateTaskDescription() gathers the variables, fetching a
 * secret when the action needs one, and describe() merges them and builds the masked and the full
 * text. The result goes to a callback; an empty one means the run was refused, and refuse() has
 * kept the reason. writeTaskDescriptionFile() then writes the text out, cleanup() deletes the
 * file, and the console shows only the masked text.
 */
#include "Task.h"

#include "QuillbinVersion.h"
#include "engine/EngineHooks.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/database/GridDatabase.h"
#include "engine/task/TaskConsole.h"
#include "engine/task/TaskDescriptionWriter.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/ProcessInformation.h"
#include "platform/os/SystemProxies.h"
#include "platform/os/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

namespace {

const QString kPasswordVariable = QStringLiteral("password_variable");
const QString kPathVariable = QStringLiteral("path");
const QString kDraggedType = QStringLiteral("dragged_type");
const QString kHttpProxy = QStringLiteral("http_proxy");
const QString kHttpsProxy = QStringLiteral("https_proxy");
// Any public site: the addresses only ask the system which proxy each scheme uses.
const QUrl kHttpProbeUrl(QStringLiteral("http://example.com/"));
const QUrl kHttpsProbeUrl(QStringLiteral("https://example.com/"));

// Base64 of the UTF-8 bytes has no quotes or line breaks, whatever the text holds; "abc" becomes
// "YWJj".
QString base64Text(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// The console's copy: the run's secret, and every variable whose name says it is secret, hidden.
QVariantMap consoleVariables(QVariantMap variables, const QString& secretName)
{
    // The contains() check keeps the mask from adding a variable that the run does not have.
    if (!secretName.isEmpty() && variables.contains(secretName))
        variables.insert(secretName, TaskDescriptionWriter::kMaskedValue);
    return TaskDescriptionWriter::obfuscateVariables(variables);
}

QString osReleaseVersionId()
{
    QFile file(QStringLiteral("/etc/os-release"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Task::versionIdOfOsRelease(QString::fromUtf8(file.readAll()));
}

} // namespace

std::shared_ptr<Task> Task::create()
{
    // A task has to live in a shared_ptr, because generateTaskDescription() calls
    // shared_from_this() for the keyring callback.
    return std::shared_ptr<Task>(new Task());
}

Task::~Task() = default;

void Task::generateTaskDescription(bool masked, DescriptionCompletion done)
{
    // Asked first and read last: the lookup thread's answer, and on a session's first run the proxy
    // library's loading, take place while the rest is gathered.
    auto proxies = std::make_shared<ProxyLookup>(lookUpProxies());
    // A copy, so that values added for one run, the secret among them, do not stay in the task.
    QVariantMap variables = m_variables;

    if (m_gridAction) {
        bool ok = false;
        // The action is read again, so edits saved since the task was set up count. A null result
        // with ok true means it was deleted; with ok false the read itself failed.
        GridActionPtr current = GridDatabase::sharedGridDatabase().getGridActionWithId(m_gridAction->aId(), &ok);
        if (!current) {
            qCWarning(lcEngine).noquote() << (ok ? QStringLiteral("The grid action %1 no longer exists")
                                                 : QStringLiteral("Error reading the grid action %1"))
                                                 .arg(m_gridAction->aId());
            done(refuse(ok ? QStringLiteral("The action '%1' no longer exists").arg(m_gridAction->name())
                           : QStringLiteral("The action '%1' could not be read").arg(m_gridAction->name())));
            return;
        }
        m_gridAction = current;
        m_actionFile = current->actionFile();
        // Inserting a whole map replaces the values of names both hold, so the action's own
        // settings win over the task's variables.
        variables.insert(current->extraVariables());
        if (variables.contains(kPathVariable))
            variables.insert(kPathVariable,
                             TaskDescriptionWriter::escapeQuotes(variables.value(kPathVariable).toString()));
    }
    if (!m_actionFile) {
        const QString type = m_gridAction ? m_gridAction->type() : QString();
        qCWarning(lcEngine).noquote() << QStringLiteral("Can't find the '%1' underlying action file.").arg(type);
        done(refuse(QStringLiteral("The action '%1' is not installed").arg(type)));
        return;
    }
    if (!m_actionFile->optionsNibNeedsKeychain()) {
        done(describe(masked, std::move(variables), QString(), *proxies));
        return;
    }
    // Without a stored action there is no saved secret to look up, so it is taken from the
    // variables themselves.
    if (!m_gridAction) {
        const QString secretName = addConnectionTestSecret(variables);
        done(describe(masked, std::move(variables), secretName, *proxies));
        return;
    }
    // The callback owns all it needs: the shared pointer keeps the task alive until the keyring
    // answers, and the variables and done are moved in, so nothing after this call may use them.
    m_gridAction->retrieveKeychainPasswordShowingErrors(
        false, true, nullptr,
        [self = shared_from_this(), masked, variables = std::move(variables), proxies,
         done = std::move(done)](const std::optional<QVariantMap>& secret) mutable {
            // No value means the secret could not be read, and the edit window opens for the
            // action. An empty map is different: the run goes on without a secret, and firstKey()
            // must not be called on it.
            if (!secret) {
                EngineHooks::shared().editing.showEditWindowForAction(self->m_gridAction);
                done(self->refuse(QStringLiteral("The password of the action '%1' could not be read from the keyring")
                                      .arg(self->m_gridAction->name())));
                return;
            }
            const QString secretName = secret->isEmpty() ? QString() : secret->firstKey();
            if (!secretName.isEmpty()) {
                variables.insert(secretName, secret->value(secretName));
                // This variable holds the name of the secret's variable, not the secret.
                variables.insert(kPasswordVariable, secretName);
            }
            done(self->describe(masked, std::move(variables), secretName, *proxies));
        });
}

std::optional<QString>
Task::describe(bool masked, QVariantMap variables, const QString& secretName, ProxyLookup& proxies)
{
    // Read from the task's own variables, so an action's setting called "dragged_type" cannot
    // change how the items are written.
    const bool filesDragged = m_variables.value(kDraggedType).toString() == QLatin1String("files");
    const QString itemsLine = TaskDescriptionWriter::itemsLine(m_items, filesDragged);
    // Later inserts win: constants replace user settings, system values replace constants, and
    // proxy values replace all of them.
    if (const std::optional<QVariantMap> constants = constantVariablesForActionFile(*m_actionFile))
        variables.insert(*constants);
    variables.insert(systemVariables());
    variables.insert(proxyVariables(proxies));

    // Built even for a real run, so the console has a text with the secrets hidden. A masked
    // request ends here and is not checked for record breaks.
    QString maskedDescription = TaskDescriptionWriter::description(m_actionFile->taskPath(), m_event,
                                                                   consoleVariables(variables, secretName), itemsLine);
    if (masked)
        return maskedDescription;
    // Checked after the merge, since the value could come from any of the sources above, and
    // before the masked text is stored.
    if (refuseRecordBreak(m_actionFile->taskPath(), variables))
        return std::nullopt;
    m_maskedDescription = std::move(maskedDescription);
    return TaskDescriptionWriter::description(m_actionFile->taskPath(), m_event, variables, itemsLine);
}

QString Task::addConnectionTestSecret(QVariantMap& variables) const
{
    // The pane's current values hold the secret as the user typed it.
    std::unique_ptr<OptionsPane> pane = m_actionFile->newOptionsViewController();
    if (!pane)
        return {};
    pane->loadView();
    pane->setContent(variables);
    const QString name = pane->keychainPasswordKey();
    if (name.isEmpty() || !variables.contains(name))
        return {};
    variables.insert(kPasswordVariable, name);
    // The typed text is replaced in place by its Base64 form, so the encoded value is what reaches
    // the description.
    variables.insert(name, base64Text(variables.value(name).toString()));
    return name;
}

QVariantMap Task::systemVariables() const
{
    QVariantMap variables {
        {QStringLiteral("support_folder"), DirectoryLocations::applicationSupportDirectory()},
        {QStringLiteral("tmp_folder"), QDir::tempPath()},
        {QStringLiteral("app_version"), QStringLiteral(QUILLBIN_VERSION)},
        {QStringLiteral("os_version"), macOSVersion()},
    };
    if (ProcessInformation::isArm64(ProcessInformation::machineHardwareName()))
        variables.insert(QStringLiteral("apple_silicon"), QStringLiteral("1"));
    if (UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DisableSSLVerify")))
        variables.insert(QStringLiteral("disable_ssl_verify"), QStringLiteral("1"));
    return variables;
}

std::nullopt_t Task::refuse(const QString& reason)
{
    m_refusalReason = reason;
    return std::nullopt;
}

bool Task::refuseRecordBreak(const QString& actionPath, const QVariantMap& variables)
{
    const std::optional<TaskDescriptionWriter::RecordBreak> found
        = TaskDescriptionWriter::findRecordBreak(actionPath, m_event, variables);
    if (!found)
        return false;
    // A secret must not appear in the alert, so only its variable's name is shown. Other values
    // are shown in full, so the user can find the file or folder to rename.
    const QString shown = TaskDescriptionWriter::isMaskedVariableName(found->name) ? found->name : found->value;
    qCWarning(lcEngine).noquote() << QStringLiteral("Refused to run a task: the value of \"%1\" holds a line that "
                                                    "would start another record of the task description")
                                         .arg(found->name);
    refuse(QStringLiteral("This value holds a line break followed by a line that the action would read as another "
                          "of its settings, so the action was not run:\n\n%1\n\nRename the file or folder and try "
                          "again.")
               .arg(shown));
    AlertHelper::showCriticalAlertWithTitle(QStringLiteral("Failed to launch task"), m_refusalReason);
    return true;
}

// Needs an earlier generateTaskDescription() with masking off, which fills m_maskedDescription,
// and the path of the written file.
void Task::appendDebugConsoleInfo()
{
    TaskConsole& console = TaskConsole::shared();
    const QString fileName = QFileInfo(m_taskDescriptionPath).fileName();
    console.appendBoldDebugOutput(QStringLiteral("\n[Launching task with command line: ")
                                  + QStringLiteral("runner.rb %1]\n\n").arg(fileName));
    console.appendDebugOutput(QStringLiteral("Task description file %1:\n\n").arg(fileName), TaskConsole::Color::Text);
    console.appendDebugOutput(m_maskedDescription, TaskConsole::Color::Text);
    console.appendDebugOutput(QStringLiteral("\n"), TaskConsole::Color::Text);
}

std::optional<QString> Task::writeTaskDescriptionFile(const QString& taskDescription)
{
    QString folderError;
    const QString folder = DirectoryLocations::tasksDirectory(&folderError);
    if (!folderError.isEmpty())
        qCWarning(lcEngine).noquote() << QStringLiteral("Error creating folder at %1\n%2").arg(folder, folderError);

    const QByteArray data = taskDescription.toUtf8();
    // The file holds the action's secret: it is made 0600 aside and then given its name, which never
    // replaces a file that appeared under that name meanwhile.
    QTemporaryFile aside(folder + QStringLiteral("/.task-XXXXXX.tmp"));
    // The flush brings out errors, such as a full disk, that a buffered write() does not report.
    // On a return before the rename the temporary file removes itself, and the secret with it.
    if (!aside.open() || aside.write(data) != data.size() || !aside.flush()) {
        qCWarning(lcEngine).noquote()
            << QStringLiteral("Error writing task description file %1\n%2").arg(aside.fileName(), aside.errorString());
        return refuse(QStringLiteral("Could not write the task description file: %1").arg(aside.errorString()));
    }
    aside.close();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = generateTaskDescriptionPath();
        if (QFile::rename(aside.fileName(), path)) {
            aside.setAutoRemove(false);
            return path;
        }
        // A failed rename with the target still absent is no name clash, so another name would not
        // help. A clash tries the next name, up to 100 times.
        if (!QFileInfo::exists(path)) {
            qCWarning(lcEngine).noquote()
                << QStringLiteral("Error writing task description file %1\n%2").arg(path, aside.errorString());
            return refuse(QStringLiteral("Could not write the task description file: %1").arg(aside.errorString()));
        }
    }
    qCWarning(lcEngine).noquote() << QStringLiteral("Error writing task description file %1\n%2")
                                         .arg(folder, QStringLiteral("no free file name"));
    return refuse(QStringLiteral("Could not write the task description file: no free file name"));
}

void Task::cleanup()
{
    if (m_taskDescriptionPath.isEmpty())
        return;
    // AbandonedTaskFiles::remove() obeys the same setting, so a kept file also survives the next
    // launch.
    if (UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("KeepTaskDescriptionFiles")))
        return;
    QFile file(m_taskDescriptionPath);
    if (!file.remove() && file.exists())
        qCWarning(lcEngine).noquote() << QStringLiteral("Error deleting task description file with path (%1): %2")
                                             .arg(m_taskDescriptionPath, file.errorString());
}

std::shared_ptr<Task> Task::copy() const
{
    // Only the inputs of a run are copied. Leaving out the description path keeps the copy's
    // cleanup() from deleting this task's file.
    std::shared_ptr<Task> task = create();
    task->m_event = m_event;
    task->m_gridAction = m_gridAction;
    task->m_actionFile = m_actionFile;
    task->m_items = m_items;
    task->m_variables = m_variables;
    return task;
}

std::optional<QVariantMap> Task::constantVariablesForActionFile(const ActionFile& actionFile)
{
    const std::unique_ptr<OptionsPane> pane = actionFile.newOptionsViewController();
    if (!pane)
        return std::nullopt;
    return pane->constantVariables();
}

QString Task::tasksDirectory()
{
    return DirectoryLocations::tasksDirectory();
}

QString Task::generateTaskDescriptionPath()
{
    const QString folder = tasksDirectory();
    QString path;
    do {
        // The check reserves nothing: another process can take the name before
        // writeTaskDescriptionFile() renames its file, which is why that method tries again.
        path = folder + QStringLiteral("/task-") + randomId();
    } while (QFileInfo::exists(path));
    return path;
}

QString Task::randomId()
{
    static const QString digits = QStringLiteral("123456789");
    QString id;
    // Five digits from 1 to 9 give 9^5 = 59049 possible names; bounded(9) returns an index from 0
    // to 8.
    for (int i = 0; i < 5; ++i)
        id += digits.at(QRandomGenerator::global()->bounded(int(digits.size())));
    return id;
}

ProxyLookup Task::lookUpProxies()
{
    // The order matters: proxyVariables() takes answer 0 for HTTP and answer 1 for HTTPS.
    return SystemProxies::lookUp({kHttpProbeUrl, kHttpsProbeUrl});
}

QVariantMap Task::proxyVariables(ProxyLookup& lookup)
{
    const QList<QList<SystemProxy>> proxies = lookup.proxies();
    // value() gives an empty list for a missing answer, which then adds no proxy variables.
    return proxyVariablesForProxies(proxies.value(0), proxies.value(1));
}

QVariantMap Task::proxyVariablesForProxies(const QList<SystemProxy>& httpProxies,
                                           const QList<SystemProxy>& httpsProxies)
{
    QVariantMap variables;
    const auto consider = [&variables](const SystemProxy& proxy, bool answeredForHttps) {
        const QString hostAndPort = QStringLiteral("%1:%2").arg(proxy.host).arg(proxy.port);
        // A local proxy goes to http_proxy whatever its type and whichever list it came from, and
        // does not set https_proxy.
        if (isLocalProxyHost(proxy.host)) {
            if (!variables.contains(kHttpProxy))
                variables.insert(kHttpProxy, QStringLiteral("http://") + hostAndPort);
            return;
        }
        if (proxy.type != SystemProxy::Type::Http)
            return;
        // The system gives HTTP-type proxies for both schemes; the one for the HTTPS address is the
        // HTTPS proxy.
        const QString& name = answeredForHttps ? kHttpsProxy : kHttpProxy;
        if (!variables.contains(name))
            variables.insert(name,
                             (answeredForHttps ? QStringLiteral("https://") : QStringLiteral("http://")) + hostAndPort);
    };
    for (const SystemProxy& proxy : httpProxies)
        consider(proxy, false);
    for (const SystemProxy& proxy : httpsProxies)
        consider(proxy, true);
    return variables;
}

bool Task::isLocalProxyHost(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost");
}

QString Task::macOSVersion()
{
    // Rolling distributions may have no VERSION_ID; the kernel release then stands in, so
    // "6.8.0-45-generic" gives "6.8.0".
    const QString versionId = osReleaseVersionId();
    return versionTriple(versionId.isEmpty() ? ProcessInformation::kernelRelease() : versionId);
}

// Read by hand, as versionIdOfOsRelease is: a regular expression's first use compiles it and loads the
// expression compiler, about a millisecond of every session's first run.
QString Task::versionTriple(const QString& versionText)
{
    const auto isDigit = [&versionText](qsizetype at) {
        return at < versionText.size() && versionText.at(at) >= u'0' && versionText.at(at) <= u'9';
    };
    long parts[3] = {0, 0, 0};
    qsizetype at = 0;
    while (at < versionText.size() && versionText.at(at).isSpace())
        ++at;
    // A later part needs a dot with a digit after it, and parts not reached stay 0: "24.04" gives
    // "24.4.0", "12." gives "12.0.0", and text that starts with a letter gives "0.0.0".
    for (int part = 0; part < 3; ++part) {
        if (part > 0) {
            if (at >= versionText.size() || versionText.at(at) != u'.' || !isDigit(at + 1))
                break;
            ++at;
        }
        const qsizetype start = at;
        while (isDigit(at))
            ++at;
        if (at == start)
            break;
        parts[part] = QStringView(versionText).sliced(start, at - start).toLong();
    }
    return QStringLiteral("%1.%2.%3").arg(parts[0]).arg(parts[1]).arg(parts[2]);
}

QString Task::versionIdOfOsRelease(const QString& osRelease)
{
    const QLatin1String key("VERSION_ID=");
    for (const QStringView line : QStringView(osRelease).tokenize(u'\n')) {
        if (!line.startsWith(key))
            continue;
        QStringView value = line.sliced(key.size());
        // Only an opening quote is dropped here. For a quoted 24.04 the closing quote is then at
        // index 5, the last position, so first(5) below returns 24.04.
        if (value.startsWith(u'"'))
            value = value.sliced(1);
        // The value ends at the line's end or at a quote that ends the line; a line with a quote
        // inside its value is not taken.
        const qsizetype quote = value.indexOf(u'"');
        if (quote < 0)
            return value.toString();
        if (quote == value.size() - 1)
            return value.first(quote).toString();
    }
    // An empty result, here or from an empty value, makes macOSVersion() use the kernel release.
    return {};
}
