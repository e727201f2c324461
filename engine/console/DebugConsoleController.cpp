/*
 * Shows the output of runs in a text window that makeShared() puts in place of the shared task
 * console. Both output functions end in append(), which writes at the end of the document and
 * scrolls there. Bold output also enables the two buttons that edit or rerun the last task. Those
 * act on m_lastRunTask and do nothing while it is unset.
 */
#include "DebugConsoleController.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/task/Task.h"
#include "engine/task/TasksController.h"
#include "platform/widgets/AlertHelper.h"
#include "platform/widgets/WindowHelpers.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kFontPointSize = 12;

QFont consoleFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(kFontPointSize);
    font.setBold(false);
    return font;
}

} // namespace

std::unique_ptr<DebugConsoleController> DebugConsoleController::makeShared()
{
    auto console = std::make_unique<DebugConsoleController>();
    // From now on every run writes here, whether or not the window was ever shown.
    console->m_taskConsole.emplace(TaskConsole::replaceShared(*console));
    return console;
}

DebugConsoleController::DebugConsoleController(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_debugOutput(new QTextEdit(this))
    , m_editLast(new QPushButton(tr("Edit Last Action"), this))
    , m_rerunLast(new QPushButton(tr("Rerun Last Task"), this))
    , m_font(consoleFont())
{
    setObjectName(QStringLiteral("DebugConsole"));
    setWindowTitle(tr("Action Console"));
    resize(760, 520);
    m_debugOutput->setObjectName(QStringLiteral("debugOutput"));
    m_debugOutput->setReadOnly(true);
    m_debugOutput->setFont(m_font);
    m_debugOutput->setLineWrapMode(QTextEdit::WidgetWidth);
    m_editLast->setObjectName(QStringLiteral("editLast"));
    m_rerunLast->setObjectName(QStringLiteral("rerunLast"));
    // Both stay off until the first bold output arrives.
    m_editLast->setEnabled(false);
    m_rerunLast->setEnabled(false);
    auto* clearButton = new QPushButton(tr("Clear"), this);
    clearButton->setObjectName(QStringLiteral("clear"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clearButton);
    buttons->addStretch();
    buttons->addWidget(m_editLast);
    buttons->addWidget(m_rerunLast);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_debugOutput);
    layout->addLayout(buttons);

    connect(clearButton, &QPushButton::clicked, this, &DebugConsoleController::clear);
    connect(m_editLast, &QPushButton::clicked, this, &DebugConsoleController::editLast);
    connect(m_rerunLast, &QPushButton::clicked, this, &DebugConsoleController::rerunLast);
}

// Every colour but Red becomes the palette's text colour at the time of writing; text already
// written keeps the colour it got.
QColor DebugConsoleController::displayColor(Color color) const
{
    return color == Color::Red ? QColor(Qt::red) : palette().color(QPalette::Text);
}

void DebugConsoleController::appendDebugOutput(const QString& text, Color color)
{
    append(text, displayColor(color), false);
}

void DebugConsoleController::appendBoldDebugOutput(const QString& text)
{
    m_editLast->setEnabled(true);
    m_rerunLast->setEnabled(true);
    append(text, displayColor(Color::Text), true);
}

void DebugConsoleController::append(const QString& text, const QColor& color, bool bold)
{
    QTextCharFormat format;
    // A copy, so that bold does not stick to m_font and carry over to later text.
    QFont font = m_font;
    font.setBold(bold);
    format.setFont(font);
    format.setForeground(color);
    // A separate cursor writes without moving the widget's own, and it may edit although the
    // widget is read-only for the user.
    QTextCursor cursor(m_debugOutput->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
    scrollToBottom();
}

void DebugConsoleController::scrollToBottom()
{
    QScrollBar* bar = m_debugOutput->verticalScrollBar();
    // The maximum is read after the insertion, since new text can raise it.
    bar->setValue(bar->maximum());
}

void DebugConsoleController::showDebugConsole()
{
    WindowHelpers::showCentred(this);
    EngineHooks::shared().grid.closeGrid();
}

void DebugConsoleController::clear()
{
    // Only the text goes; the last task and the state of its buttons stay, so it can still be
    // rerun.
    m_debugOutput->clear();
}

void DebugConsoleController::editLast()
{
    if (!m_lastRunTask)
        return;
    ActionFilePtr actionFile = m_lastRunTask->actionFile();
    // The task's own action file comes first, and the grid action's serves only when there is
    // none.
    if (!actionFile && m_lastRunTask->gridAction())
        actionFile = m_lastRunTask->gridAction()->actionFile();
    if (actionFile)
        actionFile->editScript();
}

void DebugConsoleController::rerunLast()
{
    if (!m_lastRunTask)
        return;
    ActionFileParser& parser = ActionFileParser::sharedActionFileParser();
    ActionFilePtr actionFile;
    // A grid action is looked up by its type, any other by its action name. For a grid action, a
    // missing entry or path is reported before a missing bundle, because those checks return
    // before the result of the lookup is tested.
    if (const GridActionPtr& gridAction = m_lastRunTask->gridAction()) {
        actionFile = parser.getActionWithType(gridAction->type());
        if (!gridAction->stillExists()) {
            AlertHelper::showCriticalAlertWithTitle(tr("Missing Grid Action"),
                                                    tr("The last run grid action could not be found."));
            // The button stays off until the next bold output enables it again.
            m_rerunLast->setEnabled(false);
            return;
        }
        if (gridAction->isReferencedPathMissing()) {
            AlertHelper::showCriticalAlertWithTitle(tr("Missing Path"),
                                                    tr("The path referenced by this action could not be found."));
            m_rerunLast->setEnabled(false);
            return;
        }
    } else if (const ActionFilePtr& last = m_lastRunTask->actionFile()) {
        actionFile = parser.getActionWithType(last->actionName());
    }
    // The file found only shows that the action still exists; the run gets the stored task. The
    // local pointer keeps that task alive should m_lastRunTask be replaced during the call.
    if (actionFile) {
        // Running makes a new description file and runner, and stores a fresh copy as the last task.
        const std::shared_ptr<Task> task = m_lastRunTask;
        TasksController::sharedTasksController().runTask(task);
        return;
    }
    // Reached when the lookup found nothing, and also when the task has neither a grid action nor
    // an action file.
    AlertHelper::showCriticalAlertWithTitle(tr("Missing Action Bundle"),
                                            tr("The last run action bundle could not be found."));
    m_rerunLast->setEnabled(false);
}
