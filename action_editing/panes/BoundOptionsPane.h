#pragma once

#include "action_editing/content/OptionContentBinder.h"
#include "engine/catalogue/OptionsPane.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <utility>

class QFormLayout;
class QLineEdit;

// An options pane whose controls edit its option content through one binder. The content is a
// plain map from the start, so the engine's short-lived panes (loadView, setContent, the keyring
// names) make no widget; the controls are built when the configuration window first asks for view().
class BoundOptionsPane : public OptionsPane
{
public:
    BoundOptionsPane();
    ~BoundOptionsPane() override;

    void setActionFile(std::shared_ptr<const ActionFile> actionFile) override { m_actionFile = std::move(actionFile); }
    QWidget* view() override;
    QVariantMap content() const override { return m_content; }
    void setContent(const QVariantMap& content) override;

protected:
    // Builds the controls into the pane's widget (which has no layout yet), binding each to its key;
    // every control's objectName is its outlet's name.
    virtual void buildView(QWidget& view, OptionContentBinder& binder) = 0;

    QVariantMap& mutableContent() { return m_content; }
    const std::shared_ptr<const ActionFile>& actionFile() const { return m_actionFile; }
    // Nothing until view() has been asked for.
    QWidget* loadedView() const { return m_view; }
    // A labelled row of the form with a text field bound to the key; the label is the English text,
    // translated here.
    static QLineEdit* addTextField(QFormLayout& form,
                                   OptionContentBinder& binder,
                                   const char* label,
                                   const QString& key,
                                   const QString& objectName);
    // Shows the content in the bound controls again, after the pane changed it itself.
    void refreshControls();

    struct RequiredValue
    {
        QString key;
        const char* message; // the English text, translated when shown
    };
    // Tests the keys in order; at the first one missing or empty, shows its message as a critical
    // alert without informative text and answers false.
    bool requireValues(const QList<RequiredValue>& required) const;

private:
    QVariantMap m_content;
    OptionContentBinder m_binder;
    std::shared_ptr<const ActionFile> m_actionFile;
    QPointer<QWidget> m_view;
};
