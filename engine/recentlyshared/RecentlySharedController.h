#pragma once

#include "platform/core/SharedInstance.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The results that actions shared (a URL, a text), newest first, at most 15, kept in the setting
// "RecentlyShared" so they survive a restart. Each entry is a dictionary: "item" (the result),
// "title" (the menu title), "type" (1 for a URL, else text) and "icon" (PNG data of the action's icon
// at 32 pixels). The grid's menu reads the list and rebuilds itself on itemsChanged().
class RecentlySharedController : public QObject, public SharedInstance<RecentlySharedController>
{
    Q_OBJECT
public:
    static constexpr qsizetype kMaxItems = 15;
    static constexpr int kIconSide = 32;
    static constexpr qsizetype kTitleSubjectLength = 50;

    static RecentlySharedController& sharedRecentlySharedController() { return shared(); }

    // The entry a result makes: the subject cut to 50 characters, then " - " and the action's name.
    static QVariantMap
    entryWithItem(const QString& item, const QString& subject, const QString& actionType, int type, const QImage& icon);

    void addItem(const QVariantMap& entry);
    QVariantList items() const;
    void clearItems();

signals:
    void itemsChanged();

private:
    friend class SharedInstance<RecentlySharedController>;
    RecentlySharedController() = default;
};
