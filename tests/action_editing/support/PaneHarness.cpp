/*
 * Hosts an options pane in a bare widget through ActionOptionsController and keeps a log of what
 * it does. The constructor loads the content and shows the pane; tests then work its controls by
 * object name, and call validate() and save(). Notifications and the results of both calls go into
 * one list in the order they happen, which transcript() joins with the alerts and the current
 * content.
 */
#include "PaneHarness.h"

#include "engine/catalogue/ActionFile.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/gridaction/GridAction.h"
#include "platform/core/NotificationCenter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

QString printed(const QVariantMap& values)
{
    // Compact JSON keeps the values on one line, with the keys in sorted order.
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Compact));
}

std::shared_ptr<const ActionFile> harnessEntry(const QString& paneName)
{
    ActionHeader header;
    header.actionName = QStringLiteral("Harness Action");
    header.optionsNib = paneName;
    return std::make_shared<ActionFile>(header);
}

} // namespace

PaneHarness::PaneHarness(const QString& paneName, const QVariantMap& content)
    : PaneHarness(harnessEntry(paneName), content)
{
}

PaneHarness::PaneHarness(std::shared_ptr<const ActionFile> actionFile, const QVariantMap& content)
    : m_gridAction(std::make_shared<GridAction>())
{
    new QVBoxLayout(&m_contentView);
    // The content and the observer are in place before the pane is shown, so the pane can read its
    // values and notifications sent while it loads are logged.
    m_gridAction->setExtraVariables(content);
    NotificationCenter::defaultCenter().addObserver(
        &m_observer, QStringLiteral("QBActionOptionsChanged"),
        [this](const QString&, const QVariantMap& userInfo) { m_lines.append("notification: " + printed(userInfo)); });
    m_host = std::make_unique<ActionOptionsController>(&m_contentView);
    m_host->setGridAction(m_gridAction);
    m_host->showOptionsForActionFile(std::move(actionFile), ActionConfigType::Add);
}

PaneHarness::~PaneHarness()
{
    // The callback writes to m_lines, which is destroyed before the host, so it must be
    // disconnected first.
    NotificationCenter::defaultCenter().removeObserver(&m_observer);
}

OptionsPane& PaneHarness::pane() const
{
    return *m_host->optionsViewController();
}

bool PaneHarness::setField(const QString& objectName, const QString& text)
{
    auto* field = m_contentView.findChild<QLineEdit*>(objectName);
    if (!field)
        return false;
    // Real key events pass through the field's validator and report each character as an edit,
    // which setText() would not do.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    return true;
}

bool PaneHarness::paste(const QString& objectName, const QString& text)
{
    auto* field = m_contentView.findChild<QLineEdit*>(objectName);
    if (!field)
        return false;
    field->selectAll();
    // Replaces the selection in a single change, where typing makes one per character.
    field->insert(text);
    return true;
}

bool PaneHarness::click(const QString& objectName)
{
    auto* button = m_contentView.findChild<QAbstractButton*>(objectName);
    if (!button)
        return false;
    // A disabled button ignores this, yet the result is still true.
    button->click();
    return true;
}

bool PaneHarness::choose(const QString& objectName, int index)
{
    auto* popUp = m_contentView.findChild<QComboBox*>(objectName);
    if (!popUp || index < 0 || index >= popUp->count())
        return false;
    // Signals a change only if the index differs from the current one.
    popUp->setCurrentIndex(index);
    // What a choice in the open list sends besides the change.
    emit popUp->activated(index);
    return true;
}

bool PaneHarness::validate()
{
    const bool valid = m_host->validateFields();
    m_lines.append(QStringLiteral("validate: %1").arg(valid ? "pass" : "fail"));
    return valid;
}

bool PaneHarness::save()
{
    // Does not validate first; tests call validate() themselves when they need it. The values are
    // logged even when saving fails.
    const bool saved = m_host->saveOptions(*m_gridAction);
    m_lines.append(QStringLiteral("save: %1 %2").arg(saved ? "ok" : "failed", printed(m_gridAction->extraVariables())));
    return saved;
}

QVariantMap PaneHarness::saved() const
{
    // Before the first save these are the values the harness was built with.
    return m_gridAction->extraVariables();
}

QString PaneHarness::transcript() const
{
    QStringList lines;
    // Alerts come first whenever they were raised, so their order relative to the logged lines is
    // not kept. A failed validation with an alert reads "alert: ...", "validate: fail", "content:
    // {...}".
    for (const AlertHelper::Alert& alert : m_alerts.alerts())
        lines.append(QStringLiteral("alert: ") + alert.text());
    lines.append(m_lines);
    lines.append(QStringLiteral("content: ") + printed(pane().content()));
    return lines.join('\n');
}
