/*
 * Runs one form for two jobs: starting an action from a language template and copying an existing
 * action. Both ways in set the fields and m_actionFile before showing the dialog, so nothing from
 * an earlier use decides the outcome. When the user accepts, a null m_actionFile leads to a
 * template, while a set one is used as the source. The fields then become a header, which must
 * pass the checks before the action is installed, the dialog closes and the new action is handed
 * on to the grid and the editor.
 */
#include "DevelopActionController.h"

#include "engine/catalogue/ActionFileParser.h"
#include "engine/develop/DevelopActionMaker.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/ContentScrollArea.h"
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

// Keys of stored preferences: with a changed string, choices saved earlier would no longer be
// found.
const QString kPreferredLanguage = QStringLiteral("DevelopPreferredLanguage");
const QString kIncludeComments = QStringLiteral("IncludeDevelopComments");

QCheckBox* checkBox(const QString& title, const QString& objectName, QWidget* parent)
{
    auto* box = new QCheckBox(title, parent);
    box->setObjectName(objectName);
    return box;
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
    // Tab moves on to the next field instead of typing a tab into the description.
    m_actionDescription->setTabChangesFocus(true);
    // Four line spacings high: at 17 pixels a line, that is 68.
    m_actionDescription->setFixedHeight(m_actionDescription->fontMetrics().lineSpacing() * 4);
    m_actionCreator->setObjectName(QStringLiteral("actionCreator"));
    m_actionURL->setObjectName(QStringLiteral("actionURL"));
    m_language->setObjectName(QStringLiteral("language"));
    // The order counts: index 0 is the fallback for an unknown stored preference. The same strings
    // select the template and are saved as the preference.
    m_language->addItems({DevelopActionMaker::kRuby, DevelopActionMaker::kPython});

    auto* events = new QHBoxLayout;
    events->addWidget(m_supportsClicks);
    events->addWidget(m_supportsDrags);
    events->addStretch();
    auto* types = new QHBoxLayout;
    types->addWidget(m_supportsFiles);
    types->addWidget(m_supportsText);
    types->addStretch();

    // The fields scroll on a screen too small for them; the buttons stay in view below.
    auto* fields = new QWidget;
    fields->setObjectName(QStringLiteral("developFields"));
    // Rows added to this layout make their widgets children of the fields widget instead of the
    // dialog, which is why they scroll with it.
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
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
    // The stretch of 1 gives spare height to the fields, not to the buttons.
    layout->addWidget(new ContentScrollArea(fields, this), 1);
    layout->addWidget(buttons);

    // Listens to clicked, not toggled, so that setChecked() in the code that fills the form does
    // not overwrite the drag types it sets.
    connect(m_supportsDrags, &QCheckBox::clicked, this, &DevelopActionController::dragsClicked);
    // The button box does not close the dialog by itself, so createAction() can return early and
    // leave it open for another try.
    connect(buttons, &QDialogButtonBox::accepted, this, &DevelopActionController::createAction);
    connect(buttons, &QDialogButtonBox::rejected, this, &DevelopActionController::cancel);
}

// Besides being a hint, this is the URL written to the header when the field is left empty.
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

// Each click starts the types afresh: switching drags on selects files only, switching them off
// clears and disables both. An earlier choice of text is not restored.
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
    // Clearing these makes createAction() start from a template; an action copied earlier would
    // otherwise still be its source.
    m_actionFile.reset();
    m_gridAction.reset();
    m_actionName->clear();
    m_actionDescription->clear();
    m_actionCreator->clear();
    m_actionURL->clear();
    // The suggestion is only a placeholder, so typing replaces it and leaving the field empty
    // accepts it.
    m_actionName->setPlaceholderText(suggestedName);
    setPlaceHolderStrings();

    m_supportsDrags->setChecked(true);
    m_supportsClicks->setChecked(true);
    m_supportsFiles->setChecked(true);
    m_supportsText->setChecked(false);
    m_runsSandboxed->setChecked(true);
    m_includeComments->setEnabled(true);
    m_includeComments->setChecked(UserDefaults::standardUserDefaults().boolForKey(kIncludeComments));
    // setChecked() does not emit clicked, so the handler is called directly. It leaves files
    // checked, text unchecked and both boxes enabled.
    dragsClicked();

    m_language->setEnabled(true);
    const int preferred = m_language->findText(UserDefaults::standardUserDefaults().stringForKey(kPreferredLanguage));
    // A preference naming no language of the list still leaves one chosen.
    m_language->setCurrentIndex(preferred >= 0 ? preferred : 0);
    m_actionName->setFocus();
    showWindow();
}

void DevelopActionController::developActionByCopyingAction(const ActionFilePtr& actionFile,
                                                           const GridActionPtr& gridAction)
{
    // Checked before anything is changed, so a null or refused action leaves the form as it was
    // and opens no window.
    if (!actionFile || !actionFile->checkValidMetadataAndDisplayErrors())
        return;
    m_actionFile = actionFile;
    m_gridAction = gridAction;
    // For an action named "Zip" the prefix passed on is "Zip Copy".
    const QString newName = ActionFileParser::sharedActionFileParser().getUniqueNameForCopiedActionWithPrefix(
        QStringLiteral("%1 Copy").arg(actionFile->actionName()));

    m_actionName->setText(newName);
    m_actionName->selectAll();
    // The metadata writes a line break as a backslash followed by n, which becomes a real one for
    // editing. The replacement works on a copy, as replace() changes its string in place.
    m_actionDescription->setPlainText(
        QString(actionFile->actionDescription()).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    m_actionCreator->setText(actionFile->creator());
    m_actionURL->setText(actionFile->url());
    // The same name is the placeholder too, so emptying the field still yields the unique name.
    m_actionName->setPlaceholderText(newName);
    setPlaceHolderStrings();

    m_supportsDrags->setChecked(actionFile->handlesDragged());
    m_supportsClicks->setChecked(actionFile->handlesClicked());
    m_supportsFiles->setChecked(actionFile->handlesFilesDragType());
    m_supportsText->setChecked(actionFile->handlesTextDragType());
    m_runsSandboxed->setChecked(actionFile->runsSandboxed());
    m_includeComments->setEnabled(false);
    m_includeComments->setChecked(true);
    // Only the enabled state follows the drags box here. Calling dragsClicked() instead would
    // replace the copied types with files alone.
    m_supportsFiles->setEnabled(m_supportsDrags->isChecked());
    m_supportsText->setEnabled(m_supportsDrags->isChecked());

    // An action that is not Python is shown as Ruby. The choice is locked, as the source file
    // already settles the language.
    m_language->setCurrentText(actionFile->isPythonAction() ? DevelopActionMaker::kPython : DevelopActionMaker::kRuby);
    m_language->setEnabled(false);
    m_actionName->setFocus();
    showWindow();
}

void DevelopActionController::createAction()
{
    ActionFileParser& parser = ActionFileParser::sharedActionFileParser();
    if (!m_actionFile) {
        const QString title = m_language->currentText();
        m_actionFile = DevelopActionMaker::templateForLanguage(title);
        // Without a template the dialog stays open and the stored language preference is
        // untouched.
        if (!m_actionFile)
            return;
        UserDefaults::standardUserDefaults().setValue(kPreferredLanguage, title);
    }
    parser.invalidateActionsCache();

    // An empty field stands for its placeholder, the name included, so the name checked is the one written.
    const auto orPlaceholder = [](const QString& text, const QString& placeholder) {
        // Only a text of length zero gives way to the placeholder; a single space is kept and goes
        // to the checks as typed.
        return text.isEmpty() ? placeholder : text;
    };
    DevelopActionHeader header;
    header.name = orPlaceholder(m_actionName->text(), m_actionName->placeholderText());
    header.description = orPlaceholder(m_actionDescription->toPlainText(), m_actionDescription->placeholderText());
    header.creator = orPlaceholder(m_actionCreator->text(), m_actionCreator->placeholderText());
    header.url = orPlaceholder(m_actionURL->text(), m_actionURL->placeholderText());
    header.supportsDrags = m_supportsDrags->isChecked();
    header.supportsClicks = m_supportsClicks->isChecked();
    header.supportsFiles = m_supportsFiles->isChecked();
    header.supportsText = m_supportsText->isChecked();
    header.runsSandboxed = m_runsSandboxed->isChecked();
    // A refused header leaves the dialog open with the fields just as the user left them.
    if (!DevelopActionMaker::passesChecks(header))
        return;
    // Written back only after the checks, so placeholders do not turn into typed text on a failed
    // try.
    m_actionName->setText(header.name);
    m_actionDescription->setPlainText(header.description);
    m_actionCreator->setText(header.creator);
    m_actionURL->setText(header.url);

    DevelopActionMaker::install(*m_actionFile, header, m_includeComments->isChecked());

    UserDefaults::standardUserDefaults().setValue(kIncludeComments, m_includeComments->isChecked());
    close();
    // Takes the name from the header, where an empty field is already resolved. The grid action is
    // null for a new action and the caller's for a copy.
    DevelopActionMaker::addToGridAndEdit(header.name, m_gridAction, m_editScript);
}

// The fields keep their contents, since both ways of opening the dialog fill them again.
void DevelopActionController::cancel()
{
    close();
}

void DevelopActionController::showWindow()
{
    // Sized before it is centred, as a later change of size would leave the window off centre.
    WindowHelpers::fitToContent(this);
    WindowHelpers::showCentred(this);
}
