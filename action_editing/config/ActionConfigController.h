#pragma once

#include "engine/catalogue/ActionConfigType.h"
#include "engine/catalogue/ActionFile.h"
#include "engine/gridaction/GridAction.h"

#include <QImage>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class ActionImageWell;
class ActionOptionsController;
class AutoSelectingTextField;
class ClickableURLTextField;
class QLabel;
class QLineEdit;
class QPushButton;

// The add and edit window of a grid action: its name, icon and services key, what its catalogue
// entry says of it, and below them the action's options pane. Saving checks the window's fields and
// the pane, stores the grid action with its option values and icon, and rebuilds the grid.
//
// Each window serves one add or one edit and owns itself: once closed (saved, cancelled, by its close
// box or because the grid was rebuilt) it posts "QBActionConfigFinished" and is deleted, so whoever
// opened it keeps no reference to it. Main thread only.
class ActionConfigController : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kWindowName = QStringLiteral("ActionConfigWindow");

    // A new window that adds the entry to the grid, shown at once; nothing, after an alert, when the
    // entry's metadata is invalid.
    static ActionConfigController* showAddWindowForAction(const ActionFilePtr& actionFile);
    // A new window editing the grid action, shown at once; nothing, after an alert, when the
    // action's catalogue entry is missing or its metadata is invalid.
    static ActionConfigController* showEditWindowForAction(const GridActionPtr& gridAction);

    ~ActionConfigController() override;

    ActionConfigType configType() const { return m_configType; }
    const GridActionPtr& gridAction() const { return m_gridAction; }
    bool usingDefaultIcon() const { return m_usingDefaultIcon; }

    // "Add" or "Update": checks the fields and the pane, then stores the grid action and closes.
    void saveAction();
    // "Use Default": the action's own icon, or that of the folder or application its pane chose.
    void updateIcon();
    // Asks the action library whether a newer version of this user-installed action exists.
    void checkForActionUpdate();
    // Closes the window unless it is saving.
    void closeActionConfigWindows();

protected:
    // Escape cancels and Return in a one-line field presses Add or Update, as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ActionConfigController(ActionConfigType configType, ActionFilePtr actionFile, GridActionPtr gridAction);

    void buildWindow();
    void loadOptionsPane();
    void open();
    // Tab goes through the window from top to bottom, the pane's fields included, to the buttons.
    void orderTabs();
    void populateActionInfoFields();
    void showActionMetaInfo();
    bool validateFields();
    bool createAction();
    bool updateAction();
    void setActionImageDefault();
    void iconUpdated();
    void actionOptionsChanged(const QVariantMap& userInfo);

    ActionConfigType m_configType;
    ActionFilePtr m_actionFile;
    GridActionPtr m_gridAction;
    std::unique_ptr<ActionOptionsController> m_actionOptionsController;
    QString m_pathSetFromActionOptionsUpdateNotification;
    QImage m_imageSetFromActionOptionsUpdateNotification;
    bool m_usingDefaultIcon = false;
    bool m_ignoreWindowCloseNotification = false;
    bool m_finished = false;

    QLineEdit* m_actionName = nullptr;
    QLabel* m_actionDescription = nullptr;
    QLabel* m_actionHandlesLabel = nullptr;
    QLabel* m_actionHandles = nullptr;
    AutoSelectingTextField* m_servicesKey = nullptr;
    ClickableURLTextField* m_actionCreator = nullptr;
    QLabel* m_actionVersion = nullptr;
    ActionImageWell* m_actionImage = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_addUpdateButton = nullptr;
    QPushButton* m_updateImageButton = nullptr;
    QWidget* m_userActionControls = nullptr;
    QWidget* m_optionsView = nullptr;
};
