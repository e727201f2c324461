/*
 * Lets the user pick one path and shows it in a label, with wording and picker settings taken from
 * the description given to the constructor. The label is not bound to the content, so it changes
 * only in displayView and after a pick. The optional checkbox is bound and needs no such care,
 * except for its text, which displayView sets. A pick is stored, shown and then posted to
 * observers.
 */
#include "ChoosePathOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "action_editing/panes/PanePaths.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFile.h"
#include "platform/core/NotificationCenter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPath = QStringLiteral("path");
const QString kOpenRenamed = QStringLiteral("open_renamed_files");

using OptionsPaneText::tr;

} // namespace

ChoosePathOptionsPane::ChoosePathOptionsPane(Description description)
    : m_description(std::move(description))
{
}

void ChoosePathOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* column = new QVBoxLayout(&view);
    auto* row = new QHBoxLayout;
    m_label = new QLabel;
    m_label->setObjectName(m_description.labelOutlet);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Alt+C chooses from the keyboard.
    auto* choose = new QPushButton(tr("&Choose..."));
    choose->setObjectName(QStringLiteral("chooseButton"));
    QObject::connect(choose, &QPushButton::clicked, choose, [this] { showFileOpenDialog(); });
    row->addWidget(m_label, 1);
    row->addWidget(choose);
    column->addLayout(row);
    // Without this option the checkbox pointer stays null, which displayView tests before using
    // it.
    if (m_description.opensRenamedFiles) {
        m_openRenamedCheckbox = new QCheckBox;
        m_openRenamedCheckbox->setObjectName(QStringLiteral("openRenamedCheckbox"));
        binder.bind(m_openRenamedCheckbox, kOpenRenamed);
        column->addWidget(m_openRenamedCheckbox);
    }
}

// Affects the label alone; the content and the notification carry the path as it was picked.
QString ChoosePathOptionsPane::shown(const QString& path) const
{
    return m_description.showsDisplayName ? PanePaths::displayName(path) : PanePaths::expandingTilde(path);
}

// Has to run again after setContent for the label to follow, since refreshing the binder does not
// touch it.
void ChoosePathOptionsPane::displayView()
{
    const QString path = content().value(kPath).toString();
    if (m_label)
        m_label->setText(path.isEmpty() ? tr(m_description.placeholder) : shown(path));
    if (m_openRenamedCheckbox) {
        // The name has to match exactly; with another action, or none, the text speaks of copied
        // files.
        const bool moves = actionFile() && actionFile()->actionName() == QLatin1String("Rename & Move Files");
        m_openRenamedCheckbox->setText(moves ? tr("Open renamed and moved files after completion")
                                             : tr("Open renamed and copied files after completion"));
    }
}

bool ChoosePathOptionsPane::validateFields()
{
    // Fails only on an empty path; whether the path still exists is not looked at.
    return requireValues({{kPath, m_description.missingMessage}});
}

QString ChoosePathOptionsPane::localizedTitle() const
{
    return m_description.title ? tr(m_description.title) : QString();
}

void ChoosePathOptionsPane::showFileOpenDialog()
{
    FilePicker::Request request;
    request.kind = m_description.kind;
    request.title = tr(m_description.placeholder);
    request.window = loadedView();
    request.directory = m_description.directory;
    request.nameFilters = m_description.nameFilters;
    // The label goes with the pane; a pane closed meanwhile takes the answer nowhere.
    FilePicker::choose(request, [this, label = m_label](const QStringList& paths) {
        // An empty answer keeps the earlier choice and posts nothing.
        if (!label || paths.isEmpty())
            return;
        // Further paths in the answer are ignored, as the action works on one.
        const QString path = paths.first();
        mutableContent().insert(kPath, path);
        label->setText(shown(path));
        NotificationCenter::defaultCenter().post(NotificationNames::kActionOptionsChanged, {{kPath, path}});
    });
}
