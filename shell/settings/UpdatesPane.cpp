/*
 * Shows the update settings and passes the user's changes on, keeping no copy of the values
 * outside the controls. Interval and automatic checking go through UpdateChecker, which plans its
 * next check anew on each change; the beta choice goes straight to UserDefaults.
 * prepareUpdatesPanel() carries the stored values the other way, into the controls. When a check
 * comes back, the checker's checkFinished signal refreshes the last-check label alone.
 */
#include "UpdatesPane.h"

#include "platform/os/UserDefaults.h"
#include "shell/startup/AppVersion.h"
#include "shell/updates/UpdateChecker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

UpdatesPane::UpdatesPane(QWidget* parent)
    : QWidget(parent)
    , m_lastCheckedTime(new QLabel(this))
    , m_currentVersion(new QLabel(this))
    , m_intervalSelector(new QComboBox(this))
    , m_automaticallyCheckForUpdates(new QCheckBox(tr("Automatically check for updates"), this))
    , m_showBetaVersions(new QCheckBox(tr("Include beta versions"), this))
    , m_checkForUpdates(new QPushButton(tr("Check Now"), this))
{
    setObjectName(QStringLiteral("updatesView"));
    m_lastCheckedTime->setObjectName(QStringLiteral("lastCheckedTime"));
    m_currentVersion->setObjectName(QStringLiteral("currentVersion"));
    m_intervalSelector->setObjectName(QStringLiteral("intervalSelector"));
    m_automaticallyCheckForUpdates->setObjectName(QStringLiteral("automaticallyCheckForUpdates"));
    m_showBetaVersions->setObjectName(QStringLiteral("showBetaVersions"));
    m_checkForUpdates->setObjectName(QStringLiteral("checkForUpdates"));
    addInterval(tr("Hourly"), 3600);
    addInterval(tr("Daily"), 86400);
    addInterval(tr("Weekly"), 604800);
    // An average month: 365.25 days * 86400 s / 12 = 2629800 s, about 30.4 days.
    addInterval(tr("Monthly"), 2629800);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(m_currentVersion);
    auto* automatic = new QHBoxLayout;
    automatic->addWidget(m_automaticallyCheckForUpdates);
    automatic->addStretch();
    automatic->addWidget(m_intervalSelector);
    layout->addLayout(automatic);
    layout->addWidget(m_showBetaVersions);
    auto* check = new QHBoxLayout;
    check->addWidget(m_checkForUpdates);
    check->addWidget(m_lastCheckedTime, 1);
    layout->addLayout(check);
    auto* note = new QLabel(tr("Quillbin only tells you of a new version and never sends information about "
                               "your system. Your package manager installs the update."),
                            this);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(note);
    layout->addStretch();

    UpdateChecker& checker = UpdateChecker::shared();
    // activated, like clicked on the boxes below, comes only from the user. prepareUpdatesPanel()
    // can therefore set the controls without writing the values back or planning a check anew.
    connect(m_intervalSelector, &QComboBox::activated, this, [this, &checker](int index) {
        checker.setUpdateCheckInterval(m_intervalSelector->itemData(index).toLongLong());
    });
    connect(m_automaticallyCheckForUpdates, &QCheckBox::clicked, this, [this, &checker](bool on) {
        checker.setAutomaticallyChecksForUpdates(on);
        m_intervalSelector->setEnabled(on);
    });
    // Nothing is planned anew here: the checker reads this setting when an answer arrives, so the
    // choice counts from the next answer on.
    connect(m_showBetaVersions, &QCheckBox::clicked, this,
            [](bool on) { UserDefaults::standardUserDefaults().setValue(UpdateChecker::kShowBetaVersionsKey, on); });
    connect(m_checkForUpdates, &QPushButton::clicked, this, [this, &checker] {
        checker.checkForUpdates();
        updateLastCheckTime();
    });
    // The answer arrives after the button's handler has returned, and automatic checks finish with
    // no click at all, so the label needs this signal as well.
    connect(&checker, &UpdateChecker::checkFinished, this, &UpdatesPane::updateLastCheckTime);
    prepareUpdatesPanel();
}

// The seconds travel as the item's data: prepareUpdatesPanel() finds the item by them and the
// activated handler reads them back, so titles can be translated freely.
void UpdatesPane::addInterval(const QString& title, qint64 seconds)
{
    m_intervalSelector->addItem(title, seconds);
}

void UpdatesPane::prepareUpdatesPanel()
{
    const UpdateChecker& checker = UpdateChecker::shared();
    // An interval that is none of the four offered, say 7200, gives index -1: the selector then
    // shows no choice, and the stored value stays as it is until the user picks one.
    m_intervalSelector->setCurrentIndex(m_intervalSelector->findData(checker.updateCheckInterval()));
    updateLastCheckTime();
    const bool automatic = checker.automaticallyChecksForUpdates();
    m_automaticallyCheckForUpdates->setChecked(automatic);
    m_intervalSelector->setEnabled(automatic);
    m_showBetaVersions->setChecked(
        UserDefaults::standardUserDefaults().boolForKey(UpdateChecker::kShowBetaVersionsKey));
    m_currentVersion->setText(tr("Version %1").arg(AppVersion::shortVersionString()));
}

// Reads the stored time afresh on each call. The checker stores it in UTC, hence the conversion to
// local time before the date and time are written in the user's locale.
void UpdatesPane::updateLastCheckTime()
{
    const std::optional<QDateTime> last = UpdateChecker::shared().lastUpdateCheckDate();
    const QLocale locale;
    const QString when = last ? locale.toString(last->toLocalTime().date(), QLocale::LongFormat) + QLatin1Char(' ')
            + locale.toString(last->toLocalTime().time(), QLocale::ShortFormat)
                              : tr("Not yet checked");
    m_lastCheckedTime->setText(tr("Last Check: %1").arg(when));
    // Greyed while there is nothing to tell.
    m_lastCheckedTime->setEnabled(last.has_value());
}
