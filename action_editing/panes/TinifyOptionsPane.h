#pragma once

#include "action_editing/panes/BoundOptionsPane.h"
#include "action_editing/panes/OutputFolderGroup.h"

#include <QPointer>

class QLineEdit;

// For a script action that compresses images through the Tinify service: the user's API key, cleaned
// of what comes with it when pasted, and where the results go.
class TinifyOptionsPane : public BoundOptionsPane
{
public:
    TinifyOptionsPane();

    // What is left of a typed or pasted key: of several lines, the first that is a key (20 or more
    // letters and digits, blanks around it aside); else the text without its other characters.
    static QString cleanedApiKey(const QString& text);

    void displayView() override;
    bool validateFields() override;
    QVariantMap saveOptions() override;
    QString localizedTitle() const override;

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    void controlTextDidChange();

    OutputFolderGroup m_outputFolder;
    QPointer<QLineEdit> m_apiKeyTextField;
};
