/*
 * Offers the installed shortcuts in a combo box and stores the chosen name. Showing the pane
 * empties the list and asks for the names, which arrive in a callback that also selects the stored
 * one. A choice by the user is written to the content and posted as the action's new title.
 */
#include "RunShortcutOptionsPane.h"

#include "action_editing/EditingHooks.h"
#include "action_editing/panes/OptionsPaneText.h"
#include "engine/NotificationNames.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"

#include <QComboBox>
#include <QFormLayout>

namespace {

const QString kShortcutName = QStringLiteral("shortcut_name");

} // namespace

// The selector is not bound to the content: its items come later, so the methods below carry the
// value both ways themselves.
void RunShortcutOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    (void)binder;
    auto* form = new QFormLayout(&view);
    m_shortcutSelector = new QComboBox;
    m_shortcutSelector->setObjectName(QStringLiteral("shortcutSelector"));
    m_shortcutSelector->setMinimumContentsLength(24);
    // activated is emitted only for the user's own choice, so filling the list or selecting the
    // stored name does not rewrite the content or rename the action.
    QObject::connect(m_shortcutSelector, &QComboBox::activated, m_shortcutSelector, [this] { shortcutSelected(); });
    form->addRow(OptionsPaneText::tr("Shortcut:"), m_shortcutSelector);
}

void RunShortcutOptionsPane::displayView()
{
    populateShortcutsList();
}

void RunShortcutOptionsPane::populateShortcutsList()
{
    if (!m_shortcutSelector)
        return;
    // Cleared first because the pane can be shown more than once.
    m_shortcutSelector->clear();
    m_shortcutSelector->addItem(QString());
    // The list arrives once the tool has ended; a pane closed by then takes it nowhere.
    EditingHooks::shared().shortcuts.listInstalledShortcutNames(
        [this, selector = m_shortcutSelector](const QStringList& names) {
            if (!selector)
                return;
            for (const QString& name : names) {
                if (!name.isEmpty())
                    selector->addItem(name);
            }
            const QString stored = content().value(kShortcutName).toString();
            // The match is exact and case-sensitive. A stored name that is not in the list leaves
            // the empty item showing, while the content keeps the name.
            const int index = stored.isEmpty() ? -1 : selector->findText(stored);
            if (index >= 0)
                selector->setCurrentIndex(index);
        });
}

void RunShortcutOptionsPane::shortcutSelected()
{
    // Choosing the empty first item posts an empty title and stores an empty name.
    const QString title = m_shortcutSelector->currentText();
    NotificationCenter::defaultCenter().post(NotificationNames::kActionOptionsChanged,
                                             {{QStringLiteral("title"), title}});
    mutableContent().insert(kShortcutName, title);
}

bool RunShortcutOptionsPane::validateFields()
{
    return requireValues({{kShortcutName, "You must select a shortcut to run."}});
}
