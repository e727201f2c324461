#pragma once

#include "engine/catalogue/ActionFile.h"
#include "engine/develop/DevelopActionMaker.h"
#include "engine/gridaction/GridAction.h"
#include "platform/core/SharedInstance.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The Develop Action dialog: a new script action made from the Ruby or Python template, or a copy of
// an installed action. It writes the action's metadata header, has the installer put the action into
// the user's Actions folder, adds it to the grid and opens its script for editing.
class DevelopActionController : public QDialog, public SharedInstance<DevelopActionController>
{
    Q_OBJECT
public:
    using EditScriptHandler = DevelopActionMaker::EditScriptHandler;

    static DevelopActionController& sharedDevelopActionController() { return shared(); }

    explicit DevelopActionController(QWidget* parent = nullptr);

    void developActionWithName(const QString& suggestedName);
    void developActionByCopyingAction(const ActionFilePtr& actionFile, const GridActionPtr& gridAction);
    void createAction();
    void cancel();
    void dragsClicked();
    void setPlaceHolderStrings();
    void showWindow();

    QLineEdit* actionName() const { return m_actionName; }
    QPlainTextEdit* actionDescription() const { return m_actionDescription; }
    QLineEdit* actionCreator() const { return m_actionCreator; }
    QLineEdit* actionURL() const { return m_actionURL; }
    QCheckBox* supportsDrags() const { return m_supportsDrags; }
    QCheckBox* supportsClicks() const { return m_supportsClicks; }
    QCheckBox* supportsFiles() const { return m_supportsFiles; }
    QCheckBox* supportsText() const { return m_supportsText; }
    QCheckBox* runsSandboxed() const { return m_runsSandboxed; }
    QCheckBox* includeComments() const { return m_includeComments; }
    QComboBox* language() const { return m_language; }
    const ActionFilePtr& actionFile() const { return m_actionFile; }
    const GridActionPtr& gridAction() const { return m_gridAction; }

    // Opens a new action's script; ActionFile::editScript unless a test replaces it.
    void setEditScriptHandler(EditScriptHandler handler) { m_editScript = std::move(handler); }

    static QString examplePersonalUrl();

private:
    QLineEdit* m_actionName;
    QPlainTextEdit* m_actionDescription;
    QLineEdit* m_actionCreator;
    QLineEdit* m_actionURL;
    QCheckBox* m_supportsDrags;
    QCheckBox* m_supportsClicks;
    QCheckBox* m_supportsFiles;
    QCheckBox* m_supportsText;
    QCheckBox* m_runsSandboxed;
    QCheckBox* m_includeComments;
    QComboBox* m_language;
    ActionFilePtr m_actionFile;
    GridActionPtr m_gridAction;
    EditScriptHandler m_editScript;
};
