#pragma once

#include "engine/catalogue/ActionHeader.h"
#include "engine/catalogue/ResourceImages.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class ActionInfo;
class LazyIcon;
class OptionsPane;

// The record of one action in the catalogue: a script action built from its metadata header, a
// built-in action made from its ActionInfo row, or a sharing action. Catalogue entries are shared:
// a record fetched before the catalogue is rebuilt stays valid for whoever holds it.
class ActionFile : public std::enable_shared_from_this<ActionFile>
{
public:
    ActionFile() = default;
    // The entry of a script action, with what its header says; the reader of its file adds the rest.
    explicit ActionFile(ActionHeader header);
    // The entry of a built-in action.
    explicit ActionFile(const ActionInfo& info);

    // The values that a script's header sets; a built-in or sharing entry holds the same values, taken
    // from its row or its template. Validation reads the header alone.
    const ActionHeader& header() const { return m_header; }

    const QString& actionName() const { return m_header.actionName; }
    void setActionName(const QString& value) { m_header.actionName = value; }
    const QString& actionDescription() const { return m_header.actionDescription; }
    void setActionDescription(const QString& value) { m_header.actionDescription = value; }
    QSet<QString> handles() const { return m_header.handles(); }
    void setHandles(const QSet<QString>& value) { m_header.dragTypes = value; }
    const QStringList& enabledKeyModifiers() const { return m_header.enabledKeyModifiers; }
    const QStringList& events() const { return m_header.events; }
    const QString& creator() const { return m_header.creator; }
    const QString& url() const { return m_header.url; }
    const QString& iconUrl() const { return m_header.iconUrl; }
    // The bundle folder or the single script file; empty for built-in and sharing entries.
    const QString& taskPath() const { return m_taskPath; }
    void setTaskPath(const QString& value) { m_taskPath = value; }
    const QString& bundlePath() const { return m_bundlePath; }
    void setBundlePath(const QString& value) { m_bundlePath = value; }
    const QString& optionsNib() const { return m_header.optionsNib; }
    void setOptionsNib(const QString& value) { m_header.optionsNib = value; }
    const QString& optionsTitle() const { return m_header.optionsTitle; }
    const QString& defaultPort() const { return m_header.defaultPort; }
    const QString& sharingServiceName() const { return m_sharingServiceName; }
    void setSharingServiceName(const QString& value) { m_sharingServiceName = value; }
    const QString& uniqueID() const { return m_header.uniqueID; }
    // "-problem\n" per problem found by the last validation; empty when it passed.
    const QString& metaValidationErrors() const { return m_metaValidationErrors; }
    void setMetaValidationErrors(const QString& value) { m_metaValidationErrors = value; }
    const QString& rubyPath() const { return m_header.rubyPath; }
    void setRubyPath(const QString& value) { m_header.rubyPath = value; }
    const QString& pythonPath() const { return m_header.pythonPath; }
    const QString& authScope() const { return m_header.authScope; }
    const QString& version() const { return m_header.version; }
    const QString& minQuillbinVersion() const { return m_header.minQuillbinVersion; }

    bool isUserScript() const { return m_isUserScript; }
    void setIsUserScript(bool value) { m_isUserScript = value; }
    bool metaDataNotFound() const { return m_header.metaDataNotFound; }
    void setMetaDataNotFound(bool value) { m_header.metaDataNotFound = value; }
    bool keyModifiersDefined() const { return m_header.keyModifiersDefined; }
    bool eventsDefined() const { return m_header.eventsDefined; }
    bool isBundle() const { return m_isBundle; }
    void setIsBundle(bool value) { m_isBundle = value; }
    bool skipConfig() const { return m_header.skipConfig; }
    void setSkipConfig(bool value) { m_header.skipConfig = value; }
    bool runsSandboxed() const { return m_header.runsSandboxed; }
    void setRunsSandboxed(bool value) { m_header.runsSandboxed = value; }
    bool skipValidation() const { return m_header.skipValidation; }
    bool isSharingService() const { return m_isSharingService; }
    void setIsSharingService(bool value) { m_isSharingService = value; }
    bool isBuiltInAction() const { return m_isBuiltInAction; }
    void setIsBuiltInAction(bool value) { m_isBuiltInAction = value; }
    bool useSelectedItemNameAndIcon() const { return m_header.useSelectedItemNameAndIcon; }
    bool metaValidationFailed() const { return m_metaValidationFailed; }
    void setMetaValidationFailed(bool value) { m_metaValidationFailed = value; }
    bool isPythonAction() const { return m_isPythonAction; }
    void setIsPythonAction(bool value) { m_isPythonAction = value; }
    bool forceX86Ruby() const { return m_header.forceX86Ruby; }
    // An action that cannot run on this system: it stays in the catalogue so that grid actions of
    // its type still find their entry, but it is never offered for adding.
    bool isUnavailable() const { return m_isUnavailable; }
    void setIsUnavailable(bool value) { m_isUnavailable = value; }

    // Marks the events as defined and appends each comma-separated item, trimmed of blanks and tabs.
    void processEvents(const QString& text) { m_header.addEvents(text); }
    bool handlesClicked() const { return m_header.handlesClicked(); }
    bool handlesDragged() const { return m_header.handlesDragged(); }
    bool handlesTestConnection() const { return m_header.handlesTestConnection(); }
    // "Clicks", "Files & Text", "Files" or "Text", translated.
    QString handlesString() const;
    bool handlesFilesDragType() const { return m_header.handlesFilesDragType(); }
    bool handlesTextDragType() const { return m_header.handlesTextDragType(); }

    // Marks the key modifiers as defined and appends each comma-separated item, trimmed of blanks and tabs.
    void setKeyModifiers(const QString& text) { m_header.addKeyModifiers(text); }
    bool optionKeyModifierEnabled() const { return m_header.optionKeyModifierEnabled(); }
    bool commandKeyModifierEnabled() const { return m_header.commandKeyModifierEnabled(); }
    bool shiftKeyModifierEnabled() const { return m_header.shiftKeyModifierEnabled(); }
    bool controlKeyModifierEnabled() const { return m_header.controlKeyModifierEnabled(); }

    // Same task path, or the same record when this one has none (built-in and sharing entries).
    bool isEqual(const ActionFile& other) const;

    // The bundle's "icon.png" as it is; else the sharing or built-in icon, or the generic action image,
    // drawn at side by side pixels.
    QImage icon(int side = ResourceImages::kDefaultSide) const;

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
    ActionHeader m_header;
    QString m_taskPath;
    QString m_bundlePath;
    QString m_sharingServiceName;
    QString m_metaValidationErrors;
    std::shared_ptr<const LazyIcon> m_builtInIcon;
    bool m_isUserScript = false;
    bool m_isBundle = false;
    bool m_isSharingService = false;
    bool m_isBuiltInAction = false;
    bool m_metaValidationFailed = false;
    bool m_isPythonAction = false;
    bool m_isUnavailable = false;
};

using ActionFilePtr = std::shared_ptr<ActionFile>;
using ActionFileList = QList<ActionFilePtr>;
