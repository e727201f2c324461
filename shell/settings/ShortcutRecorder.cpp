/*
 * Shows one shortcut's stored key combination in an edit field and writes a newly recorded one
 * back to the settings.
 */
#include "ShortcutRecorder.h"

#include "platform/os/UserDefaults.h"

ShortcutRecorder::ShortcutRecorder(const QString& shortcutName, QWidget* parent)
    : QKeySequenceEdit(parent)
    , m_shortcutName(shortcutName)
{
    setObjectName(shortcutName);
    setClearButtonEnabled(true);
    setFixedWidth(150);
    // Set before the connect below, so showing the stored keys does not run recorded() and write
    // them back.
    setKeySequence(
        QKeySequence(UserDefaults::standardUserDefaults().stringForKey(shortcutName), QKeySequence::PortableText));
    connect(this, &QKeySequenceEdit::keySequenceChanged, this, &ShortcutRecorder::recorded);
}

void ShortcutRecorder::recorded(const QKeySequence& keys)
{
    // A global shortcut is one combination; the field would otherwise wait for up to four.
    if (keys.count() > 1) {
        // "Ctrl+K, Ctrl+C" is cut to "Ctrl+K"; this change runs recorded() again, and that inner
        // call does the storing.
        setKeySequence(QKeySequence(keys[0]));
        return;
    }
    UserDefaults::standardUserDefaults().setValue(m_shortcutName, keys.toString(QKeySequence::PortableText));
    if (!keys.isEmpty())
        clearFocus();
}
