#pragma once

#include <QKeySequenceEdit>

// A field that records one key combination and stores it, as Qt's portable key text ("Ctrl+Alt+G",
// "F3"), under the shortcut's name in the settings, where the global hot keys pick it up. Clearing
// it stores an empty text: no shortcut at all, rather than the default one back.
class ShortcutRecorder : public QKeySequenceEdit
{
    Q_OBJECT
public:
    ShortcutRecorder(const QString& shortcutName, QWidget* parent = nullptr);

    QString shortcutName() const { return m_shortcutName; }

private:
    void recorded(const QKeySequence& keys);

    QString m_shortcutName;
};
