/*
 * Edits the API key for ImgBB uploads and the choice of when uploads are deleted. The key field is
 * bound to the content, while the radio buttons and the interval pop-up are read and written by
 * hand. Displaying copies stored values into the controls, and clicks and pop-up choices write
 * back at once. The interval is kept in step with the radio buttons, since it has a meaning for
 * the automatic delete only. Validation asks for nothing but the key.
 */
#include "ImgBBOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "action_editing/panes/RadioButtons.h"
#include "engine/gridaction/OptionValues.h"
#include "platform/gui/AlertHelper.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kApiKey = QStringLiteral("api_key");
const QString kOption = QStringLiteral("auto_delete_option");
const QString kInterval = QStringLiteral("auto_delete_interval");

struct Interval
{
    const char* title; // shown as it stands, as the host's own words
    int seconds;
};

// The order is that of the pop-up, and the first entry is the default. The seconds are what gets
// stored, so titles can change freely, but a changed number would no longer match options saved
// with the old one. Months count as 30 days: 30 * 86400 = 2592000, and six months are 180 days,
// 15552000.
constexpr Interval kIntervals[]
    = {{"After 5 minutes", 300},    {"After 15 minutes", 900},    {"After 30 minutes", 1800},
       {"After 1 hour", 3600},      {"After 3 hours", 10800},     {"After 6 hours", 21600},
       {"After 12 hours", 43200},   {"After 1 day", 86400},       {"After 2 days", 172800},
       {"After 3 days", 259200},    {"After 4 days", 345600},     {"After 5 days", 432000},
       {"After 6 days", 518400},    {"After 1 week", 604800},     {"After 2 weeks", 1209600},
       {"After 3 weeks", 1814400},  {"After 1 month", 2592000},   {"After 2 months", 5184000},
       {"After 3 months", 7776000}, {"After 4 months", 10368000}, {"After 5 months", 12960000},
       {"After 6 months", 15552000}};

using OptionsPaneText::tr;

} // namespace

void ImgBBOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* form = new QFormLayout(&view);
    auto* apiKey = new QLineEdit;
    apiKey->setObjectName(QStringLiteral("apiKeyTextField"));
    binder.bind(apiKey, kApiKey);
    form->addRow(tr("API Key:"), apiKey);

    auto* options = new QWidget;
    auto* column = new QVBoxLayout(options);
    column->setContentsMargins(0, 0, 0, 0);
    m_deleteOptions = new QButtonGroup(options);
    const struct
    {
        int option;
        const char* outlet;
        const char* title;
    } radios[] = {{kDoNotDelete, "doNotDeleteFolderOption", "Never delete uploaded images"},
                  {kAskEachTime, "askDeleteEachTimeOption", "Ask each time"},
                  {kDeleteAutomatically, "autoDeleteUploadedOption", "Delete uploaded images automatically"}};
    for (const auto& radio : radios) {
        auto* button = new QRadioButton(tr(radio.title));
        button->setObjectName(QString::fromLatin1(radio.outlet));
        // The option's number doubles as the button's id, so checkedId() gives the value to store
        // and button() finds the button for a stored one.
        m_deleteOptions->addButton(button, radio.option);
        column->addWidget(button);
    }
    // Only sets what is shown. Checking a button in code sends no idClicked, so the content gets
    // an option here only once the user clicks.
    m_deleteOptions->button(kDoNotDelete)->setChecked(true);
    // With the options widget as context, the connection ends when that widget is destroyed.
    QObject::connect(m_deleteOptions, &QButtonGroup::idClicked, options, [this] { chooseAutoDeleteOption(); });
    m_autoDeleteInterval = new QComboBox;
    m_autoDeleteInterval->setObjectName(QStringLiteral("autoDeleteInterval"));
    QObject::connect(m_autoDeleteInterval, &QComboBox::activated, options, [this] { autoDeleteIntervalUpdated(); });
    column->addWidget(m_autoDeleteInterval);
    form->addRow(tr("Delete:"), options);
}

void ImgBBOptionsPane::displayView()
{
    if (!m_deleteOptions)
        return;
    // Without a stored option the button checked before stays. A stored number that belongs to no
    // button finds null and is passed over.
    if (content().contains(kOption)) {
        if (QAbstractButton* stored
            = m_deleteOptions->button(int(OptionValues::integerValue(content().value(kOption)))))
            stored->setChecked(true);
    }
    // The list is filled on each display, so without this a second display would show every
    // interval twice.
    m_autoDeleteInterval->clear();
    for (const Interval& interval : kIntervals)
        m_autoDeleteInterval->addItem(QString::fromLatin1(interval.title), interval.seconds);
    // Looks up the seconds, not the position: 3600 finds index 3, "After 1 hour". A missing or
    // unlisted value gives -1, which becomes 0 and shows the first entry. The content keeps its
    // value, because activated is sent only for the user's own choices.
    const int stored = m_autoDeleteInterval->findData(int(OptionValues::integerValue(content().value(kInterval))));
    m_autoDeleteInterval->setCurrentIndex(std::max(stored, 0));
    ensureState();
}

void ImgBBOptionsPane::ensureState()
{
    // Uses both controls without a check, so the view must exist: displayView() returns early
    // without it, and the other caller runs from a click in it.
    m_autoDeleteInterval->setEnabled(m_deleteOptions->checkedId() == kDeleteAutomatically);
}

// Each click starts the interval over. Choosing the automatic delete stores option 2 with 300
// seconds; going on to "Ask each time" stores option 1 and leaves no interval behind.
void ImgBBOptionsPane::chooseAutoDeleteOption()
{
    QVariantMap& values = mutableContent();
    values.remove(kInterval);
    m_autoDeleteInterval->setCurrentIndex(0);
    int option = kDoNotDelete;
    if (m_deleteOptions->checkedId() == kAskEachTime) {
        option = kAskEachTime;
    } else if (m_deleteOptions->checkedId() == kDeleteAutomatically) {
        option = kDeleteAutomatically;
        // Must be the same entry as the index 0 set above, so that the pop-up shows what is
        // stored.
        values.insert(kInterval, kIntervals[0].seconds);
    }
    values.insert(kOption, option);
    ensureState();
}

void ImgBBOptionsPane::autoDeleteIntervalUpdated()
{
    // The item's data holds the seconds that displayView() attached; the index would mean nothing
    // to a reader of the option.
    mutableContent().insert(kInterval, m_autoDeleteInterval->currentData().toInt());
}

bool ImgBBOptionsPane::validateFields()
{
    if (!content().value(kApiKey).toString().isEmpty())
        return true;
    AlertHelper::showCriticalAlertWithTitle(tr("You must enter a ImgBB API Key for this action.")
                                            + QStringLiteral("\n\n") + tr("You can get a free API key at ")
                                            + QStringLiteral("https://api.imgbb.com/"));
    return false;
}
