#include "DebugConsoleController.h"

#include "engine/EngineHooks.h"
#include "platform/widgets/WindowHelpers.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr int kFontPointSize = 12;
// While output keeps coming, the view takes one batch this often; what comes and goes in between is
// never laid out. A person reading along sees no delay.
constexpr auto kBatchDelay = 50ms;
// New text per batch: a few milliseconds of work for the view, however fast the output comes.
constexpr qsizetype kBatchLength = 64 * 1024;
// Old text removed per batch. Text shown goes at most as fast as it came, so this catches up; a
// flood that drops the whole history at once is removed over a few batches.
constexpr qsizetype kRemovalLength = 4 * kBatchLength;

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
{
    setObjectName(QStringLiteral("DebugConsole"));
    setWindowTitle(tr("Action Console"));
    resize(760, 520);
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kBatchDelay);
    connect(&m_batchTimer, &QTimer::timeout, this, [this] {
        if (!showBatch() || (!m_history.hasChanges() && m_removalDue == 0))
            return;
        // Once the output pauses, the view catches up a batch at every turn of the event loop, so
        // input and repaints still go between.
        m_batchTimer.start(m_sinceAppend.hasExpired(kBatchDelay.count()) ? 0ms : kBatchDelay);
    });
}

void DebugConsoleController::makeControls()
{
    if (m_layout)
        return;
    m_editLast = new QPushButton(tr("Edit Last Action"), this);
    m_rerunLast = new QPushButton(tr("Rerun Last Task"), this);
    m_editLast->setObjectName(QStringLiteral("editLast"));
    m_rerunLast->setObjectName(QStringLiteral("rerunLast"));
    updateButtons();
    auto* clearButton = new QPushButton(tr("Clear"), this);
    clearButton->setObjectName(QStringLiteral("clear"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clearButton);
    buttons->addStretch();
    buttons->addWidget(m_editLast);
    buttons->addWidget(m_rerunLast);
    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(buttons);

    connect(clearButton, &QPushButton::clicked, this, &DebugConsoleController::clear);
    connect(m_editLast, &QPushButton::clicked, this, &DebugConsoleController::editLast);
    connect(m_rerunLast, &QPushButton::clicked, this, &DebugConsoleController::rerunLast);
}

void DebugConsoleController::updateButtons()
{
    if (!m_editLast)
        return;
    m_editLast->setEnabled(m_canEditLast);
    m_rerunLast->setEnabled(m_canRerunLast);
}

QPushButton* DebugConsoleController::editLastButton()
{
    makeControls();
    return m_editLast;
}

QPushButton* DebugConsoleController::rerunLastButton()
{
    makeControls();
    return m_rerunLast;
}

QPlainTextEdit* DebugConsoleController::debugOutput()
{
    if (m_debugOutput)
        return m_debugOutput;
    // Made when first needed: its document lays out text at once, which loads fonts and shaping that
    // an application whose console is never opened has no use for. The history holds the output
    // until then.
    makeControls();
    m_font = consoleFont();
    m_debugOutput = new QPlainTextEdit(this);
    m_debugOutput->setObjectName(QStringLiteral("debugOutput"));
    m_debugOutput->setReadOnly(true);
    // An undo stack would keep every character ever shown.
    m_debugOutput->setUndoRedoEnabled(false);
    m_debugOutput->setFont(m_font);
    m_debugOutput->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_layout->insertWidget(0, m_debugOutput);
    return m_debugOutput;
}

QColor DebugConsoleController::displayColor(Color color) const
{
    return color == Color::Red ? QColor(Qt::red) : palette().color(QPalette::Text);
}

void DebugConsoleController::appendDebugOutput(const QString& text, Color color)
{
    append(text, color, false);
}

void DebugConsoleController::appendBoldDebugOutput(const QString& text)
{
    m_canEditLast = true;
    m_canRerunLast = true;
    updateButtons();
    append(text, Color::Text, true);
}

void DebugConsoleController::append(const QString& text, Color color, bool bold)
{
    m_history.append(text, color, bold);
    m_sinceAppend.start();
    // A hidden console lays out nothing; it catches up when shown.
    if (isVisible() && !m_batchTimer.isActive())
        m_batchTimer.start(kBatchDelay);
}

QTextCharFormat DebugConsoleController::format(Color color, bool bold) const
{
    QTextCharFormat format;
    QFont font = m_font;
    font.setBold(bold);
    format.setFont(font);
    format.setForeground(displayColor(color));
    return format;
}

void DebugConsoleController::setVisible(bool visible)
{
    // Made before Qt lays the window out for showing, so that they show with it.
    if (visible)
        debugOutput();
    QWidget::setVisible(visible);
}

void DebugConsoleController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if ((m_history.hasChanges() || m_removalDue > 0) && !m_batchTimer.isActive())
        m_batchTimer.start(0ms);
}

void DebugConsoleController::showPendingOutput()
{
    m_batchTimer.stop();
    while (showBatch()) { }
}

bool DebugConsoleController::showBatch()
{
    const QString notice = m_history.droppedNotice();
    if (!m_history.hasChanges() && m_removalDue == 0 && notice == m_shownNotice)
        return false;
    const ConsoleHistory::Changes changes = m_history.takeChanges(kBatchLength);
    m_removalDue += changes.removedFromFront;
    QTextCursor cursor(debugOutput()->document());
    cursor.beginEditBlock();
    if (notice != m_shownNotice) {
        cursor.setPosition(int(m_shownNotice.size()), QTextCursor::KeepAnchor);
        cursor.insertText(notice, format(Color::Text, true));
        m_shownNotice = notice;
    }
    const qsizetype removed = std::min(m_removalDue, kRemovalLength);
    if (removed > 0) {
        cursor.setPosition(int(m_shownNotice.size()));
        cursor.setPosition(int(m_shownNotice.size() + removed), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_removalDue -= removed;
    }
    cursor.movePosition(QTextCursor::End);
    for (const ConsoleHistory::Piece& piece : changes.appended)
        cursor.insertText(piece.text, format(piece.color, piece.bold));
    cursor.endEditBlock();
    scrollToBottom();
    return true;
}

void DebugConsoleController::scrollToBottom()
{
    QScrollBar* bar = debugOutput()->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void DebugConsoleController::showDebugConsole()
{
    WindowHelpers::showCentred(this);
    EngineHooks::shared().grid.closeGrid();
}

void DebugConsoleController::clear()
{
    m_batchTimer.stop();
    m_history.clear();
    m_shownNotice.clear();
    m_removalDue = 0;
    if (m_debugOutput)
        m_debugOutput->clear();
}

void DebugConsoleController::editLast()
{
    m_lastRunTask.editScript();
}

void DebugConsoleController::disableRerun()
{
    m_canRerunLast = false;
    updateButtons();
}

void DebugConsoleController::rerunLast()
{
    if (!m_lastRunTask.rerun())
        disableRerun();
}
