#pragma once

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class ActionInfo;
class OptionsPane;

// The record of one action in the catalogue: a script action read from its metadata header, a
// built-in action made from its ActionInfo row, or a sharing action. Catalogue entries are shared:
// a record fetched before the catalogue is rebuilt stays valid for whoever holds it.
class ActionFile : public std::enable_shared_from_this<ActionFile>
{
public:
    ActionFile() = default;
    // The entry of a built-in action.
    explicit ActionFile(const ActionInfo& info);

    const QString& actionName() const { return m_actionName; }
    void setActionName(const QString& value) { m_actionName = value; }
    const QString& actionDescription() const { return m_actionDescription; }
    void setActionDescription(const QString& value) { m_actionDescription = value; }
    // The accepted drag types; a set holding only QBNoDragType when the action accepts none.
    QSet<QString> handles() const;
    void setHandles(const QSet<QString>& value) { m_handles = value; }
    const QStringList& enabledKeyModifiers() const { return m_enabledKeyModifiers; }
    void setEnabledKeyModifiers(const QStringList& value) { m_enabledKeyModifiers = value; }
    const QStringList& events() const { return m_events; }
    void setEvents(const QStringList& value) { m_events = value; }
    const QString& creator() const { return m_creator; }
    void setCreator(const QString& value) { m_creator = value; }
    const QString& url() const { return m_url; }
    void setUrl(const QString& value) { m_url = value; }
    const QString& iconUrl() const { return m_iconUrl; }
    void setIconUrl(const QString& value) { m_iconUrl = value; }
    // The bundle folder or the single script file; empty for built-in and sharing entries.
    const QString& taskPath() const { return m_taskPath; }
    void setTaskPath(const QString& value) { m_taskPath = value; }
    const QString& bundlePath() const { return m_bundlePath; }
    void setBundlePath(const QString& value) { m_bundlePath = value; }
    const QString& optionsNib() const { return m_optionsNib; }
    void setOptionsNib(const QString& value) { m_optionsNib = value; }
    const QString& optionsTitle() const { return m_optionsTitle; }
    void setOptionsTitle(const QString& value) { m_optionsTitle = value; }
    const QString& defaultPort() const { return m_defaultPort; }
    void setDefaultPort(const QString& value) { m_defaultPort = value; }
    const QString& sharingServiceName() const { return m_sharingServiceName; }
    void setSharingServiceName(const QString& value) { m_sharingServiceName = value; }
    const QString& uniqueID() const { return m_uniqueID; }
    void setUniqueID(const QString& value) { m_uniqueID = value; }
    // "-problem\n" per problem found by the last validation; empty when it passed.
    const QString& metaValidationErrors() const { return m_metaValidationErrors; }
    void setMetaValidationErrors(const QString& value) { m_metaValidationErrors = value; }
    const QString& rubyPath() const { return m_rubyPath; }
    void setRubyPath(const QString& value) { m_rubyPath = value; }
    const QString& pythonPath() const { return m_pythonPath; }
    void setPythonPath(const QString& value) { m_pythonPath = value; }
    const QString& authScope() const { return m_authScope; }
    void setAuthScope(const QString& value) { m_authScope = value; }
    const QString& version() const { return m_version; }
    void setVersion(const QString& value) { m_version = value; }
    const QString& minQuillbinVersion() const { return m_minQuillbinVersion; }
    void setMinQuillbinVersion(const QString& value) { m_minQuillbinVersion = value; }
    const QImage& builtInIcon() const { return m_builtInIcon; }
    void setBuiltInIcon(const QImage& value) { m_builtInIcon = value; }

    bool isUserScript() const { return m_isUserScript; }
    void setIsUserScript(bool value) { m_isUserScript = value; }
    bool metaDataNotFound() const { return m_metaDataNotFound; }
    void setMetaDataNotFound(bool value) { m_metaDataNotFound = value; }
    bool keyModifiersDefined() const { return m_keyModifiersDefined; }
    void setKeyModifiersDefined(bool value) { m_keyModifiersDefined = value; }
    bool eventsDefined() const { return m_eventsDefined; }
    void setEventsDefined(bool value) { m_eventsDefined = value; }
    bool isBundle() const { return m_isBundle; }
    void setIsBundle(bool value) { m_isBundle = value; }
    bool skipConfig() const { return m_skipConfig; }
    void setSkipConfig(bool value) { m_skipConfig = value; }
    bool runsSandboxed() const { return m_runsSandboxed; }
    void setRunsSandboxed(bool value) { m_runsSandboxed = value; }
    bool skipValidation() const { return m_skipValidation; }
    void setSkipValidation(bool value) { m_skipValidation = value; }
    bool isSharingService() const { return m_isSharingService; }
    void setIsSharingService(bool value) { m_isSharingService = value; }
    bool isBuiltInAction() const { return m_isBuiltInAction; }
    void setIsBuiltInAction(bool value) { m_isBuiltInAction = value; }
    bool useSelectedItemNameAndIcon() const { return m_useSelectedItemNameAndIcon; }
    void setUseSelectedItemNameAndIcon(bool value) { m_useSelectedItemNameAndIcon = value; }
    bool metaValidationFailed() const { return m_metaValidationFailed; }
    void setMetaValidationFailed(bool value) { m_metaValidationFailed = value; }
    bool isPythonAction() const { return m_isPythonAction; }
    void setIsPythonAction(bool value) { m_isPythonAction = value; }
    bool forceX86Ruby() const { return m_forceX86Ruby; }
    void setForceX86Ruby(bool value) { m_forceX86Ruby = value; }
    // An action that cannot run on this system: it stays in the catalogue so that grid actions of
    // its type still find their entry, but it is never offered for adding.
    bool isUnavailable() const { return m_isUnavailable; }
    void setIsUnavailable(bool value) { m_isUnavailable = value; }

    // Marks the events as defined and appends each comma-separated item, trimmed of blanks and tabs.
    void processEvents(const QString& text);
    bool handlesClicked() const;
    bool handlesDragged() const;
    bool handlesTestConnection() const;
    // "Clicks", "Files & Text", "Files" or "Text", translated.
    QString handlesString() const;
    bool handlesFilesDragType() const;
    bool handlesTextDragType() const;

    // Marks the key modifiers as defined and appends each comma-separated item, trimmed of blanks and tabs.
    void setKeyModifiers(const QString& text);
    bool optionKeyModifierEnabled() const;
    bool commandKeyModifierEnabled() const;
    bool shiftKeyModifierEnabled() const;
    bool controlKeyModifierEnabled() const;

    // Same task path, or the same record when this one has none (built-in and sharing entries).
    bool isEqual(const ActionFile& other) const;

    // The bundle's "icon.png", the sharing or built-in icon, else the generic action image.
    QImage icon() const;

    // A new options pane for this action, or nothing when it has none; the caller owns it.
    std::unique_ptr<OptionsPane> newOptionsViewController() const;
    bool optionsNibExists() const;
    bool optionsNibNeedsKeychain() const;

    // True when the last validation passed; otherwise shows the validation alert and answers false.
    bool checkValidMetadataAndDisplayErrors() const;

    // The script to run: the bundle's "action.py" or "action.rb", or the single script itself.
    QString scriptPath() const;

    // Opens the action in the code editor when it is installed, else in the desktop's editor.
    void editScript() const;
    void editWithDefaultEditor() const;

private:
    bool hasKeyModifier(const QString& name) const;

    QString m_actionName;
    QString m_actionDescription;
    QSet<QString> m_handles;
    QStringList m_enabledKeyModifiers;
    QStringList m_events;
    QString m_creator;
    QString m_url;
    QString m_iconUrl;
    QString m_taskPath;
    QString m_bundlePath;
    QString m_optionsNib;
    QString m_optionsTitle;
    QString m_defaultPort;
    QString m_sharingServiceName;
    QString m_uniqueID;
    QString m_metaValidationErrors;
    QString m_rubyPath;
    QString m_pythonPath;
    QString m_authScope;
    QString m_version;
    QString m_minQuillbinVersion;
    QImage m_builtInIcon;
    bool m_isUserScript = false;
    bool m_metaDataNotFound = false;
    bool m_keyModifiersDefined = false;
    bool m_eventsDefined = false;
    bool m_isBundle = false;
    bool m_skipConfig = false;
    bool m_runsSandboxed = false;
    bool m_skipValidation = false;
    bool m_isSharingService = false;
    bool m_isBuiltInAction = false;
    bool m_useSelectedItemNameAndIcon = false;
    bool m_metaValidationFailed = false;
    bool m_isPythonAction = false;
    bool m_forceX86Ruby = false;
    bool m_isUnavailable = false;
};

using ActionFilePtr = std::shared_ptr<ActionFile>;
using ActionFileList = QList<ActionFilePtr>;
