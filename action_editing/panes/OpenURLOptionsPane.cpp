/*
 * Edits the address of an action and, on a button click or Return, looks up an icon and a title
 * for it. Text that names a file is answered at once from the file system; anything else goes
 * through an icon lookup and then a page download, both tied to one context object. Completed
 * lookups and the deadline alike end in handleFinishedRetrievingIconAndTitle, which posts the
 * image and title as a notification and resets the controls. m_image, m_htmlString and
 * m_fileURLName carry the partial results there, so a web lookup empties all three before it
 * starts.
 */
#include "OpenURLOptionsPane.h"

#include "action_editing/EditingHooks.h"
#include "action_editing/panes/OptionsPaneText.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ResourceImages.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"
#include "platform/gui/ImageHelpers.h"
#include "platform/os/HtmlTitle.h"
#include "platform/os/HttpClient.h"
#include "platform/widgets/WindowHelpers.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kUrl = QStringLiteral("url");
const QString kPathOption = QStringLiteral("path");
const QString kFileScheme = QStringLiteral("file://");
// Side in pixels of both the file preview and the fallback icon.
constexpr int kIconSide = 256;
// A page's title is near its top; a page larger than this is not read for it.
constexpr qint64 kLargestPage = 512 * 1024;
constexpr std::chrono::milliseconds kPageTimeout {3000};
// The icon and the title are looked up within this time together, however steadily the site answers;
// what has not come by then is left to the action's own icon and name.
constexpr std::chrono::milliseconds kLookupDeadline {3000};

using OptionsPaneText::tr;

bool isFileAddress(const QString& text)
{
    return text.startsWith(kFileScheme) || text.startsWith(u'/');
}

QString filePath(QString text)
{
    // Not percent-decoded: the field holds a path as typed.
    return text.remove(kFileScheme);
}

// Empty text counts as blank too, since all_of holds for an empty range. Only spaces and tabs are
// looked for.
bool isBlank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar character) { return character == u' ' || character == u'\t'; });
}

void showInvalidPath()
{
    AlertHelper::showCriticalAlertWithTitle(tr("Invalid Path"),
                                            tr("The provided file path is not valid, check the path and try again."));
}

} // namespace

// Watches the address field for Return. The field owns the filter, so the two go together; the
// filter holds the pane by reference and must not see a key press after the pane has gone.
class OpenURLOptionsPane::ReturnKeyFilter : public QObject
{
public:
    ReturnKeyFilter(OpenURLOptionsPane& pane, QObject* parent)
        : QObject(parent)
        , m_pane(pane)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Returning true swallows the key press, so the window does not act on the same
            // Return. When the pane declines it, the event takes its usual course. Key_Enter is
            // the one on the keypad.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_pane.returnPressed())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    OpenURLOptionsPane& m_pane;
};

QString OpenURLOptionsPane::shortenedTitle(const QString& title)
{
    // The order of this list decides, not the position in the title: "News: Today - Site" gives
    // "News: Today", because " - " is tried before ": " although the colon comes first. The bare
    // "-" comes after the spaced dashes, so "E-mail - Site" gives "E-mail" and not "E".
    static const QString separators[] = {QStringLiteral(" - "), QStringLiteral(" \u2013 "), QStringLiteral("-"),
                                         QStringLiteral(" | "), QStringLiteral(": ")};
    for (const QString& separator : separators) {
        const qsizetype at = title.indexOf(separator);
        if (at >= 0)
            return title.left(at);
    }
    return title;
}

OpenURLOptionsPane::~OpenURLOptionsPane()
{
    // The deadline and the lookup callbacks capture this, so their context has to go before the
    // pane does. Deleting a null pointer here does nothing.
    delete m_lookup.data();
}

void OpenURLOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* column = new QVBoxLayout(&view);
    m_websiteURLTextField = new QLineEdit;
    m_websiteURLTextField->setObjectName(QStringLiteral("websiteURLTextField"));
    m_websiteURLTextField->setPlaceholderText(tr("https://example.com or /path/to/file"));
    binder.bind(m_websiteURLTextField, kUrl);
    // Each edit re-enables or greys the button and makes the new text eligible for another lookup
    // by Return.
    QObject::connect(m_websiteURLTextField, &QLineEdit::textChanged, m_websiteURLTextField,
                     [this] { updateRetrieveIconState(); });
    m_websiteURLTextField->installEventFilter(new ReturnKeyFilter(*this, m_websiteURLTextField));
    column->addWidget(m_websiteURLTextField);

    auto* row = new QHBoxLayout;
    m_retrieveIconButton = new QPushButton(tr("Retrieve Icon/Title"));
    m_retrieveIconButton->setObjectName(QStringLiteral("retrieveIconButton"));
    // In a dialog an auto-default button would be pressed by Return; here Return in the field is
    // handled by the filter instead.
    m_retrieveIconButton->setAutoDefault(false);
    QObject::connect(m_retrieveIconButton, &QPushButton::clicked, m_retrieveIconButton, [this] { retrieveIcon(); });
    m_loadingSpinner = new QProgressBar;
    m_loadingSpinner->setObjectName(QStringLiteral("loadingSpinner"));
    // An empty range turns the bar into a busy indicator, as a lookup has no measurable progress.
    m_loadingSpinner->setRange(0, 0);
    m_loadingSpinner->setTextVisible(false);
    m_loadingSpinner->setMaximumWidth(80);
    m_loadingSpinner->hide();
    row->addWidget(m_retrieveIconButton);
    row->addWidget(m_loadingSpinner);
    row->addStretch();
    column->addLayout(row);
}

QString OpenURLOptionsPane::url() const
{
    return content().value(kUrl).toString();
}

void OpenURLOptionsPane::displayView()
{
    updateRetrieveIconState();
    if (m_websiteURLTextField)
        m_websiteURLTextField->setFocus();
}

void OpenURLOptionsPane::updateRetrieveIconState()
{
    // A result belongs to the text it was looked up for, so a change of text, or showing the pane
    // again, lets Return start a new lookup.
    m_hasRetrievedIconForCurrentURL = false;
    if (m_retrieveIconButton && m_websiteURLTextField)
        m_retrieveIconButton->setEnabled(!isBlank(m_websiteURLTextField->text()));
}

bool OpenURLOptionsPane::returnPressed()
{
    // The first Return on a new address starts the lookup and is consumed; once that has finished,
    // the next one passes to the window. A Return during a lookup is passed on as well, where
    // validateFields holds back the save.
    if (m_hasRetrievedIconForCurrentURL || m_isRetrievingIcon || isBlank(url()))
        return false;
    // Return is consumed even if retrieveIcon rejects the address. The retrieved flag then stays
    // false, so another Return tries again.
    retrieveIcon();
    return true;
}

void OpenURLOptionsPane::retrieveIcon()
{
    // A file name left from an earlier lookup would win over the page's title when the result is
    // posted.
    m_fileURLName.clear();
    const QString text = url();
    if (isFileAddress(text)) {
        retrieveFileIcon(filePath(text));
        return;
    }
    const bool hasScheme = text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
    const QUrl page(hasScheme ? text : QStringLiteral("https://%1").arg(text), QUrl::StrictMode);
    if (!page.isValid() || page.host().isEmpty()) {
        AlertHelper::showCriticalAlertWithTitle(
            tr("Invalid URL"), tr("The URL is not valid. Check you have entered a valid URL and try again."));
        return;
    }
    // Set only once the address has passed the checks: validateFields refuses to save while this
    // is true, and only the finishing step clears it.
    m_isRetrievingIcon = true;
    // What an earlier page gave is not this page's: a lookup that gives nothing names the action "Open URL".
    m_image = QImage();
    m_htmlString.clear();
    if (m_loadingSpinner)
        m_loadingSpinner->show();
    if (m_retrieveIconButton)
        m_retrieveIconButton->setText(tr("Retrieving..."));
    // The lookups go with the pane's controls, and with the deadline: either way nothing more is heard.
    delete m_lookup.data();
    // A fresh context for each lookup. The button stays live during a lookup, and a second click
    // drops the first one here, so a late answer for the old address cannot overwrite the new one.
    m_lookup = new QObject(loadedView());
    // Started before the icon lookup so that it covers both stages. What has arrived by then is
    // still used: an icon without a title is posted with the name "Open URL".
    QTimer::singleShot(kLookupDeadline, m_lookup, [this] {
        delete m_lookup.data();
        handleFinishedRetrievingIconAndTitle();
    });
    EditingHooks::shared().webPages.grabFavIcon(page.toString(QUrl::FullyEncoded), m_lookup,
                                                [this, page](const QImage& icon) {
                                                    // The title is asked for only after the icon lookup
                                                    // has answered, and also when it answered with a
                                                    // null image.
                                                    m_image = icon;
                                                    retrievePageTitle(page);
                                                });
}

void OpenURLOptionsPane::retrieveFileIcon(const QString& path)
{
    // The file route runs to its end within this call, so it never sets m_isRetrievingIcon.
    if (!QFileInfo::exists(path)) {
        showInvalidPath();
        return;
    }
    m_image = ImageHelpers::imageWithPreviewOfFileAtPath(path, QSize(kIconSide, kIconSide), true);
    if (QWidget* view = loadedView())
        WindowHelpers::bringToFront(view->window());
    m_fileURLName = QFileInfo(path).fileName();
    handleFinishedRetrievingIconAndTitle();
}

void OpenURLOptionsPane::retrievePageTitle(const QUrl& page)
{
    HttpRequestOptions options;
    options.timeout = kPageTimeout;
    options.maxBodySize = kLargestPage;
    HttpClient::shared().get(
        page, m_lookup,
        [this](const HttpResponse& response) {
            if (response.isSuccess()) {
                // Bytes that are not valid UTF-8 give a null string, the same state as a failed
                // response, and the title then stays "Open URL".
                QStringDecoder utf8(QStringDecoder::Utf8);
                const QString text = utf8.decode(response.body);
                m_htmlString = utf8.hasError() ? QString() : text;
            }
            handleFinishedRetrievingIconAndTitle();
        },
        options);
}

void OpenURLOptionsPane::handleFinishedRetrievingIconAndTitle()
{
    // This also stops a deadline timer that is still pending, which would otherwise finish the
    // same lookup a second time. After the deadline itself the pointer is already null.
    delete m_lookup.data();
    if (m_loadingSpinner)
        m_loadingSpinner->hide();
    if (m_retrieveIconButton)
        m_retrieveIconButton->setText(tr("Retrieve Icon/Title"));
    QString title = tr("Open URL");
    if (!m_htmlString.isNull()) {
        // No result means the page could not be parsed, which is logged; an empty title is a valid
        // result, but the default name is kept for it.
        const std::optional<QString> pageTitle = HtmlTitle::parse(m_htmlString.toUtf8());
        if (!pageTitle)
            qCInfo(lcActionEditing).noquote() << QStringLiteral("Failed to parse title: %1").arg(m_htmlString);
        else if (!pageTitle->isEmpty())
            title = shortenedTitle(*pageTitle);
    }
    // A missing icon does not end the lookup: the user is told, the built-in image takes its
    // place, and the title is still posted.
    if (m_image.isNull()) {
        AlertHelper::showCriticalAlertWithTitle(
            tr("No Icon Available"),
            tr("Could not retrieve an icon for this URL.\nCheck the URL is valid and try again or drag an image into "
               "the icon area above to customize the icon."));
        m_image = ResourceImages::imageNamed(QStringLiteral("openurl"), kIconSide);
    }
    // A file's name takes precedence over any page title.
    NotificationCenter::defaultCenter().post(
        NotificationNames::kActionOptionsChanged,
        {{QStringLiteral("image"), m_image},
         {QStringLiteral("title"), m_fileURLName.isEmpty() ? title : m_fileURLName}});
    m_hasRetrievedIconForCurrentURL = true;
    m_isRetrievingIcon = false;
}

bool OpenURLOptionsPane::validateFields()
{
    // The checks run from the missing address to the missing file to the lookup in progress, and
    // the first that fails shows its alert and stops the save.
    const QString text = url();
    if (text.isEmpty()) {
        AlertHelper::showCriticalAlertWithTitle(tr("You must enter a website URL for this action."));
        return false;
    }
    if (isFileAddress(text) && !QFileInfo::exists(filePath(text))) {
        showInvalidPath();
        return false;
    }
    // Saving waits until the lookup has finished, which the deadline keeps short.
    if (m_isRetrievingIcon) {
        AlertHelper::showCriticalAlertWithTitle(
            tr("The icon and title are still being retrieved."),
            tr("This takes at most %1 seconds. Try again once it has finished.").arg(kLookupDeadline.count() / 1000));
        return false;
    }
    return true;
}

QVariantMap OpenURLOptionsPane::saveOptions()
{
    QVariantMap& values = mutableContent();
    if (isFileAddress(url()))
        values.insert(kPathOption, filePath(url()));
    else
        values.remove(kPathOption);
    return values;
}
