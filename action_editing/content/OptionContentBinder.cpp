/*
 * Each bind call sets up both directions: a signal connection that writes the control's value to
 * the content map, and a stored function that shows the map's value in the control. Binding alone
 * shows nothing; that waits for refresh(), which runs the stored functions in binding order.
 */
#include "OptionContentBinder.h"

#include "engine/gridaction/OptionValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

OptionContentBinder::OptionContentBinder(QVariantMap& content, QObject* parent)
    : QObject(parent)
    , m_content(content)
{
}

void OptionContentBinder::bind(QLineEdit* field, const QString& key)
{
    connect(field, &QLineEdit::textChanged, this, [this, key](const QString& text) {
        if (m_showing)
            return;
        if (text.isEmpty())
            m_content.remove(key);
        else
            m_content.insert(key, text);
    });
    // The stored function holds the bare pointer, so the control must still exist at every later
    // refresh().
    m_shows.append([this, field, key] { field->setText(m_content.value(key).toString()); });
}

void OptionContentBinder::bind(QCheckBox* checkBox, const QString& key)
{
    connect(checkBox, &QCheckBox::toggled, this, [this, key](bool checked) {
        if (!m_showing)
            m_content.insert(key, checked ? 1 : 0);
    });
    m_shows.append([this, checkBox, key] { checkBox->setChecked(OptionValues::boolValue(m_content.value(key))); });
}

void OptionContentBinder::bind(QComboBox* popUp, const QString& key)
{
    connect(popUp, &QComboBox::currentIndexChanged, this, [this, key](int index) {
        // The index is -1 when nothing is chosen, and the stored choice is then kept.
        if (!m_showing && index >= 0)
            m_content.insert(key, index);
    });
    m_shows.append([this, popUp, key] {
        const qint64 index = OptionValues::integerValue(m_content.value(key));
        // A stored 5 in a pop-up of three items shows the first item, yet the map keeps 5 until
        // the user picks another.
        popUp->setCurrentIndex(index >= 0 && index < popUp->count() ? int(index) : 0);
    });
}

void OptionContentBinder::refresh()
{
    m_showing = true;
    for (const std::function<void()>& show : std::as_const(m_shows))
        show();
    m_showing = false;
}
