#pragma once

#include "action_editing/panes/BoundOptionsPane.h"

#include <QImage>
#include <QPointer>
#include <QString>

class QLineEdit;
class QProgressBar;
class QPushButton;

// The built-in Open URL action's options: the web address or file it opens ("url"), and a button
// that names the action and gives it an icon: a page's icon and title, or a file's preview and name.
// A web lookup runs on the main thread's event loop and ends within 3 seconds; until it has finished the
// pane cannot be saved, and says so.
class OpenURLOptionsPane : public BoundOptionsPane
{
public:
    // The part of a page's title before the first separator that occurs in it, trying " - ", " – ",
    // "-", " | " and ": " in that order; the whole title when none does.
    static QString shortenedTitle(const QString& title);

    ~OpenURLOptionsPane() override;

    void displayView() override;
    bool validateFields() override;
    QVariantMap saveOptions() override;

    // Looks up the icon and title of what the field holds and posts them to the window.
    void retrieveIcon();
    bool isRetrievingIcon() const { return m_isRetrievingIcon; }

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    class ReturnKeyFilter;

    QString url() const;
    void updateRetrieveIconState();
    // Return in the field looks up what it holds, once per text; false when Return is left to the window.
    bool returnPressed();
    void retrieveFileIcon(const QString& path);
    void retrievePageTitle(const QUrl& page);
    void handleFinishedRetrievingIconAndTitle();

    QPointer<QLineEdit> m_websiteURLTextField;
    QPointer<QPushButton> m_retrieveIconButton;
    QPointer<QProgressBar> m_loadingSpinner;
    // The context of the web lookup in flight, whose going cancels it.
    QPointer<QObject> m_lookup;
    QImage m_image;
    QString m_htmlString;
    QString m_fileURLName;
    bool m_hasRetrievedIconForCurrentURL = false;
    bool m_isRetrievingIcon = false;
};
