/*
 * Builds a login form from a description and keeps the stored login whole. The same field list
 * gives the controls and their content keys, and subclasses append rows through addControls().
 */
#include "LoginOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "engine/catalogue/ActionFile.h"

#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>

LoginOptionsPane::LoginOptionsPane(Description description)
    : m_description(std::move(description))
{
}

QString LoginOptionsPane::keychainAccountName() const
{
    if (!m_description.accountKey.isEmpty())
        return content().value(m_description.accountKey).toString();
    return actionFile() ? actionFile()->actionName() : QString();
}

// Looks for missing keys, not empty values: a user name stored without a password is removed too.
// With no credential keys listed, nothing is ever removed. The refresh makes the fields follow.
QVariantMap LoginOptionsPane::saveOptions()
{
    QVariantMap& values = mutableContent();
    const QStringList& keys = m_description.credentialKeys;
    if (std::any_of(keys.begin(), keys.end(), [&values](const QString& key) { return !values.contains(key); })) {
        for (const QString& key : keys)
            values.remove(key);
        refreshControls();
    }
    return values;
}

void LoginOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* form = new QFormLayout(&view);
    // as_const keeps the loop from detaching the shared list.
    for (const Field& field : std::as_const(m_description.fields)) {
        auto* edit = new QLineEdit;
        edit->setObjectName(field.objectName);
        if (field.secret)
            edit->setEchoMode(QLineEdit::Password);
        binder.bind(edit, field.key);
        form->addRow(OptionsPaneText::tr(field.label), edit);
    }
    addControls(*form);
}
