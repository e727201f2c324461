/*
 * Holds an action's options in a map and attaches widgets to it only on demand: view() builds and
 * binds the controls once, and content set from outside reaches them through a refresh.
 */
#include "BoundOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "platform/gui/AlertHelper.h"

#include <QFormLayout>
#include <QLineEdit>

BoundOptionsPane::BoundOptionsPane()
    : m_binder(m_content)
{
}

// The window that shows the pane may still hold its widget; the pane's own controls go with it.
BoundOptionsPane::~BoundOptionsPane()
{
    // Null if no view was built or its window has already deleted it; delete then does nothing.
    delete m_view;
}

QWidget* BoundOptionsPane::view()
{
    if (!m_view) {
        m_view = new QWidget;
        buildView(*m_view, m_binder);
        // Shows content that was set before the controls existed.
        m_binder.refresh();
    }
    return m_view;
}

void BoundOptionsPane::setContent(const QVariantMap& content)
{
    m_content = content;
    refreshControls();
}

QLineEdit* BoundOptionsPane::addTextField(
    QFormLayout& form, OptionContentBinder& binder, const char* label, const QString& key, const QString& objectName)
{
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    binder.bind(field, key);
    form.addRow(OptionsPaneText::tr(label), field);
    return field;
}

void BoundOptionsPane::refreshControls()
{
    if (m_view)
        m_binder.refresh();
}

bool BoundOptionsPane::requireValues(const QList<RequiredValue>& required) const
{
    for (const RequiredValue& value : required) {
        // A missing key converts to an empty string as well; a single space counts as a value.
        if (m_content.value(value.key).toString().isEmpty()) {
            AlertHelper::showCriticalAlertWithTitle(OptionsPaneText::tr(value.message));
            return false;
        }
    }
    return true;
}
