/*
 * Runs the window in which a grid action is added or edited. The two static functions check the
 * entry, make the window and call open(), which loads the options pane, fills the fields, and only
 * then sets the tab order and size. While the window is open, notifications from the pane can
 * change the name and icon. saveAction validates the fields and the pane, then creates or updates
 * the grid action and closes the window if that worked. m_usingDefaultIcon is kept in step with
 * the image shown and is saved with the action.
 */
#include "ActionConfigController.h"

#include "action_editing/ActionOptionsController.h"
#include "action_editing/adding/GridActionAdder.h"
#include "action_editing/config/ActionImageWell.h"
#include "action_editing/config/ServicesKeyInUse.h"
#include "action_editing/panes/PanePaths.h"
#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/LocalizedActionNames.h"
#include "engine/desktop/DesktopOpener.h"
#include "engine/icons/Icons.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"
#include "platform/widgets/AutoSelectingTextField.h"
#include "platform/widgets/ClickableURLTextField.h"
#include "platform/widgets/ContentScrollArea.h"
#include "platform/widgets/HyperlinkHelpers.h"
#include "platform/widgets/MaxLengthTextFieldFormatter.h"
#include "platform/widgets/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Keys of the map that comes with kActionOptionsChanged; actionOptionsChanged reads them.
const QString kPath = QStringLiteral("path");
const QString kTitle = QStringLiteral("title");
const QString kImage = QStringLiteral("image");

// Panes whose "title" names the grid action.
const QStringList& titledPanes()
{
    static const QStringList panes
        = {QStringLiteral("RunShortcut"), QStringLiteral("ConvertImages"), QStringLiteral("CreateNote")};
    return panes;
}

// Panes that choose the folder or application the grid action works on.
const QStringList& pathPanes()
{
    static const QStringList panes
        = {QStringLiteral("ChooseApplication"), QStringLiteral("ChooseFolder"), QStringLiteral("ChooseFolderRename")};
    return panes;
}

QLabel* captionLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

} // namespace

// Starts from an empty grid action that createAction fills on saving, so cancelling leaves nothing
// behind in the grid. The window deletes itself on closing, so callers must not hold on to the
// returned pointer; it is null when the metadata was refused.
ActionConfigController* ActionConfigController::showAddWindowForAction(const ActionFilePtr& actionFile)
{
    if (!actionFile->checkValidMetadataAndDisplayErrors())
        return nullptr;
    auto* window = new ActionConfigController(ActionConfigType::Add, actionFile, std::make_shared<GridAction>());
    window->open();
    return window;
}

ActionConfigController* ActionConfigController::showEditWindowForAction(const GridActionPtr& gridAction)
{
    // One window per grid action: a second Edit brings forward the one open, with what is typed in it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* open = qobject_cast<ActionConfigController*>(window);
        // A closed window can still be among the top-level widgets until its deferred deletion
        // runs; the visibility test passes over it. Add windows are left out because their grid
        // action has not been stored yet.
        if (open && open->isVisible() && open->m_configType == ActionConfigType::Edit
            && open->m_gridAction->aId() == gridAction->aId()) {
            WindowHelpers::bringToFront(open);
            return open;
        }
    }
    ActionFileParser& catalogue = ActionFileParser::sharedActionFileParser();
    // Read afresh: the action may have been edited or updated since the catalogue was read.
    catalogue.invalidateActionsCache();
    const ActionFilePtr actionFile = catalogue.getActionWithType(gridAction->type());
    if (!actionFile) {
        AlertHelper::showCriticalAlertWithTitle(
            tr("Can't find the '%1' underlying action file.").arg(gridAction->type()),
            tr("Try reinstalling the action by redownloading and double clicking on it."));
        return nullptr;
    }
    if (!actionFile->checkValidMetadataAndDisplayErrors())
        return nullptr;
    auto* window = new ActionConfigController(ActionConfigType::Edit, actionFile, gridAction);
    window->open();
    return window;
}

// buildWindow() has to run before the options controller is made, because it creates
// m_optionsView, the widget the pane goes into. The grid action is handed over here so that it is
// in place when open() loads the pane.
ActionConfigController::ActionConfigController(ActionConfigType configType,
                                               ActionFilePtr actionFile,
                                               GridActionPtr gridAction)
    : m_configType(configType)
    , m_actionFile(std::move(actionFile))
    , m_gridAction(std::move(gridAction))
{
    setObjectName(kWindowName);
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    m_actionOptionsController = std::make_unique<ActionOptionsController>(m_optionsView);
    m_actionOptionsController->setGridAction(m_gridAction);

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationNames::kActionOptionsChanged,
                       [this](const QString&, const QVariantMap& userInfo) { actionOptionsChanged(userInfo); });
    center.addObserver(this, NotificationNames::kCloseActionConfigWindows,
                       [this](const QString&, const QVariantMap&) { closeActionConfigWindows(); });
}

ActionConfigController::~ActionConfigController() = default;

void ActionConfigController::buildWindow()
{
    m_actionImage = new ActionImageWell;
    connect(m_actionImage, &ActionImageWell::iconUpdated, this, &ActionConfigController::iconUpdated);
    m_updateImageButton = new QPushButton(tr("Use Default"));
    m_updateImageButton->setObjectName(QStringLiteral("updateImageButton"));
    connect(m_updateImageButton, &QPushButton::clicked, this, &ActionConfigController::updateIcon);

    m_actionName = new QLineEdit;
    m_actionName->setObjectName(QStringLiteral("actionName"));
    m_servicesKey = new AutoSelectingTextField;
    m_servicesKey->setObjectName(QStringLiteral("servicesKey"));
    m_servicesKey->setValidator(new MaxLengthTextFieldFormatter(m_servicesKey));
    // Room for two wide capitals and 16 pixels more, measured in the field's own font so that it
    // follows the user's font size.
    m_servicesKey->setFixedWidth(m_servicesKey->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    m_servicesKey->setAlignment(Qt::AlignCenter);

    // Most of the labels and fields are made without a parent; they get one when the layout
    // holding them is installed on a widget, and are deleted with the window.
    m_actionDescription = new QLabel;
    m_actionDescription->setObjectName(QStringLiteral("actionDescription"));
    m_actionDescription->setWordWrap(true);
    m_actionHandlesLabel = captionLabel(tr("Accepts:"));
    m_actionHandlesLabel->setObjectName(QStringLiteral("actionHandlesLabel"));
    m_actionHandles = new QLabel;
    m_actionHandles->setObjectName(QStringLiteral("actionHandles"));
    m_actionCreator = new ClickableURLTextField;
    m_actionCreator->setObjectName(QStringLiteral("actionCreator"));
    m_actionCreator->setOpenURLHandler([](const QUrl& url) {
        DesktopOpener::openAddress(url.toString());
        return true;
    });
    m_actionVersion = new QLabel;
    m_actionVersion->setObjectName(QStringLiteral("actionVersion"));

    auto* checkForUpdates = new QPushButton(tr("Check for Updates"));
    checkForUpdates->setObjectName(QStringLiteral("checkForUpdates"));
    connect(checkForUpdates, &QPushButton::clicked, this, &ActionConfigController::checkForActionUpdate);
    m_userActionControls = new QWidget;
    m_userActionControls->setObjectName(QStringLiteral("userActionControls"));
    auto* userActionRow = new QHBoxLayout(m_userActionControls);
    userActionRow->setContentsMargins(0, 0, 0, 0);
    userActionRow->addWidget(checkForUpdates);
    userActionRow->addStretch();

    auto* iconColumn = new QVBoxLayout;
    iconColumn->addWidget(m_actionImage, 0, Qt::AlignHCenter);
    iconColumn->addWidget(m_updateImageButton);
    iconColumn->addStretch();

    auto* actionMetaInfo = new QWidget;
    actionMetaInfo->setObjectName(QStringLiteral("actionMetaInfo"));
    auto* rows = new QFormLayout(actionMetaInfo);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    rows->addRow(captionLabel(tr("Description:")), m_actionDescription);
    rows->addRow(m_actionHandlesLabel, m_actionHandles);
    rows->addRow(captionLabel(tr("Creator:")), m_actionCreator);
    rows->addRow(captionLabel(tr("Version:")), m_actionVersion);
    rows->addRow(m_userActionControls);

    auto* infoBox = new QFrame;
    infoBox->setObjectName(QStringLiteral("infoBox"));
    infoBox->setFrameShape(QFrame::StyledPanel);
    // Wide enough for a description of a few lines, and for the window to match an options pane.
    infoBox->setMinimumWidth(410);
    auto* boxLayout = new QVBoxLayout(infoBox);
    boxLayout->addWidget(actionMetaInfo);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Name:"), m_actionName);
    fields->addRow(tr("Services Key:"), m_servicesKey);
    auto* fieldsColumn = new QVBoxLayout;
    fieldsColumn->addLayout(fields);
    fieldsColumn->addWidget(infoBox, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(iconColumn);
    top->addLayout(fieldsColumn, 1);

    m_optionsView = new QWidget;
    m_optionsView->setObjectName(QStringLiteral("optionsView"));
    // The options controller looks for this layout and adds the pane's title and frame to it. With
    // zero margins the frame lines up with the rest of the content.
    auto* optionsLayout = new QVBoxLayout(m_optionsView);
    optionsLayout->setContentsMargins(0, 0, 0, 0);

    m_cancelButton = new QPushButton(tr("Cancel"));
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    // Has no text yet: populateActionInfoFields writes "Add" or "Update" on it, depending on the
    // window's kind.
    m_addUpdateButton = new QPushButton;
    m_addUpdateButton->setObjectName(QStringLiteral("addUpdateButton"));
    m_addUpdateButton->setDefault(true);
    connect(m_addUpdateButton, &QPushButton::clicked, this, &ActionConfigController::saveAction);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_addUpdateButton);

    // All but the buttons scrolls on a screen too small for a long description or a tall pane.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("configContent"));
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->addLayout(top);
    contentColumn->addWidget(m_optionsView);
    contentColumn->addStretch();

    auto* window = new QVBoxLayout(this);
    // Only the scroll area stretches, so extra height goes to the content while the buttons keep
    // their size at the bottom.
    window->addWidget(new ContentScrollArea(content, this), 1);
    window->addLayout(buttons);
}

// The image host's account pane is not offered here. The catalogue entry keeps its pane name all the
// same: every run of the action still finds its account's values through it.
void ActionConfigController::loadOptionsPane()
{
    const QString pane = m_actionFile->optionsNib();
    if (!pane.isEmpty() && pane != QLatin1String("Imgur"))
        m_actionOptionsController->showOptionsForActionFile(m_actionFile, m_configType);
    // Without a pane the area is hidden, so it takes no space when the window is fitted to its
    // content.
    m_optionsView->setVisible(m_actionOptionsController->optionsViewController() != nullptr);
}

// The order matters: the pane's widgets must exist before the tab order is worked out, and pane
// and texts must both be in place before the window is fitted to its content.
void ActionConfigController::open()
{
    loadOptionsPane();
    populateActionInfoFields();
    orderTabs();
    WindowHelpers::fitToContent(this);
    WindowHelpers::showCentred(this);
}

// Puts name, key and icon button first, Cancel and the save button last, and leaves the rest in
// the order Qt has them. A chain of icon button, name, key, pane field, Cancel, Add becomes name,
// key, icon button, pane field, Cancel, Add.
void ActionConfigController::orderTabs()
{
    // The name's row and the key's stand at the top, beside the icon and above its button.
    QList<QWidget*> order {m_actionName, m_servicesKey, m_updateImageButton};
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (!order.contains(widget) && widget != m_cancelButton && widget != m_addUpdateButton)
            order.append(widget);
    }
    order << m_cancelButton << m_addUpdateButton;
    // The list is complete before the first setTabOrder call, since that call rearranges the very
    // chain the loop above walks through.
    for (qsizetype index = 1; index < order.size(); ++index)
        setTabOrder(order[index - 1], order[index]);
}

void ActionConfigController::populateActionInfoFields()
{
    if (m_actionFile->metaValidationFailed())
        return;
    const QString actionName = m_actionFile->actionName();
    if (m_configType == ActionConfigType::Add) {
        m_actionName->setText(LocalizedActionNames::localizedStringForKey(actionName));
        m_servicesKey->setText(GridAction::defaultServicesKeyForName(actionName));
        setWindowTitle(tr("Add %1 Action").arg(actionName));
        m_addUpdateButton->setText(tr("Add"));
        // A bundle's own icon is already the default, so "Use Default" has nothing to do. For
        // other entries the image is cleared first and updateIcon() puts in a default if there is
        // one; a plain script stays without, and validateFields then insists that the user choose
        // an icon.
        if (m_actionFile->isBundle()) {
            m_actionImage->setImage(m_actionFile->icon());
            m_updateImageButton->setEnabled(false);
        } else {
            m_actionImage->setImage({});
            updateIcon();
        }
        // Set after updateIcon(), so that a new action starts out as using the default.
        // iconUpdated() clears it when the user supplies an image.
        m_usingDefaultIcon = true;
    } else if (m_configType == ActionConfigType::Edit) {
        const QString name = m_gridAction->name();
        m_actionName->setText(name);
        m_servicesKey->setText(m_gridAction->servicesKey());
        m_actionImage->setImage(m_gridAction->icon());
        m_usingDefaultIcon = m_gridAction->usingDefaultIcon();
        m_updateImageButton->setEnabled(!m_usingDefaultIcon);
        // An action of type "Open URL" named "News" gives "Edit Open URL - News"; if its name is
        // also "Open URL", the title is just "Edit Open URL". Both values go into one arg() call,
        // so a percent sign with a digit in the first is not taken for a placeholder.
        setWindowTitle(name == m_gridAction->type() ? tr("Edit %1").arg(name)
                                                    : tr("Edit %1 - %2").arg(m_gridAction->type(), name));
        m_addUpdateButton->setText(tr("Update"));
    } else {
        qCWarning(lcActionEditing) << "ERROR: configType not set in ActionConfigController";
        return;
    }
    showActionMetaInfo();
}

void ActionConfigController::showActionMetaInfo()
{
    m_userActionControls->setVisible(m_actionFile->isUserScript());

    QString description = m_actionFile->actionDescription();
    // Turns a written backslash and n into a real line break. This comes before the translation
    // lookup, so translations are found by the text with real line breaks.
    description.replace(QLatin1String("\\n"), QLatin1String("\n"));
    // Plain text is set before the description, so that markup characters in it are shown as they
    // are and not interpreted as formatting.
    m_actionDescription->setTextFormat(Qt::PlainText);
    // The text is only known at run time; tr() returns it unchanged when there is no translation.
    m_actionDescription->setText(tr(description.toUtf8().constData()));
    HyperlinkHelpers::detectAndAddLinks(m_actionDescription);

    m_actionHandles->setText(m_actionFile->handlesString());

    // A link needs both an address and a text to show. If either is missing, the creator is set as
    // plain text, which may be empty.
    if (!m_actionFile->url().isEmpty() && !m_actionFile->creator().isEmpty()) {
        m_actionCreator->addLink(m_actionFile->url(), m_actionFile->creator());
    } else {
        m_actionCreator->setTextFormat(Qt::PlainText);
        m_actionCreator->setText(m_actionFile->creator());
    }
    m_actionVersion->setText(m_actionFile->version().isEmpty() ? QStringLiteral("1.0") : m_actionFile->version());
}

// Stops at the first problem, so the user sees one alert at a time. An empty services key is
// allowed and skips the lookup in the grid.
bool ActionConfigController::validateFields()
{
    if (m_actionName->text().isEmpty()) {
        AlertHelper::showCriticalAlertWithTitle(tr("Name Required"), tr("You must enter a name for this action."));
        return false;
    }
    if (m_actionImage->image().isNull()) {
        AlertHelper::showCriticalAlertWithTitle(
            tr("No Icon Chosen"),
            tr("You must choose an icon for this action.\n\nDrag an image into the box or click 'Use Default' to use "
               "the actions default icon."));
        return false;
    }
    const QString servicesKey = m_servicesKey->text();
    if (servicesKey.isEmpty())
        return true;
    // When editing, the action's own id goes along, so that keeping its present key is not
    // reported as a clash with itself. An action being added has no stored id, and 0 is passed.
    const ServicesKeyInUse::Answer answer
        = ServicesKeyInUse::check(servicesKey, m_configType == ActionConfigType::Edit ? m_gridAction->aId() : 0);
    // Looked at before usedBy: when the grid could not be read, an empty usedBy says nothing about
    // whether the key is free.
    if (answer.readFailed) {
        AlertHelper::showCriticalAlertWithTitle(
            tr("Services Key Not Checked"),
            tr("The grid could not be read to check that services key '%1' is free. Try again.").arg(servicesKey));
        return false;
    }
    if (answer.usedBy) {
        AlertHelper::showCriticalAlertWithTitle(tr("Services Key In Use"),
                                                tr("Services key '%1' is already in use by the '%2' action.\nEnter a "
                                                   "different services key or leave this field blank.")
                                                    .arg(servicesKey, *answer.usedBy));
        return false;
    }
    return true;
}

// The window's own fields are checked before the pane's, and the pane is not asked if they fail,
// so two sets of alerts cannot pile up. If saving fails the window stays open with what was typed.
void ActionConfigController::saveAction()
{
    if (!validateFields() || !m_actionOptionsController->validateFields())
        return;
    // The rebuild that saving causes asks every configuration window to close; this one closes
    // itself once it has saved.
    m_ignoreWindowCloseNotification = true;
    if (m_configType == ActionConfigType::Add ? createAction() : updateAction())
        close();
}

bool ActionConfigController::createAction()
{
    GridAction& gridAction = *m_gridAction;
    gridAction.setName(m_actionName->text());
    gridAction.setServicesKey(m_servicesKey->text());
    gridAction.setIcon(m_actionImage->image());
    gridAction.setUsingDefaultIcon(m_usingDefaultIcon);
    // The pane's values are taken over in a callback, after add() has read the position and before
    // it stores the action. A secret that cannot be kept thus stops the action from being stored.
    return GridActionAdder::add(gridAction, *m_actionFile,
                                [this](GridAction& toSave) { return m_actionOptionsController->saveOptions(toSave); });
}

// Options come first, because a failed secret must stop the update before the database is touched.
// The icon is saved only after the database accepted the change, and the grid is prepared last,
// when both are in place.
bool ActionConfigController::updateAction()
{
    GridAction& gridAction = *m_gridAction;
    gridAction.setName(m_actionName->text());
    gridAction.setServicesKey(m_servicesKey->text());
    gridAction.setIcon(m_actionImage->image());
    gridAction.setUsingDefaultIcon(m_usingDefaultIcon);
    if (!m_actionOptionsController->saveOptions(gridAction))
        return false;
    gridAction.flagNetworkVolume();
    if (!gridAction.update()) {
        AlertHelper::showCriticalAlertWithTitle(tr("Action Not Updated"),
                                                tr("The changes could not be written to the grid's database."));
        return false;
    }
    Icons::sharedIcons().saveIcon(m_actionImage->image(), gridAction.aId());
    EngineHooks::shared().grid.prepareGrid();
    return true;
}

// Picks the icon by the entry's kind, both for the "Use Default" button and after a change in the
// pane. Bundles and sharing services go straight to the default; a built-in action first uses an
// image that came from its pane.
void ActionConfigController::updateIcon()
{
    if (m_actionFile->isBundle() || m_actionFile->isSharingService()) {
        setActionImageDefault();
    } else if (m_actionFile->isBuiltInAction()) {
        if (!m_imageSetFromActionOptionsUpdateNotification.isNull()) {
            m_actionImage->setImage(m_imageSetFromActionOptionsUpdateNotification);
            m_usingDefaultIcon = false;
            // The image is used once. With it cleared, the next click on "Use Default" takes the
            // other branch and brings back the action's own icon.
            m_imageSetFromActionOptionsUpdateNotification = QImage();
            // The page's icon is not the action's own, which "Use Default" gives back.
            m_updateImageButton->setEnabled(true);
        } else {
            setActionImageDefault();
        }
    }
    // A single script has no icon of its own: the user drops one.
}

void ActionConfigController::setActionImageDefault()
{
    // A path just chosen in the pane goes before the one the grid action refers to, so that the
    // icon follows the new choice even though it has not been saved yet.
    const QString path = m_pathSetFromActionOptionsUpdateNotification.isEmpty()
        ? m_gridAction->referencedPath()
        : m_pathSetFromActionOptionsUpdateNotification;
    QImage image;
    // The item's icon is used only for entries that ask for it. If there is no path, or the path
    // yields no icon, the entry's own icon is shown.
    if (!path.isEmpty() && m_actionFile->useSelectedItemNameAndIcon())
        image = Icons::iconForPath(path);
    if (image.isNull())
        image = m_actionFile->icon();
    m_actionImage->setImage(image);
    m_usingDefaultIcon = true;
    m_updateImageButton->setEnabled(false);
    // Cleared once used, so an old choice is not taken up again by a later call.
    m_pathSetFromActionOptionsUpdateNotification.clear();
}

// Runs when the image well reports a new icon: the image is now the user's own, and "Use Default"
// becomes available to undo it.
void ActionConfigController::iconUpdated()
{
    m_usingDefaultIcon = false;
    m_updateImageButton->setEnabled(true);
}

// Acts only on panes known to supply a name or icon; for others the notification changes nothing
// here.
void ActionConfigController::actionOptionsChanged(const QVariantMap& userInfo)
{
    const QString pane = m_actionFile->optionsNib();
    if (pane == QLatin1String("OpenURL")) {
        // The title is taken over even when empty, and a missing image is passed on as a null one,
        // which makes updateIcon() show the default icon.
        m_actionName->setText(userInfo.value(kTitle).toString());
        m_imageSetFromActionOptionsUpdateNotification = userInfo.value(kImage).value<QImage>();
        updateIcon();
    } else if (titledPanes().contains(pane)) {
        const QVariant title = userInfo.value(kTitle);
        // A missing or empty title leaves the name as it is, so clearing the pane's title field
        // does not wipe out the action's name.
        if (title.typeId() == QMetaType::QString && !title.toString().isEmpty())
            m_actionName->setText(title.toString());
    } else if (pathPanes().contains(pane) && m_actionFile->useSelectedItemNameAndIcon()) {
        const QString path = userInfo.value(kPath).toString();
        // Must be set before updateIcon(), because setActionImageDefault() reads the path from
        // this member and then clears it.
        m_pathSetFromActionOptionsUpdateNotification = path;
        updateIcon();
        m_actionName->setText(PanePaths::displayName(path));
    }
}

void ActionConfigController::checkForActionUpdate()
{
    EngineHooks::shared().library.checkForUpdatesForActionFile(m_actionFile, m_gridAction, m_configType);
}

// Answers a request to close that goes out to the configuration windows. A window that has started
// saving ignores it, as closing then would cut into its own save.
void ActionConfigController::closeActionConfigWindows()
{
    if (!m_ignoreWindowCloseNotification)
        close();
}

// Handles keys that the focused widget has not used itself. Escape closes only without modifiers;
// Return and the keypad's Enter press the save button, so they go through the same checks as a
// click.
void ActionConfigController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // A one-line field leaves Return to its window; a button or a text area uses it itself.
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && qobject_cast<QLineEdit*>(focusWidget())) {
        m_addUpdateButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ActionConfigController::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A window can receive more than one close event. exchange() sets the flag and returns its old
    // value, so the notification is posted for the first one only, whether the window was saved or
    // cancelled.
    if (!std::exchange(m_finished, true))
        NotificationCenter::defaultCenter().post(NotificationNames::kActionConfigFinished);
}
