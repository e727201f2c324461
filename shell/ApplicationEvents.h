#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class AboutWindow;
class ApplicationKeyEquivalents;

// How the running application answers the user outside the grid: its three application-wide keys,
// being opened again (a reopen), action files opened with it, losing the focus while the Drop Bar's
// preview window is shown, and the About, support, documentation and introduction commands. It fills
// the hooks through which the single-instance service, the tray item and the action catalogue reach
// these. Made by the application delegate, whose launch state it reads. Main thread only.
class ApplicationEvents : public QObject
{
    Q_OBJECT
public:
    static inline const QString kSupportAddress = QStringLiteral("support@velmora.com");
    static inline const QString kSupportSubject = QStringLiteral("Quillbin%204");
    static inline const QString kDocumentationAddress = QStringLiteral("https://velmora.com/quillbin/docs/actions/");
    // The object name of the Drop Bar's preview window.
    static inline const QString kPreviewWindowName = QStringLiteral("DropBarPreviewWindow");

    // isJustLaunched answers whether launch ended a moment ago (AppDelegate::isJustLaunched).
    explicit ApplicationEvents(std::function<bool()> isJustLaunched);
    ~ApplicationEvents() override;

    // The application was started again with nothing to open; answers whether the grid opened.
    bool applicationShouldHandleReopen();
    // Action bundles and scripts opened with the application, as one batch for the installer.
    void openFiles(const QStringList& paths);
    void applicationDidResignActive();

    void showAboutWindow();
    void contactSupport();
    void showAPIDocs();

private:
    void fillHooks();

    std::function<bool()> m_isJustLaunched;
    std::unique_ptr<ApplicationKeyEquivalents> m_keyEquivalents;
    QPointer<AboutWindow> m_aboutWindow;
};
