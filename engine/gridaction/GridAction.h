#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class GridAction;
class GridActionStore;
using GridActionPtr = std::shared_ptr<GridAction>;

// One icon of the grid: an action of the catalogue (named by its type) with this icon's own name,
// key, place, icon and option values. A grid action read from the database is a snapshot: changing it
// stores nothing until update() (or, for a new one, create()). It is stored through the one
// GridActionStore, and its icon is cached in the icon cache. Main thread only.
class GridAction
{
public:
    // The special items of the Drop Bar section: made in memory, in category 3, never stored.
    static constexpr qint64 kAddToGridId = std::numeric_limits<qint64>::max() - 1;
    static constexpr qint64 kDropBarId = 100000; // the n-th Drop Bar stack is kDropBarId + n
    static constexpr qint64 kFoldersCategory = 1;
    static constexpr qint64 kActionsCategory = 2;
    static constexpr qint64 kSpecialItemsCategory = 3;
    static inline const QString kDropBarFilesType = QStringLiteral("Drop Bar Files");
    static inline const QString kDropBarTextType = QStringLiteral("Drop Bar Text");

    GridAction() = default;
    GridAction(const GridAction&) = delete;
    GridAction& operator=(const GridAction&) = delete;

    // Where every grid action is stored: the shared grid database, which any grid database names here
    // when it is made. Until then nothing is stored and every read fails, as with a database not opened.
    static void setStore(std::function<GridActionStore&()> store);

    // A new unsaved grid action for a dropped folder or application (desktop entry), or nothing.
    // Without an action file, Alt among the modifiers makes it "Copy Files" instead of "Move Files".
    static GridActionPtr initWithPath(const QString& path,
                                      ActionFilePtr actionFile = nullptr,
                                      Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers());

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Empty when the action has no key.
    const QString& servicesKey() const { return m_servicesKey; }
    void setServicesKey(const QString& servicesKey) { m_servicesKey = servicesKey; }
    const QString& type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    // Empty when the icon is not an image of the application's own.
    const QString& bundledIcon() const { return m_bundledIcon; }
    void setBundledIcon(const QString& bundledIcon);
    // The picture in full (512 by 512 for a cached icon): the one set, else chosen anew at each call and
    // not kept, so that no grid action holds an original while the grid only shows small ones.
    QImage icon() const;
    void setIcon(const QImage& icon);
    // The picture as the grid draws it, side by side device pixels: made the first time that size is
    // asked for and kept, one size at a time, until the picture or the size changes. Reading the grid
    // decodes no image. A loader's picture is made anew at each call and not kept.
    QImage shownIcon(int side) const;
    // Whether shownIcon(side) starts from the icon cache's small copy (Icons::shownIcon), the part of
    // its work that may be done on another thread and handed to shownIconFromCache.
    bool showsCachedIcon() const;
    // shownIcon(side) given what the icon cache gave for that side (null when it had nothing): kept as
    // shownIcon keeps it. Without a cached picture the others are chosen here, on the main thread.
    QImage shownIconFromCache(int side, const QImage& cached) const;
    // Whether shownIcon(side) has its picture kept.
    bool hasShownIcon(int side) const { return m_shownIcon.width() == side && m_shownIcon.height() == side; }
    // Whether shownIcon(side) costs little: its picture is kept, or comes from a loader, which keeps
    // what it keeps.
    bool hasShownIconAtHand(int side) const { return m_iconLoader || hasShownIcon(side); }
    // The icon is asked of the loader whenever it is wanted and never kept here, so that thousands of
    // grid actions (the Drop Bar's stacks) hold no picture until drawn and then only what the loader
    // keeps. The loader is given the side drawn, so that it may make and keep only that size, or 0 for
    // the picture in full (icon()). Replaces an icon set before.
    using IconLoader = std::function<QImage(int side)>;
    void setIconLoader(IconLoader loader);
    qint64 category() const { return m_category; }
    void setCategory(qint64 category) { m_category = category; }
    qint64 position() const { return m_position; }
    void setPosition(qint64 position) { m_position = position; }
    qint64 aId() const { return m_aId; }
    void setAId(qint64 aId) { m_aId = aId; }
    // Option values: text, numbers, or binary data (bookmarks).
    const QVariantMap& extraVariables() const { return m_extraVariables; }
    QVariantMap& extraVariables() { return m_extraVariables; }
    void setExtraVariables(const QVariantMap& extraVariables) { m_extraVariables = extraVariables; }
    bool usingDefaultIcon() const { return m_usingDefaultIcon; }
    void setUsingDefaultIcon(bool usingDefaultIcon);
    bool showQuestionMark() const { return m_showQuestionMark; }
    // Also asks the grid to refresh the disabled state and badges of every icon.
    void setShowQuestionMark(bool showQuestionMark);

    // The row of the grid database without "id".
    QVariantMap actionDict() const;
    QString description() const;
    ActionFilePtr actionFile() const;
    bool isSpecialItem() const;

    bool create();
    // Stores the action as a new row with its option values and icon; the new row id is returned but
    // not written into this object. The pane's secret is never among the values stored.
    std::optional<qint64> createWithReload(bool reload);
    bool update();
    void flagNetworkVolume();
    bool isNetworkVolume() const;
    // Removes the action with its option values, its keychain item (unless another action uses it)
    // and its cached icon, then rebuilds the grid; a Drop Bar stack goes to the Drop Bar.
    bool remove();
    // A copy that uses its default icon and shows no question mark.
    GridActionPtr copy() const;

    // Starts deleting the keychain item; a failure is logged.
    void deleteKeychainPassword() const;
    // True when another stored grid action's pane names the same keychain item. Also true when the
    // grid could not be read, so that an item is never deleted on the strength of a failed read.
    bool isAnotherGridActionUsingKeychainItem(const QString& serviceName, const QString& accountName) const;
    // Hands done one entry, the pane's password key to the secret (Base64 of its UTF-8 bytes when
    // asked), or an empty key and value when the login has no password or no account; nothing when
    // the keyring could not give it, after the alert when errors are shown. done runs from the event
    // loop once the keyring has answered, always after this has returned, and not at all when context
    // (which may be null) is destroyed first.
    using KeychainPasswordCompletion = std::function<void(const std::optional<QVariantMap>& login)>;
    void retrieveKeychainPasswordShowingErrors(bool showErrors,
                                               bool base64Encoded,
                                               QObject* context,
                                               KeychainPasswordCompletion done) const;

    // The option value "path" with a leading "~" made the home folder; empty without one.
    QString referencedPath() const;
    bool isReferencedPathMissingIncludingNetworkVolumes() const;
    // A path on a network volume that is not mounted is not reported missing.
    bool isReferencedPathMissing() const;
    bool stillExists() const;
    bool isFolderOrApp() const;

    // The first free key among the name's characters, then "A" to "Z" and "0" to "9"; empty when none is free.
    static QString defaultServicesKeyForName(const QString& name);

    // Caches afresh the icon of every stored grid action that uses its default icon, then rebuilds the grid.
    static void updateOutdatedActionIcons();
    // The same for the "Email" grid action without a rebuild, so that its icon follows the default mail
    // application.
    static void updateMailActionIcon();

private:
    // A secret that an older build kept among the option values instead of the keyring.
    struct LegacySecret
    {
        QString service;
        QString account;
        QString key;
        QString secret;
    };

    QVariantMap storableExtraVariables() const;
    std::optional<LegacySecret> legacySecret() const;
    // Puts the secret into the keyring when no item is there yet, then drops it from the stored row;
    // the row keeps it, and it keeps working, until the keyring has it.
    void moveLegacySecretToKeychain(const LegacySecret& legacy) const;
    // The image to show: the bundled image, a bundle's own icon, the cached file, the referenced
    // folder's or application's icon, else the action's; null when the action is gone and nothing is cached.
    // Pictures drawn from vectors are drawn at side, and so is a cached one when shown (read from its
    // small copy); the others come at their own size.
    QImage chooseIcon(int side, bool shown = false) const;
    // Whether the action file's own icon is shown, never a cached one.
    bool showsActionFileIcon(const ActionFilePtr& file) const;
    // The referenced folder's or application's icon, else the action's: what shows without a cached icon.
    QImage uncachedIcon(const ActionFilePtr& file, int side) const;
    // Keeps the picture at side by side pixels as the shown icon, and returns it.
    QImage keepShownIcon(int side, const QImage& picture) const;
    // Deletes the cached icon and caches the one chosen now.
    void refreshIcon() const;

    QString m_name;
    QString m_servicesKey;
    QString m_type;
    QString m_bundledIcon;
    QImage m_icon;
    bool m_iconSet = false;
    mutable QImage m_shownIcon;
    IconLoader m_iconLoader;
    qint64 m_category = 0;
    qint64 m_position = 0;
    qint64 m_aId = 0;
    QVariantMap m_extraVariables;
    bool m_usingDefaultIcon = false;
    bool m_showQuestionMark = false;
};
