/*
 * Builds the radio buttons and the folder row, and writes the user's choices straight into the
 * pane's content map. A click on a radio runs chooseOutputFolderOption, which stores the option
 * and then has ensureState bring the folder row and "path" into line with it. Controls exist only
 * after build, and the methods that read the radios check for them. To show stored content,
 * showStoredOption comes first and ensureState second, since the latter goes by the radio that is
 * on.
 */
#include "OutputFolderGroup.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "action_editing/panes/PanePaths.h"
#include "action_editing/panes/RadioButtons.h"
#include "engine/gridaction/OptionValues.h"
#include "platform/gui/FilePicker.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kOption = QStringLiteral("output_folder_option");
const QString kFolderPathOption = QStringLiteral("path");

using OptionsPaneText::tr;

} // namespace

OutputFolderGroup::OutputFolderGroup(QVariantMap& content, QString dropBarOutlet)
    : m_content(content)
    , m_dropBarOutlet(std::move(dropBarOutlet))
{
}

QWidget* OutputFolderGroup::build()
{
    auto* group = new QWidget;
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    m_radios = new QButtonGroup(group);
    // The option value serves both as the button's id and as its grid row, so the radios fill rows
    // 0 to 3 and the folder row below takes row 4.
    const struct
    {
        int option;
        QString outlet;
        const char* title;
    } radios[] = {{kSourceFolder, QStringLiteral("outputToSourceFolderOption"), "Same folder as the original files"},
                  {kSelectFolder, QStringLiteral("outputToSelectFolderOption"), "Ask for a folder each time"},
                  {kPreSelectedFolder, QStringLiteral("outputToPreSelectedFolderOption"), "Pre-selected folder"},
                  {kDropBar, m_dropBarOutlet, "Drop Bar"}};
    for (const auto& radio : radios) {
        auto* button = new QRadioButton(tr(radio.title));
        button->setObjectName(radio.outlet);
        m_radios->addButton(button, radio.option);
        grid->addWidget(button, radio.option, 0, 1, 3);
    }
    // Switching a radio on in code does not emit idClicked, so this default is not written to the
    // content.
    m_radios->button(kSourceFolder)->setChecked(true);
    QObject::connect(m_radios, &QButtonGroup::idClicked, group, [this] { chooseOutputFolderOption(); });

    m_folderTitleLabel = new QLabel(tr("Folder:"));
    m_folderTitleLabel->setObjectName(QStringLiteral("folderTitleLabel"));
    m_folderPathLabel = new QLabel;
    m_folderPathLabel->setObjectName(QStringLiteral("folderPathLabel"));
    m_chooseFolderButton = new QPushButton(tr("Choose..."));
    m_chooseFolderButton->setObjectName(QStringLiteral("chooseFolderButton"));
    QObject::connect(m_chooseFolderButton, &QPushButton::clicked, group, [this] { chooseFolder(); });
    grid->addWidget(m_folderTitleLabel, 4, 0);
    grid->addWidget(m_folderPathLabel, 4, 1);
    grid->addWidget(m_chooseFolderButton, 4, 2);
    grid->setColumnStretch(1, 1);
    return group;
}

void OutputFolderGroup::showStoredOption()
{
    // With nothing stored, the radio that build switched on stays on.
    if (!m_radios || !m_content.contains(kOption))
        return;
    const int stored = int(OptionValues::integerValue(m_content.value(kOption)));
    RadioButtons::switchOnOnly(*m_radios, m_radios->button(stored));
}

void OutputFolderGroup::chooseOutputFolderOption()
{
    // checkedId is -1 when no radio is on, as after an unknown stored value; the source folder is
    // stored then.
    const int checked = m_radios ? m_radios->checkedId() : -1;
    m_content.insert(kOption, checked < 0 ? kSourceFolder : checked);
    ensureState();
}

void OutputFolderGroup::ensureState()
{
    if (!m_radios)
        return;
    // The text is reset first and replaced only when a pre-selected folder is stored. Leaving that
    // option drops "path", so coming back to it means choosing the folder again.
    m_folderPathLabel->setText(tr("No folder selected"));
    const bool preSelected = m_radios->checkedId() == kPreSelectedFolder;
    m_folderTitleLabel->setEnabled(preSelected);
    m_folderPathLabel->setEnabled(preSelected);
    m_chooseFolderButton->setEnabled(preSelected);
    if (!preSelected)
        m_content.remove(kFolderPathOption);
    else if (m_content.contains(kFolderPathOption))
        m_folderPathLabel->setText(PanePaths::expandingTilde(m_content.value(kFolderPathOption).toString()));
}

void OutputFolderGroup::chooseFolder()
{
    FilePicker::Request request;
    request.kind = FilePicker::Kind::Folder;
    request.directory = QDir::homePath();
    request.window = m_chooseFolderButton;
    FilePicker::choose(request, [this, label = m_folderPathLabel](const QStringList& paths) {
        // The label goes with the pane; a pane closed meanwhile takes the answer nowhere.
        if (!label || paths.isEmpty())
            return;
        // Reached only with a chosen path; an empty answer leaves the earlier folder in place.
        m_content.insert(kFolderPathOption, paths.first());
        label->setText(paths.first());
    });
}

bool OutputFolderGroup::lacksPreSelectedFolder() const
{
    // A missing "path" reads as an empty string, so it counts as not chosen. For the other options
    // the path plays no part.
    return OptionValues::integerValue(m_content.value(kOption)) == kPreSelectedFolder
        && m_content.value(kFolderPathOption).toString().isEmpty();
}
