/*
 * Runs the dialog that makes a new action from a language template or from a copy of an existing
 * action. One of the two develop methods fills the fields and shows the window; m_actionFile is
 * null for a new action and holds the source for a copy. Create then picks the source, checks the
 * input, has the library install it under the new name with a new header, and finally puts it on
 * the grid and opens its script. The fields' placeholders are real defaults, written whenever a
 * field is left empty.
 */
#include "DevelopActionController.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/develop/DevelopActionHeader.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/AlertHelper.h"
#include "platform/widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Keys of the user's saved choices; changing one forgets what was stored under it.
const QString kPreferredLanguage = QStringLiteral("DevelopPreferredLanguage");
const QString kIncludeComments = QStringLiteral("IncludeDevelopComments");
// These names are the list's entries, the stored preference and what createAction compares with,
// so they are not translated.
const QString kRuby = QStringLiteral("Ruby");
const QString kPython = QStringLiteral("Python");
// Looked up through getActionWithType, so they must match the templates' names exactly.
const QString kRubyTemplate = QStringLiteral("Custom Action Ruby Template");
const QString kPythonTemplate = QStringLiteral("Custom Action Python Template");

QCheckBox* checkBox(const QString& title, const QString& objectName, QWidget* parent)
{
    auto* box = new QCheckBox(title, parent);
    box->setObjectName(objectName);
    return box;
}

// An action's name becomes its file name in the user's Actions folder.
bool isUsableFileName(const QString& name)
{
    // "Tools/Zip" would point into a subfolder, and ".Zip" would be a hidden file.
    return !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
}

} // namespace

DevelopActionController::DevelopActionController(QWidget* parent)
    : QDialog(parent)
    , m_actionName(new QLineEdit(this))
    , m_actionDescription(new QPlainTextEdit(this))
    , m_actionCreator(new QLineEdit(this))
    , m_actionURL(new QLineEdit(this))
    , m_supportsDrags(checkBox(tr("Dragged"), QStringLiteral("supportsDrags"), this))
    , m_supportsClicks(checkBox(tr("Clicked"), QStringLiteral("supportsClicks"), this))
    , m_supportsFiles(checkBox(tr("Files"), QStringLiteral("supportsFiles"), this))
    , m_supportsText(checkBox(tr("Text"), QStringLiteral("supportsText"), this))
    , m_runsSandboxed(checkBox(tr("Runs sandboxed"), QStringLiteral("runsSandboxed"), this))
    , m_includeComments(checkBox(tr("Include explanatory comments"), QStringLiteral("includeComments"), this))
    , m_language(new QComboBox(this))
    , m_editScript([](const ActionFile& actionFile) { actionFile.editScript(); })
{
    setObjectName(QStringLiteral("DevelopAction"));
    setWindowTitle(tr("Develop Action"));
    m_actionName->setObjectName(QStringLiteral("actionName"));
    m_actionDescription->setObjectName(QStringLiteral("actionDescription"));
    // Tab moves on to the next field instead of being typed into the description.
    m_actionDescription->setTabChangesFocus(true);
    m_actionDescription->setFixedHeight(m_actionDescription->fontMetrics().lineSpacing() * 4);
    m_actionCreator->setObjectName(QStringLiteral("actionCreator"));
    m_actionURL->setObjectName(QStringLiteral("actionURL"));
    m_language->setObjectName(QStringLiteral("language"));
    m_language->addItems({kRuby, kPython});

    auto* events = new QHBoxLayout;
    events->addWidget(m_supportsClicks);
    events->addWidget(m_supportsDrags);
    events->addStretch();
    auto* types = new QHBoxLayout;
    types->addWidget(m_supportsFiles);
    types->addWidget(m_supportsText);
    types->addStretch();

    auto* form = new QFormLayout;
    form->addRow(tr("Name:"), m_actionName);
    form->addRow(tr("Description:"), m_actionDescription);
    form->addRow(tr("Creator:"), m_actionCreator);
    form->addRow(tr("URL:"), m_actionURL);
    form->addRow(tr("Events:"), events);
    form->addRow(tr("Dragged types:"), types);
    form->addRow(QString(), m_runsSandboxed);
    form->addRow(tr("Language:"), m_language);
    form->addRow(QString(), m_includeComments);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* create = buttons->addButton(tr("Create"), QDialogButtonBox::AcceptRole);
    create->setObjectName(QStringLiteral("createButton"));
    create->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The clicked signal comes only from the user, not from setChecked, so filling the form in
    // code does not run dragsClicked.
    connect(m_supportsDrags, &QCheckBox::clicked, this, &DevelopActionController::dragsClicked);
    // Goes to createAction rather than accept, so the dialog stays open with its input when a
    // check fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &DevelopActionController::createAction);
    connect(buttons, &QDialogButtonBox::rejected, this, &DevelopActionController::cancel);
}

QString DevelopActionController::examplePersonalUrl()
{
    return QStringLiteral("https://example.com/~yourname");
}

void DevelopActionController::setPlaceHolderStrings()
{
    m_actionDescription->setPlaceholderText(tr("Describes what your action will do."));
    m_actionCreator->setPlaceholderText(tr("Your name"));
    m_actionURL->setPlaceholderText(examplePersonalUrl());
}

// Keeps the two type boxes in step with Dragged. Ticking it selects Files alone, so there is at
// once a valid type; clearing it unticks and disables both.
void DevelopActionController::dragsClicked()
{
    const bool drags = m_supportsDrags->isChecked();
    m_supportsFiles->setChecked(drags);
    m_supportsText->setChecked(false);
    m_supportsFiles->setEnabled(drags);
    m_supportsText->setEnabled(drags);
}

void DevelopActionController::developActionWithName(const QString& suggestedName)
{
    // Clearing both makes createAction look for a template and addToGridAndEdit make a fresh grid
    // entry, whatever an earlier copy left behind.
    m_actionFile.reset();
    m_gridAction.reset();
    m_actionName->clear();
    m_actionDescription->clear();
    m_actionCreator->clear();
    m_actionURL->clear();
    // The suggestion is only a placeholder: the user can type straight away, and an untouched
    // field still yields this name.
    m_actionName->setPlaceholderText(suggestedName);
    setPlaceHolderStrings();

    m_supportsDrags->setChecked(true);
    m_supportsClicks->setChecked(true);
    m_supportsFiles->setChecked(true);
    m_supportsText->setChecked(false);
    m_runsSandboxed->setChecked(true);
    m_includeComments->setEnabled(true);
    m_includeComments->setChecked(UserDefaults::standardUserDefaults().boolForKey(kIncludeComments));
    // Called by hand because setChecked sends no clicked signal; it also enables the type boxes
    // again after a copy that had them disabled.
    dragsClicked();

    m_language->setEnabled(true);
    const int preferred = m_language->findText(UserDefaults::standardUserDefaults().stringForKey(kPreferredLanguage));
    // A preference naming no language of the list still leaves one chosen.
    m_language->setCurrentIndex(preferred >= 0 ? preferred : 0);
    m_actionName->setFocus();
    showWindow();
}

// Fills the form from an existing action. gridAction may be null, and the copy is then added to
// the grid like a new action.
void DevelopActionController::developActionByCopyingAction(const ActionFilePtr& actionFile,
                                                           const GridActionPtr& gridAction)
{
    // Comes before any field or member is touched, so a refused action leaves the dialog as it
    // was.
    if (!actionFile || !actionFile->checkValidMetadataAndDisplayErrors())
        return;
    m_actionFile = actionFile;
    m_gridAction = gridAction;
    // An action named "Resize" asks for a unique name starting with "Resize Copy".
    const QString newName = ActionFileParser::sharedActionFileParser().getUniqueNameForCopiedActionWithPrefix(
        QStringLiteral("%1 Copy").arg(actionFile->actionName()));

    m_actionName->setText(newName);
    m_actionName->selectAll();
    // The action's description holds line breaks as a backslash and an "n"; the field shows them
    // as real new lines.
    m_actionDescription->setPlainText(
        QString(actionFile->actionDescription()).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    m_actionCreator->setText(actionFile->creator());
    m_actionURL->setText(actionFile->url());
    m_actionName->setPlaceholderText(newName);
    setPlaceHolderStrings();

    m_supportsDrags->setChecked(actionFile->handlesDragged());
    m_supportsClicks->setChecked(actionFile->handlesClicked());
    m_supportsFiles->setChecked(actionFile->handlesFilesDragType());
    m_supportsText->setChecked(actionFile->handlesTextDragType());
    m_runsSandboxed->setChecked(actionFile->runsSandboxed());
    // The choice is locked for a copy. Being ticked, it makes createAction leave comments enabled
    // while the copy is installed.
    m_includeComments->setEnabled(false);
    m_includeComments->setChecked(true);
    // Sets only whether the boxes can be used; dragsClicked would also overwrite the types just
    // taken from the source.
    m_supportsFiles->setEnabled(m_supportsDrags->isChecked());
    m_supportsText->setEnabled(m_supportsDrags->isChecked());

    m_language->setCurrentText(actionFile->isPythonAction() ? kPython : kRuby);
    // The copy reuses the source's script, so its language cannot be chosen.
    m_language->setEnabled(false);
    m_actionName->setFocus();
    showWindow();
}

// Runs on Create. The order matters: the source must be known before anything is installed, and
// the checks come before the install, so a refused name writes no action.
void DevelopActionController::createAction()
{
    ActionFileParser& parser = ActionFileParser::sharedActionFileParser();
    if (!m_actionFile) {
        const QString title = m_language->currentText();
        // A title that is neither language gives an empty template name, which is handled like a
        // missing template.
        const QString templateName = title == kRuby ? kRubyTemplate : title == kPython ? kPythonTemplate : QString();
        m_actionFile = templateName.isEmpty() ? nullptr : parser.getActionWithType(templateName);
        if (!m_actionFile) {
            AlertHelper::showCriticalAlertWithTitle(tr("Could not find action template."),
                                                    tr("You should re-install Quillbin."));
            return;
        }
        UserDefaults::standardUserDefaults().setValue(kPreferredLanguage, title);
    }
    // Dropped before passesChecks, so that the search for an action of the same name does not rely
    // on a stale list.
    parser.invalidateActionsCache();

    // An empty field stands for its placeholder, the name included, so the name checked is the one written.
    const auto orPlaceholder = [](const QString& text, const QString& placeholder) {
        return text.isEmpty() ? placeholder : text;
    };
    const QString name = orPlaceholder(m_actionName->text(), m_actionName->placeholderText());
    if (!passesChecks(name))
        return;

    DevelopActionHeader header;
    header.name = name;
    header.description = orPlaceholder(m_actionDescription->toPlainText(), m_actionDescription->placeholderText());
    header.creator = orPlaceholder(m_actionCreator->text(), m_actionCreator->placeholderText());
    header.url = orPlaceholder(m_actionURL->text(), m_actionURL->placeholderText());
    header.supportsDrags = m_supportsDrags->isChecked();
    header.supportsClicks = m_supportsClicks->isChecked();
    header.supportsFiles = m_supportsFiles->isChecked();
    header.supportsText = m_supportsText->isChecked();
    header.runsSandboxed = m_runsSandboxed->isChecked();
    // Puts the final values back into the fields, so they show what is written: a creator left
    // empty now reads as its placeholder.
    m_actionName->setText(header.name);
    m_actionDescription->setPlainText(header.description);
    m_actionCreator->setText(header.creator);
    m_actionURL->setText(header.url);

    // A bundle is installed as a whole from its own path, a plain action from its script's path.
    const QString path = m_actionFile->isBundle() ? m_actionFile->bundlePath() : m_actionFile->taskPath();
    const EngineHooks::Library& library = EngineHooks::shared().library;
    // The switch stays set on the library, so it is turned back off right after this one install;
    // otherwise later ones would lose their comments too.
    library.setDisableComments(!m_includeComments->isChecked());
    // No result is taken here; addToGridAndEdit learns whether the install worked by looking for
    // the name.
    library.addActionBundleOrScriptWithPath(path, true, header.text(*m_actionFile), name);
    library.setDisableComments(false);

    UserDefaults::standardUserDefaults().setValue(kIncludeComments, m_includeComments->isChecked());
    close();
    addToGridAndEdit(name);
}

// Shows one alert for the first rule broken and returns false. With Dragged ticked and both types
// clear, the second rule is reported even if the name is taken as well. An action that is only
// clicked needs no type.
bool DevelopActionController::passesChecks(const QString& name)
{
    QString problem;
    if (!m_supportsDrags->isChecked() && !m_supportsClicks->isChecked())
        problem = tr("Action must handle at least one event.");
    else if (m_supportsDrags->isChecked() && !m_supportsFiles->isChecked() && !m_supportsText->isChecked())
        problem = tr("Action must handle at least one dragging type.");
    else if (ActionFileParser::sharedActionFileParser().getActionWithType(name))
        problem = tr("An action already exists with the same name. Action names must be unique.");
    else if (!isUsableFileName(name))
        problem = tr("Action names cannot contain \"/\" or begin with \".\".");
    if (problem.isEmpty())
        return true;
    AlertHelper::showCriticalAlertWithTitle(problem);
    return false;
}

// Finishes a creation once the install has been tried. A copy that came with a grid entry
// duplicates that entry; otherwise the installed action goes through the editing hook. Either way
// the script is opened last.
void DevelopActionController::addToGridAndEdit(const QString& name)
{
    ActionFileParser& parser = ActionFileParser::sharedActionFileParser();
    // The list may have been read again by passesChecks before the install, so it is dropped once
    // more to find the new action.
    parser.invalidateActionsCache();
    // A failed install has already told the user why; there is nothing to add or open.
    const ActionFilePtr installed = parser.getActionWithType(name);
    if (!installed || !installed->isUserScript())
        return;

    if (m_gridAction) {
        const GridActionPtr copy = m_gridAction->copy();
        // The number of actions in the category serves as the position: with 5 there already, the
        // copy gets 5 and goes to the end.
        copy->setPosition(GridDatabase::sharedGridDatabase().getNumActionsForCategoryId(GridAction::kActionsCategory));
        // Name and type both take the new name, the one under which the installed script was just
        // found, so the entry no longer carries the source's.
        copy->setName(name);
        copy->setType(name);
        copy->setCategory(GridAction::kActionsCategory);
        // Derived from the new name, so the copy does not keep the services key of the entry it
        // came from.
        copy->setServicesKey(GridAction::defaultServicesKeyForName(name));
        copy->create();
        // Without a script file for the entry, the copy stays on the grid and no editor is opened.
        if (const ActionFilePtr entry = copy->actionFile())
            m_editScript(*entry);
        return;
    }
    // Set before the hook is called, so the flag is already in place when the action is added.
    installed->setSkipConfig(true);
    EngineHooks::shared().editing.addAction(installed);
    m_editScript(*installed);
}

void DevelopActionController::cancel()
{
    close();
}

void DevelopActionController::showWindow()
{
    // The size is settled first, so the window is centred by its final measurements.
    adjustSize();
    WindowHelpers::showCentred(this);
}
