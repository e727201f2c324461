/*
 * Offers the two choices of an action that changes files: whether the originals stay, and the
 * folder for the results. The check box is bound to the option content, and the folder group is
 * given that same content. Displaying fills in a missing choice, validation stops when the group
 * still lacks a folder, and saving lets the group settle its choice first.
 */
#include "FileModificationOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "platform/gui/AlertHelper.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

const QString kKeepOriginals = QStringLiteral("keep_originals");

using OptionsPaneText::tr;

} // namespace

FileModificationOptionsPane::FileModificationOptionsPane()
    : m_outputFolder(mutableContent(), QStringLiteral("outputToDropbarOption"))
{
}

void FileModificationOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* column = new QVBoxLayout(&view);
    auto* keep = new QCheckBox(tr("Keep original files"));
    keep->setObjectName(QStringLiteral("keepOriginalsCheckbox"));
    binder.bind(keep, kKeepOriginals);
    column->addWidget(keep);
    column->addWidget(m_outputFolder.build());
}

void FileModificationOptionsPane::displayView()
{
    // Tests for presence, not truth, so a stored 0 stays off and only a missing value becomes 1.
    if (!content().contains(kKeepOriginals)) {
        mutableContent().insert(kKeepOriginals, 1);
        refreshControls();
    }
    m_outputFolder.showStoredOption();
    m_outputFolder.ensureState();
}

bool FileModificationOptionsPane::validateFields()
{
    if (!m_outputFolder.lacksPreSelectedFolder())
        return true;
    AlertHelper::showCriticalAlertWithTitle(tr("You must select an output folder for modified files."));
    return false;
}

QVariantMap FileModificationOptionsPane::saveOptions()
{
    // Must precede the return, so that whatever the group puts into the content is part of the
    // saved map.
    m_outputFolder.chooseOutputFolderOption();
    return content();
}
