/*
 * Holds one grid item and carries it between a path, the grid database, the icon cache and the
 * keyring. initWithPath builds an unsaved item; create and update write its row through the store
 * that setStore provides, and remove takes the row away before the keychain item and the icon.
 * Pictures come from a loader, a set image or chooseIcon, with one drawn size kept in m_shownIcon.
 * Passwords belong in the keyring, so one still found among the option values is moved there, and
 * leaves the row only once the keyring holds it.
 */
#include "GridAction.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/LocalizedActionNames.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/catalogue/ResourceImages.h"
#include "engine/gridaction/GridActionStore.h"
#include "engine/gridaction/NetworkVolumes.h"
#include "engine/icons/Icons.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/DesktopEntry.h"
#include "platform/os/SecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

const QString kPath = QStringLiteral("path");
// The presence of this key is the flag; isNetworkVolume never looks at its value.
const QString kNetworkVolume = QStringLiteral("network_volume");
// When this key is present the login is known to be blank, and the keyring is not asked.
const QString kBlankPassword = QStringLiteral("blank_password");
const QString kOpenApplication = QStringLiteral("Open Application");
// Serves both as the set of allowed keys and as the order of the fallback search, in which letters
// come before digits.
const QString kServicesKeyAlphabet = QStringLiteral("ABCDEFGHIJKLKMNOPQRSTUVWXYZ0123456789");

// Types that always stand for a folder or an application. They decide the category of a new item
// and whether its picture is taken from the path.
const QStringList& folderAndApplicationTypes()
{
    static const QStringList types
        = {kOpenApplication, QStringLiteral("Move Files"), QStringLiteral("Rename & Move Files"),
           QStringLiteral("Rename & Copy Files"), QStringLiteral("Copy Files")};
    return types;
}

// Types that work with or without a path; isFolderOrApp counts them only when a path is stored.
const QStringList& pathDependentTypes()
{
    static const QStringList types
        = {QStringLiteral("Resize Images"), QStringLiteral("Convert Images"), QStringLiteral("Tinify"),
           QStringLiteral("Instagram Downloader"), QStringLiteral("Open URL")};
    return types;
}

// Option panes whose stored path may lie on a network volume. Items with other panes are never
// flagged by flagNetworkVolume.
const QStringList& panesWithNetworkPaths()
{
    static const QStringList panes = {QStringLiteral("ChooseFolder"), QStringLiteral("ChooseFolderRename"),
                                      QStringLiteral("VideoDownloader"), QStringLiteral("ChooseApplication")};
    return panes;
}

// The ending is compared without regard to case, so "Viewer.DESKTOP" counts, while a folder with
// that ending does not.
bool isDesktopEntry(const QFileInfo& info)
{
    return info.isFile() && info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0;
}

// A pane made only to compute the names of its keychain item from the option values.
std::unique_ptr<OptionsPane> loadedPane(const ActionFile& actionFile, const QVariantMap& values)
{
    // Null when the action has no options pane, so callers have to test the result before asking
    // it for names.
    std::unique_ptr<OptionsPane> pane = actionFile.newOptionsViewController();
    if (pane) {
        pane->loadView();
        pane->setContent(values);
    }
    return pane;
}

// Stands for a login that needs no password. It is a successful answer, unlike the nullopt that
// reports a failure.
QVariantMap emptyLogin()
{
    return {{QString(""), QString("")}};
}

// Keeps a function rather than the store itself, so the store is looked up at each use.
std::function<GridActionStore&()>& storeProvider()
{
    static std::function<GridActionStore&()> provider;
    return provider;
}

// None until the grid database has been made: a grid action stored before then is lost, so say so.
GridActionStore* store()
{
    const std::function<GridActionStore&()>& provider = storeProvider();
    if (provider)
        return &provider();
    // One warning for the whole run of the program, however many calls come too early. Callers
    // take the null pointer as a failed read or write.
    static std::once_flag warned;
    std::call_once(
        warned, [] { qCWarning(lcEngine) << "A grid action was stored or read before the grid database was opened"; });
    return nullptr;
}

} // namespace

// Until this is called, create, update and the removal of a stored item fail, and new items get
// position 0 and no services key.
void GridAction::setStore(std::function<GridActionStore&()> store)
{
    storeProvider() = std::move(store);
}

// Makes an item that is not stored yet; create() does that. A given action file sets the type.
// Otherwise a desktop entry opens its application whatever keys are held, and a folder copies with
// Alt and moves without it. The result is null when the path is gone, is neither a folder nor a
// desktop entry, or has no action in the catalogue.
GridActionPtr GridAction::initWithPath(const QString& path, ActionFilePtr actionFile, Qt::KeyboardModifiers modifiers)
{
    // Drops a trailing slash: "/home/u/Photos/" becomes "/home/u/Photos". QFileInfo::fileName()
    // would be empty with the slash, and the item's name is taken from it.
    const QString cleanPath = QDir::cleanPath(path);
    const QFileInfo info(cleanPath);
    const bool application = isDesktopEntry(info);
    if (!info.exists() || (!info.isDir() && !application))
        return nullptr;

    QString type;
    if (actionFile) {
        type = actionFile->actionName();
    } else {
        type = application                       ? kOpenApplication
            : (modifiers & Qt::AltModifier) != 0 ? QStringLiteral("Copy Files")
                                                 : QStringLiteral("Move Files");
        actionFile = ActionFileParser::sharedActionFileParser().getActionWithType(type);
        if (!actionFile) {
            qCWarning(lcEngine).noquote()
                << QStringLiteral("Cannot find action with type '%1' in %2").arg(type, QStringLiteral("initWithPath"));
            return nullptr;
        }
    }

    auto gridAction = std::make_shared<GridAction>();
    gridAction->m_type = type;
    gridAction->m_extraVariables.insert(kPath, cleanPath);
    // A user script that shares its name with one of the folder types still goes among the
    // actions.
    gridAction->m_category = folderAndApplicationTypes().contains(type) && !actionFile->isUserScript()
        ? kFoldersCategory
        : kActionsCategory;
    GridActionStore* actions = store();
    // The count of items already in the category is the place after the last one: with four items
    // at 0 to 3, the new one gets 4.
    gridAction->m_position = actions ? actions->getNumActionsForCategoryId(gridAction->m_category, nullptr) : 0;

    if (actionFile->useSelectedItemNameAndIcon()) {
        QString name;
        if (application) {
            if (const auto entry = DesktopEntry::load(cleanPath))
                name = entry->name();
        } else {
            name = info.fileName();
        }
        // Reached when the desktop entry gives no name. "org.foo.Viewer.desktop" then becomes
        // "org.foo.Viewer", since only the last ending is cut.
        if (name.isEmpty())
            name = info.isDir() ? info.fileName() : info.completeBaseName();
        gridAction->m_name = name;
        gridAction->setIcon(Icons::iconForPath(cleanPath));
    } else {
        gridAction->m_name = LocalizedActionNames::localizedStringForKey(actionFile->actionName());
        gridAction->setIcon(actionFile->icon());
    }
    // Has to follow the naming above, because the letters of the name are the first candidates for
    // the key.
    gridAction->m_servicesKey = defaultServicesKeyForName(gridAction->m_name);
    // setIcon leaves this flag alone. Being true, it lets updateOutdatedActionIcons draw the
    // picture afresh later.
    gridAction->m_usingDefaultIcon = true;
    return gridAction;
}

void GridAction::setBundledIcon(const QString& bundledIcon)
{
    m_bundledIcon = bundledIcon;
    // The kept picture was drawn from the old source. setIcon, setUsingDefaultIcon and
    // setIconLoader drop it for the same reason.
    m_shownIcon = QImage();
}

// A loader comes first, then an image that was set, then the choice by rules. The loader gets 0
// because there is no side to fit here.
QImage GridAction::icon() const
{
    if (m_iconLoader)
        return m_iconLoader(0);
    return m_iconSet ? m_icon : chooseIcon(Icons::kIconSide);
}

// Gives a square picture of exactly this side, or a null one. What a loader returns is scaled but
// not kept, so the loader is asked again each time; other pictures go through keepShownIcon.
QImage GridAction::shownIcon(int side) const
{
    if (side <= 0)
        return {};
    if (m_iconLoader) {
        const QImage picture = m_iconLoader(side);
        return picture.isNull() || picture.size() == QSize(side, side)
            ? picture
            : picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (hasShownIcon(side))
        return m_shownIcon;
    return keepShownIcon(side, m_iconSet ? m_icon : chooseIcon(side, true));
}

// True when chooseIcon would turn to the icon cache, so the tests here must stay in step with its
// branches. The picture for such an item can be fetched elsewhere and handed to
// shownIconFromCache.
bool GridAction::showsCachedIcon() const
{
    return !m_iconLoader && !m_iconSet && m_bundledIcon.isEmpty() && !showsActionFileIcon(actionFile());
}

QImage GridAction::shownIconFromCache(int side, const QImage& cached) const
{
    if (side <= 0)
        return {};
    // An empty cache falls back to the same source as the last step of chooseIcon, so both ways
    // end in the same picture.
    return keepShownIcon(side, cached.isNull() ? uncachedIcon(actionFile(), side) : cached);
}

// Keeps a single size, so a request for another side replaces it. A 512-pixel square asked for at
// 64 is scaled down and kept at 64; a picture that already fits, or a null one, is kept as it is.
QImage GridAction::keepShownIcon(int side, const QImage& picture) const
{
    if (picture.isNull() || picture.size() == QSize(side, side))
        m_shownIcon = picture;
    else
        m_shownIcon = picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_shownIcon;
}

// A bundle shows its own icon only while the user's choice, a path or the selected item has no
// claim on the picture.
bool GridAction::showsActionFileIcon(const ActionFilePtr& file) const
{
    return file && file->isBundle() && m_usingDefaultIcon && !isFolderOrApp() && !file->useSelectedItemNameAndIcon();
}

// The bundled icon wins over the action file's, and that over the cache. The action file's icon is
// returned as it comes, even when null; the other two fall back to uncachedIcon.
QImage GridAction::chooseIcon(int side, bool shown) const
{
    const Icons& icons = Icons::sharedIcons();
    const ActionFilePtr file = actionFile();
    QImage chosen;
    if (!m_bundledIcon.isEmpty())
        chosen = ResourceImages::imageNamed(m_bundledIcon, side);
    else if (showsActionFileIcon(file))
        return file->icon(side);
    else
        chosen = shown ? icons.shownIcon(m_aId, side) : icons.cachedIcon(m_aId);
    return chosen.isNull() ? uncachedIcon(file, side) : chosen;
}

// Works out the picture from the path or the action file without looking in the cache. An item
// whose type is no longer in the catalogue has none.
QImage GridAction::uncachedIcon(const ActionFilePtr& file, int side) const
{
    if (!file)
        return {};
    const bool usesPathIcon = isFolderOrApp() ? !isReferencedPathMissing()
                                              : file->useSelectedItemNameAndIcon() && !isReferencedPathMissing();
    const QString path = referencedPath();
    // isReferencedPathMissing() is also false when no path is stored at all, so the empty path
    // needs a test of its own.
    if (usesPathIcon && !path.isEmpty()) {
        const QImage pathIcon = Icons::iconForPath(path);
        if (!pathIcon.isNull())
            return pathIcon;
    }
    return file->icon(side);
}

void GridAction::refreshIcon() const
{
    Icons& icons = Icons::sharedIcons();
    // Through the cache, so that a picture of the old file still being made is never shown.
    if (QFileInfo::exists(icons.fullPath(m_aId)))
        icons.deleteIcon(m_aId);
    m_shownIcon = QImage();
    // Only after the old file is deleted; otherwise chooseIcon could find that file in the cache
    // and save the outdated picture again.
    const QImage image = chooseIcon(Icons::kIconSide);
    if (!image.isNull())
        icons.saveIcon(image, m_aId);
}

void GridAction::setIcon(const QImage& icon)
{
    m_iconLoader = nullptr;
    m_icon = icon;
    // A flag apart from the image, so that a null image set on purpose is shown as none instead of
    // being replaced by chooseIcon.
    m_iconSet = true;
    m_shownIcon = QImage();
}

void GridAction::setUsingDefaultIcon(bool usingDefaultIcon)
{
    m_usingDefaultIcon = usingDefaultIcon;
    m_shownIcon = QImage();
}

// A loader and a set image exclude each other: this forgets the image, and setIcon forgets the
// loader.
void GridAction::setIconLoader(IconLoader loader)
{
    m_iconLoader = std::move(loader);
    m_icon = QImage();
    m_iconSet = false;
    m_shownIcon = QImage();
}

void GridAction::setShowQuestionMark(bool showQuestionMark)
{
    m_showQuestionMark = showQuestionMark;
    // The grid is told on each call, even when the value stays the same.
    EngineHooks::shared().grid.updateLayersDisabledAndUtilities();
}

// The columns of the row except its id, which the store gives to a new row and update() adds for
// an existing one. Empty texts become null values.
QVariantMap GridAction::actionDict() const
{
    return {
        {QStringLiteral("name"), m_name},
        {QStringLiteral("services_key"), m_servicesKey.isEmpty() ? QVariant() : QVariant(m_servicesKey)},
        {QStringLiteral("type"), m_type},
        {QStringLiteral("category_id"), m_category},
        {QStringLiteral("position"), m_position},
        {QStringLiteral("bundled_icon"), m_bundledIcon.isEmpty() ? QVariant() : QVariant(m_bundledIcon)},
        {QStringLiteral("using_default_icon"), m_usingDefaultIcon ? 1 : 0},
    };
}

QString GridAction::description() const
{
    return QStringLiteral("GridAction: %1").arg(m_name);
}

// Looked up by type on each call and null when the catalogue does not know the type, so the result
// has to be tested.
ActionFilePtr GridAction::actionFile() const
{
    return ActionFileParser::sharedActionFileParser().getActionWithType(m_type);
}

bool GridAction::isSpecialItem() const
{
    return m_category == kSpecialItemsCategory || m_aId == kAddToGridId;
}

bool GridAction::create()
{
    return createWithReload(true).has_value();
}

// Writes the row, then the icon under the new id, and returns that id without setting it on this
// object. Passing false skips the rebuild of the grid, so a caller that adds several items can do
// it once at the end.
std::optional<qint64> GridAction::createWithReload(bool reload)
{
    if (isSpecialItem()) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Refusing to store the special item %1").arg(description());
        return std::nullopt;
    }
    // Changes m_extraVariables, so it has to run before they are collected for the row.
    flagNetworkVolume();
    GridActionStore* actions = store();
    const std::optional<qint64> actionId
        = actions ? actions->addAction(actionDict(), storableExtraVariables()) : std::nullopt;
    if (!actionId)
        return std::nullopt;
    const QImage image = icon();
    if (!image.isNull())
        Icons::sharedIcons().saveIcon(image, *actionId);
    if (reload)
        EngineHooks::shared().grid.prepareGrid();
    return actionId;
}

bool GridAction::update()
{
    if (isSpecialItem()) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Refusing to store the special item %1").arg(description());
        return false;
    }
    QVariantMap dict = actionDict();
    dict.insert(QStringLiteral("id"), m_aId);
    GridActionStore* actions = store();
    if (!actions)
        return false;
    QVariantMap values = storableExtraVariables();
    const std::optional<LegacySecret> legacy = legacySecret();
    // storableExtraVariables has just taken the password out. It goes back in for now, because the
    // row is its only home until the keyring confirms that it has it.
    if (legacy)
        values.insert(legacy->key, legacy->secret);
    if (!actions->updateAction(dict, values))
        return false;
    if (legacy)
        moveLegacySecretToKeychain(*legacy);
    return true;
}

// The secret lives in the keyring alone: whatever the pane left under its password key is dropped
// before the option values reach the database file.
QVariantMap GridAction::storableExtraVariables() const
{
    // A copy, so this object still has the password after the row is written without it.
    QVariantMap values = m_extraVariables;
    const ActionFilePtr file = actionFile();
    if (!file)
        return values;
    const std::unique_ptr<OptionsPane> pane = loadedPane(*file, m_extraVariables);
    if (pane && pane->needsKeychainStorage() && !pane->keychainPasswordKey().isEmpty())
        values.remove(pane->keychainPasswordKey());
    return values;
}

// Finds a password that still sits among the option values of a stored item. Without an id, or
// with the key, password, service or account empty, there is nothing that could be moved.
std::optional<GridAction::LegacySecret> GridAction::legacySecret() const
{
    const ActionFilePtr file = actionFile();
    const std::unique_ptr<OptionsPane> pane = file ? loadedPane(*file, m_extraVariables) : nullptr;
    if (!pane || !pane->needsKeychainStorage() || m_aId <= 0)
        return std::nullopt;
    LegacySecret legacy {pane->keychainServiceName(), pane->keychainAccountName(), pane->keychainPasswordKey(), {}};
    legacy.secret = m_extraVariables.value(legacy.key).toString();
    if (legacy.key.isEmpty() || legacy.secret.isEmpty() || legacy.service.isEmpty() || legacy.account.isEmpty())
        return std::nullopt;
    return legacy;
}

// Looks in the keyring first. The same password there only needs dropping from the row, a
// different one leaves both as they are, and none at all means storing it and then dropping it.
// Any other error ends the move with the row untouched, so a later update can try again.
void GridAction::moveLegacySecretToKeychain(const LegacySecret& legacy) const
{
    // The callbacks hold copies of the id and the login rather than this object, which may be gone
    // by the time the keyring answers.
    const qint64 actionId = m_aId;
    const auto dropFromRow = [actionId, legacy] {
        GridActionStore* actions = store();
        bool ok = false;
        const GridActionPtr row = actions ? actions->getGridActionWithId(actionId, &ok) : nullptr;
        // Only the value that was moved goes; a row changed meanwhile keeps what it holds now.
        if (!row || row->extraVariables().value(legacy.key).toString() != legacy.secret)
            return;
        row->extraVariables().remove(legacy.key);
        // With the key removed, legacySecret finds nothing in this update, so it does not start
        // another move.
        if (!row->update())
            qCWarning(lcEngine).noquote() << QStringLiteral("The login of the action '%1' is now in the keyring, "
                                                            "but the database still holds it")
                                                 .arg(row->name());
    };
    SecretStore::readPassword(
        legacy.service, legacy.account, nullptr, [legacy, dropFromRow](const SecretStore::Result& found) {
            if (found.ok()) {
                // Another action's item under the same names is not overwritten; this action keeps its own.
                if (found.secret == legacy.secret)
                    dropFromRow();
                return;
            }
            if (!found.notFound())
                return;
            SecretStore::storePassword(legacy.service, legacy.account, legacy.secret, nullptr,
                                       [legacy, dropFromRow](const SecretStore::Result& stored) {
                                           if (stored.ok())
                                               dropFromRow();
                                           else
                                               qCWarning(lcEngine).noquote()
                                                   << QStringLiteral("Failed to store login for service %1 with "
                                                                     "account %2 in keyring.\n\n%3")
                                                          .arg(legacy.service, legacy.account, stored.error);
                                       });
        });
}

// Records whether the path lies on a network volume while that can still be seen.
void GridAction::flagNetworkVolume()
{
    const ActionFilePtr file = actionFile();
    if (!file || !panesWithNetworkPaths().contains(file->optionsNib()))
        return;
    const QString path = referencedPath();
    // A path that cannot be reached leaves the flag as it was. Clearing it would make an item on
    // an unmounted volume count as missing.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // An unknown answer counts as local.
    if (NetworkVolumes::isOnNetworkVolume(path).value_or(false))
        m_extraVariables.insert(kNetworkVolume, QStringLiteral("1"));
    else
        m_extraVariables.remove(kNetworkVolume);
}

bool GridAction::isNetworkVolume() const
{
    return m_extraVariables.contains(kNetworkVolume);
}

bool GridAction::remove()
{
    EngineHooks& hooks = EngineHooks::shared();
    if (m_type == kDropBarFilesType || m_type == kDropBarTextType) {
        // Stacks belong to the Drop Bar and have no row, keychain item or cached icon to clear up
        // here.
        hooks.dropbar.removeDropbarStack(m_aId);
        hooks.grid.prepareGrid.later();
        return true;
    }
    // Nothing else goes when the row stays: the keychain item and the icon still belong to it.
    GridActionStore* actions = store();
    if (!actions || !actions->deleteAction(*this))
        return false;
    deleteKeychainPassword();
    if (m_bundledIcon.isEmpty())
        Icons::sharedIcons().deleteIcon(m_aId);
    hooks.grid.prepareGrid();
    hooks.grid.saveGridActionPositions();
    return true;
}

// The copy keeps the id: update() on it writes the same row, while create() adds a new one. Its
// picture is fixed at what icon() gives now, so it no longer depends on a loader.
GridActionPtr GridAction::copy() const
{
    auto copied = std::make_shared<GridAction>();
    copied->m_name = m_name;
    copied->m_servicesKey = m_servicesKey;
    copied->m_type = m_type;
    copied->m_bundledIcon = m_bundledIcon;
    copied->setIcon(icon());
    copied->m_category = m_category;
    copied->m_position = m_position;
    copied->m_aId = m_aId;
    copied->m_extraVariables = m_extraVariables;
    copied->m_usingDefaultIcon = true;
    copied->m_showQuestionMark = false;
    return copied;
}

void GridAction::deleteKeychainPassword() const
{
    const ActionFilePtr file = actionFile();
    // Asks the action file first, which spares building a pane for actions without a login.
    if (!file || !file->optionsNibNeedsKeychain())
        return;
    const std::unique_ptr<OptionsPane> pane = loadedPane(*file, m_extraVariables);
    if (!pane)
        return;
    const QString service = pane->keychainServiceName();
    const QString account = pane->keychainAccountName();
    // Two actions with the same service and account share one keychain item, so it goes only with
    // the last of them.
    if (account.isEmpty() || isAnotherGridActionUsingKeychainItem(service, account))
        return;
    SecretStore::deletePassword(service, account, nullptr, [service, account](const SecretStore::Result& result) {
        if (result.status == SecretStore::Result::Status::Failed) {
            qCWarning(lcEngine).noquote()
                << QStringLiteral("Failed to delete login from keychain for service %1 with account name %2.\n\n%3")
                       .arg(service, account, result.error);
        }
    });
}

// Every stored grid action counts, not only those of the same category: a keychain item that any
// action still names must stay.
bool GridAction::isAnotherGridActionUsingKeychainItem(const QString& serviceName, const QString& accountName) const
{
    GridActionStore* actions = store();
    bool ok = false;
    const QList<GridActionPtr> gridActions = actions ? actions->getAllActions(&ok) : QList<GridActionPtr>();
    // Without a readable list the item counts as still used. Keeping a password too long can be
    // mended; deleting one that another action needs cannot.
    if (!ok)
        return true;
    for (const GridActionPtr& other : gridActions) {
        // This object's own row, if it is still listed, does not count as another user.
        if (other->aId() == m_aId)
            continue;
        const ActionFilePtr file = other->actionFile();
        if (!file)
            continue;
        const std::unique_ptr<OptionsPane> pane = loadedPane(*file, other->extraVariables());
        if (pane && pane->needsKeychainStorage() && pane->keychainServiceName() == serviceName
            && pane->keychainAccountName() == accountName)
            return true;
    }
    return false;
}

// Hands the login to done as a map from the pane's password key to the password. A blank login is
// a success with an empty entry, and nullopt means that there is none to be had.
void GridAction::retrieveKeychainPasswordShowingErrors(bool showErrors,
                                                       bool base64Encoded,
                                                       QObject* context,
                                                       KeychainPasswordCompletion done) const
{
    // Known without the keyring; still handed over later, as the keyring's answer would be.
    const auto answerLater = [context, &done](const std::optional<QVariantMap>& login) {
        // The queued call runs from the event loop after this method has returned, so callers see
        // one order of events in all cases. Qt drops it if the context object is destroyed first.
        QMetaObject::invokeMethod(
            context ? context : QCoreApplication::instance(), [done, login] { done(login); }, Qt::QueuedConnection);
    };
    if (m_extraVariables.contains(kBlankPassword))
        return answerLater(emptyLogin());

    const ActionFilePtr file = actionFile();
    const std::unique_ptr<OptionsPane> pane = file ? loadedPane(*file, m_extraVariables) : nullptr;
    const auto fail = [showErrors](const QString& service, const QString& account, const QString& error) {
        if (showErrors) {
            AlertHelper::showCriticalAlertWithTitle(
                QStringLiteral("Error retrieving item from keyring"),
                QStringLiteral("Failed to retrieve login from keyring for service %1 with account name %2.\n\n%3")
                    .arg(service, account, error));
        }
    };
    if (!pane || !pane->needsKeychainStorage()) {
        fail({}, {}, QStringLiteral("The action '%1' keeps no login in the keyring.").arg(m_type));
        return answerLater(std::nullopt);
    }
    const QString service = pane->keychainServiceName();
    const QString account = pane->keychainAccountName();
    // No account name means that no login was set up, so this counts as blank rather than as an
    // error.
    if (account.isEmpty())
        return answerLater(emptyLogin());
    // The secret this action has run with so far goes on working while it moves to the keyring.
    if (const std::optional<LegacySecret> legacy = legacySecret()) {
        moveLegacySecretToKeychain(*legacy);
        // Encoded from the UTF-8 bytes: "abc" becomes "YWJj".
        const QString secret = base64Encoded ? QString::fromLatin1(legacy->secret.toUtf8().toBase64()) : legacy->secret;
        return answerLater(QVariantMap {{legacy->key, secret}});
    }
    SecretStore::readPassword(
        service, account, context,
        [service, account, passwordKey = pane->keychainPasswordKey(), base64Encoded, fail,
         done = std::move(done)](const SecretStore::Result& result) {
            if (result.ok()) {
                const QString secret
                    = base64Encoded ? QString::fromLatin1(result.secret.toUtf8().toBase64()) : result.secret;
                done(QVariantMap {{passwordKey, secret}});
                return;
            }
            fail(service, account,
                 result.notFound() ? QStringLiteral("The login was not found in the keyring.") : result.error);
            done(std::nullopt);
        });
}

QString GridAction::referencedPath() const
{
    const QString path = m_extraVariables.value(kPath).toString();
    // Only the user's own home is expanded: "~/Pictures" becomes "/home/u/Pictures", with mid(1)
    // keeping the slash, while "~bob/Pictures" stays as it is.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

bool GridAction::isReferencedPathMissingIncludingNetworkVolumes() const
{
    // An item that stores no path has nothing that could be missing.
    if (!m_extraVariables.contains(kPath))
        return false;
    return !QFileInfo::exists(referencedPath());
}

// An item flagged as on a network volume is never reported here, since its path can be out of
// reach just because the volume is not mounted.
bool GridAction::isReferencedPathMissing() const
{
    return !isNetworkVolume() && isReferencedPathMissingIncludingNetworkVolumes();
}

// A failed read is no proof that the row is gone.
bool GridAction::stillExists() const
{
    GridActionStore* actions = store();
    bool ok = false;
    const GridActionPtr stored = actions ? actions->getGridActionWithId(m_aId, &ok) : nullptr;
    // False only when the read worked and found no row. Without a store ok stays false, so the
    // item counts as existing.
    return stored != nullptr || !ok;
}

// An item whose type the catalogue does not know is neither, even if its type is in one of the
// lists.
bool GridAction::isFolderOrApp() const
{
    if (!actionFile())
        return false;
    if (folderAndApplicationTypes().contains(m_type))
        return true;
    return pathDependentTypes().contains(m_type) && m_extraVariables.contains(kPath);
}

// Tries the characters of the name in order, then the whole alphabet. "Move Files" gets M, or O
// when M is taken; with all its letters taken, the search starts again at A. The result is empty
// when no key is free, the name is null or there is no store.
QString GridAction::defaultServicesKeyForName(const QString& name)
{
    GridActionStore* actions = store();
    if (name.isNull() || !actions)
        return {};
    for (const QString& candidates : {name, kServicesKeyAlphabet}) {
        for (const QChar character : candidates) {
            const QString key = QString(character).toUpper();
            // A key is one character of the alphabet ("ß" upper-cases to two letters).
            if (key.size() != 1 || !kServicesKeyAlphabet.contains(key))
                continue;
            if (actions->isServicesKeyFree(key))
                return key;
        }
    }
    return {};
}

void GridAction::updateOutdatedActionIcons()
{
    qCInfo(lcEngine).noquote() << QStringLiteral("Updating action icons");
    if (GridActionStore* actions = store()) {
        for (const GridActionPtr& gridAction : actions->getAllActions(nullptr)) {
            // A picture the user chose is left alone; only default ones are drawn again.
            if (gridAction->usingDefaultIcon())
                gridAction->refreshIcon();
        }
    }
    // Once after the loop rather than for each item.
    EngineHooks::shared().grid.prepareGrid();
}

void GridAction::updateMailActionIcon()
{
    GridActionStore* actions = store();
    const GridActionPtr gridAction
        = actions ? actions->getGridActionWithType(QStringLiteral("Email"), nullptr) : nullptr;
    // Skips a picture the user chose, and nothing happens when no such item is stored.
    if (gridAction && gridAction->usingDefaultIcon())
        gridAction->refreshIcon();
}
