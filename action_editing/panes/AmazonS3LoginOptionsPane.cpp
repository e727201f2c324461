/*
 * Edits the login values of an S3 upload and tries them out. What the user types reaches the
 * option content through the binder, and validation, the keyring names and the connection test
 * read that content, not the controls. The root URL is the exception: it is composed here from
 * three of the fields and then written to both the content and its own read-only field. A test
 * starts only after validation has passed.
 */
#include "AmazonS3LoginOptionsPane.h"

#include "action_editing/panes/ConnectionTest.h"
#include "action_editing/panes/OptionsPaneText.h"
#include "engine/catalogue/ActionFile.h"
#include "engine/desktop/DesktopOpener.h"
#include "platform/gui/AlertHelper.h"
#include "platform/widgets/LinkButton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

const QString kServer = QStringLiteral("server");
const QString kBucket = QStringLiteral("bucket_name");
const QString kAccessKeyId = QStringLiteral("access_key_id");
const QString kSecret = QStringLiteral("access_secret");
const QString kRootUrl = QStringLiteral("root_url");

using OptionsPaneText::tr;

} // namespace

const QString AmazonS3LoginOptionsPane::kDefaultServer = QStringLiteral("s3.amazonaws.com");
const QString AmazonS3LoginOptionsPane::kHelpPage
    = QStringLiteral("https://velmora.com/quillbin/docs/actions/amazon-s3/");

AmazonS3LoginOptionsPane::AmazonS3LoginOptionsPane() = default;
AmazonS3LoginOptionsPane::~AmazonS3LoginOptionsPane() = default;

// Empty until a key ID is in the content, because the value of a missing key converts to an empty
// string.
QString AmazonS3LoginOptionsPane::keychainAccountName() const
{
    return content().value(kAccessKeyId).toString();
}

// Names the content key that holds the secret, not the secret itself.
QString AmazonS3LoginOptionsPane::keychainPasswordKey() const
{
    return kSecret;
}

QString AmazonS3LoginOptionsPane::localizedTitle() const
{
    return tr("Amazon S3 Setup");
}

void AmazonS3LoginOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* form = new QFormLayout(&view);
    m_serverName = addTextField(*form, binder, "Server:", kServer, QStringLiteral("serverName"));
    m_bucketName = addTextField(*form, binder, "Bucket:", kBucket, QStringLiteral("bucketName"));
    m_folder = addTextField(*form, binder, "Folder:", QStringLiteral("folder"), QStringLiteral("folder"));
    // textEdited fires for typing only, not for text set from code, so filling the fields from
    // stored content leaves a stored root URL as it was.
    for (QLineEdit* field : {m_serverName.get(), m_bucketName.get(), m_folder.get()})
        QObject::connect(field, &QLineEdit::textEdited, field, [this] { updateRootUrl(); });
    addTextField(*form, binder, "Access Key ID:", kAccessKeyId, QStringLiteral("accessKeyIdField"));
    addTextField(*form, binder, "Secret Access Key:", kSecret, QStringLiteral("accessSecretField"))
        ->setEchoMode(QLineEdit::Password);
    m_rootUrl = addTextField(*form, binder, "Root URL:", kRootUrl, QStringLiteral("rootUrlField"));
    m_rootUrl->setReadOnly(true);

    auto* buttons = new QHBoxLayout;
    m_connectionTest = ConnectionTest::addToRow(*buttons);
    m_testConnection = m_connectionTest->button();
    QObject::connect(m_testConnection, &QPushButton::clicked, m_testConnection, [this] { testConnection(); });
    auto* help = new LinkButton(tr("Help setting up Amazon S3"));
    help->setObjectName(QStringLiteral("amazonS3Help"));
    QObject::connect(help, &QPushButton::clicked, help, [] { showHelp(); });
    buttons->addStretch(1);
    buttons->addWidget(help);
    form->addRow(QString(), buttons);
}

void AmazonS3LoginOptionsPane::displayView()
{
    // Tests for the key, not for an empty value: a server field the user has cleared stays empty,
    // and validateFields reports it. The controls need the refresh because the content was changed
    // behind them.
    if (!content().contains(kServer)) {
        mutableContent().insert(kServer, kDefaultServer);
        refreshControls();
    }
    // Null while the controls have not been built. Without an action file the button is hidden.
    if (m_testConnection)
        m_testConnection->setVisible(actionFile() && actionFile()->handlesTestConnection());
}

void AmazonS3LoginOptionsPane::updateRootUrl()
{
    const QString folder = m_folder->text().isEmpty() ? QString() : QStringLiteral("/") + m_folder->text();
    const QString rootUrl = QStringLiteral("https://%1.%2%3").arg(m_bucketName->text(), m_serverName->text(), folder);
    mutableContent().insert(kRootUrl, rootUrl);
    m_rootUrl->setText(rootUrl);
}

// Stops at the first problem, so the user sees one alert at a time. The server is tested apart
// from the other values because its message is put together at run time, while requireValues takes
// plain English literals and translates them itself.
bool AmazonS3LoginOptionsPane::validateFields()
{
    const QString noServer
        = tr("You must enter your AWS Server.\n\nThis depends on which region your S3 region is in - "
             "for the US region it is ")
        + kDefaultServer;
    if (content().value(kServer).toString().isEmpty()) {
        AlertHelper::showCriticalAlertWithTitle(noServer);
        return false;
    }
    if (!requireValues(
            {{kAccessKeyId,
              "You must enter your AWS Access Key ID.\n\nThis can be found in the Security Credentials "
              "section of the AWS portal."},
             {kSecret,
              "You must enter your AWS Secret Access Key.\n\nThis can be found in the Security "
              "Credentials section of the AWS portal."},
             {kBucket, "You must enter the name of the Amazon S3 bucket that you would like to upload files to."}}))
        return false;
    // Anchored at both ends, so the whole name has to fit: "my-bucket" passes, "My-Bucket" fails
    // on its capitals and "ab" on its length. Dots and underscores are accepted too.
    static const QRegularExpression bucketName(QStringLiteral("^[a-z0-9_.-]{3,63}$"));
    if (!bucketName.match(content().value(kBucket).toString()).hasMatch()) {
        AlertHelper::showCriticalAlertWithTitle(
            tr("Bucket name is invalid.\n\nBucket names can contain lowercase letters, numbers, and hyphens and must "
               "be at least 3 and no more than 63 characters long."));
        return false;
    }
    return true;
}

// Hands over the content as it is now, including a secret that was typed but not yet saved.
void AmazonS3LoginOptionsPane::testConnection()
{
    if (validateFields())
        m_connectionTest->start(actionFile(), content());
}

void AmazonS3LoginOptionsPane::showHelp()
{
    DesktopOpener::openAddress(kHelpPage);
}
