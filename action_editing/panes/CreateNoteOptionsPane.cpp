/*
 * Offers a folder list with a single entry and keeps the content and the action's title equal to
 * the selection. Both a choice by the user and the delayed step after display end in
 * folderSelected, which posts the title and stores the folder.
 */
#include "CreateNoteOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "engine/NotificationNames.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/NotificationCenter.h"

#include <QComboBox>
#include <QFormLayout>

#include <chrono>

namespace {

const QString kFolderName = QStringLiteral("folder_name");
const QString kNotesFolder = QStringLiteral("Notes");
// Once the window that shows the pane is ready to take the folder as the action's name.
constexpr std::chrono::milliseconds kChoiceDelay {200};

} // namespace

void CreateNoteOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    (void)binder;
    auto* form = new QFormLayout(&view);
    m_folderSelector = new QComboBox;
    m_folderSelector->setObjectName(QStringLiteral("folderSelector"));
    m_folderSelector->addItem(kNotesFolder);
    // activated fires for the user's choices only; setCurrentIndex does not raise it, so
    // displayView calls folderSelected itself.
    QObject::connect(m_folderSelector, &QComboBox::activated, m_folderSelector, [this] { folderSelected(); });
    form->addRow(OptionsPaneText::tr("Folder:"), m_folderSelector);
}

void CreateNoteOptionsPane::displayView()
{
    if (!m_folderSelector)
        return;
    DelayScheduler::shared().schedule(kChoiceDelay, m_folderSelector, [this] {
        // findText answers -1 for a name not in the list: a stored "Recipes" selects index 0, and
        // folderSelected then overwrites it with "Notes".
        const int stored = m_folderSelector->findText(content().value(kFolderName).toString());
        m_folderSelector->setCurrentIndex(stored >= 0 ? stored : 0);
        folderSelected();
    });
}

void CreateNoteOptionsPane::folderSelected()
{
    const QString title = m_folderSelector->currentText();
    NotificationCenter::defaultCenter().post(NotificationNames::kActionOptionsChanged,
                                             {{QStringLiteral("title"), title}});
    mutableContent().insert(kFolderName, title);
}

// For a new action the key appears only once the delayed step of displayView has run.
bool CreateNoteOptionsPane::validateFields()
{
    return requireValues({{kFolderName, "You must select a Notes folder."}});
}
