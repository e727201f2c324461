#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// Keeps a pane's controls and its option content in step, in place of the bindings of an interface
// file: a text field edits a text value (an emptied field removes its key), a check box a truth value
// written as 1 or 0, a pop-up the index of its chosen item. The content map belongs to the pane and
// outlives the binder; refresh() shows what it holds now. Main thread only.
class OptionContentBinder : public QObject
{
public:
    explicit OptionContentBinder(QVariantMap& content, QObject* parent = nullptr);

    void bind(QLineEdit* field, const QString& key);
    void bind(QCheckBox* checkBox, const QString& key);
    void bind(QComboBox* popUp, const QString& key);
    // Shows the content in every bound control.
    void refresh();

private:
    QVariantMap& m_content;
    // One per bound control: shows the content's value in it.
    QList<std::function<void()>> m_shows;
    // Set while the content is being shown, so that the controls' change signals write nothing back.
    bool m_showing = false;
};
