#pragma once

#include <QString>

#include <memory>
#include <optional>

struct HttpResponse;
class TaskStatus;

// Shortens an address sent from another application's selection. A "Shorten URL" script action on
// the grid does it as if the text were dropped on it; without one the shortening service is asked
// directly, and the short address goes to the clipboard and "Recently Shared". Make a new one, held
// by a shared pointer, for every request: the request holds it until its answer has been handled.
// Main thread only.
class ShortenURL : public std::enable_shared_from_this<ShortenURL>
{
public:
    static inline const QString kActionName = QStringLiteral("Shorten URL");
    // The service's base address; its "api-create.php" answers, and short addresses begin with it.
    static inline const QString kServiceBaseAddressKey = QStringLiteral("URLShortenerBaseAddress");

    // Both answer why the text was not shortened when that is known at once (it is no address), after
    // telling the user; what happens later (the service's answer) is told to the user alone.
    std::optional<QString> shortenURL(const QString& text);
    std::optional<QString> shortenURLUsingBuiltInMethod(const QString& text);
    // The text as an address with a scheme and a host that can be looked up ("http://" put in front of
    // one without a scheme); nothing, after a failure notification, when it makes none.
    std::optional<QString> ensureValidURL(const QString& text);
    // Tells the user that the text is no address and answers why it was not shortened.
    QString refuseInvalidURL();
    void showFailedNotification(const QString& description);
    void finishTaskWithSuccess(bool success);

    const std::shared_ptr<TaskStatus>& taskStatus() const { return m_taskStatus; }
    void setTaskStatus(std::shared_ptr<TaskStatus> taskStatus) { m_taskStatus = std::move(taskStatus); }

private:
    void handleResponse(const QString& address, const QString& baseAddress, const HttpResponse& response);

    std::shared_ptr<TaskStatus> m_taskStatus;
};
