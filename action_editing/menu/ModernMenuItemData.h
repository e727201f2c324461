#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

// One row of the add-action popup menu: an entry to choose, a section title or a separator. Rows are
// shared (ModernMenuItemPtr) and compared by identity, so the popover knows which row it belongs to.
// The target is held weakly: a row whose target is gone chooses nothing.
class ModernMenuItemData
{
    Q_DECLARE_TR_FUNCTIONS(ModernMenuItemData)

public:
    using Action = std::function<void(const std::shared_ptr<ModernMenuItemData>& item)>;

    ModernMenuItemData(QString title,
                       QImage icon,
                       Action action,
                       QObject* target,
                       ActionFilePtr representedObject,
                       bool isSection,
                       bool isSeparator,
                       bool isEnabled);

    static std::shared_ptr<ModernMenuItemData> separator();
    static std::shared_ptr<ModernMenuItemData> sectionWithTitle(const QString& title);

    // The title of the row that stays hidden unless Alt is held.
    static QString developActionTitle() { return tr("Develop Action..."); }
    // Whether this is that row while Alt is up: it takes no room and cannot be reached.
    bool isHiddenRow(bool optionKeyDown) const { return !optionKeyDown && m_title == developActionTitle(); }
    // An enabled row that is neither a section nor a separator.
    bool isChoosable() const { return m_isEnabled && !m_isSection && !m_isSeparator; }

    const QString& title() const { return m_title; }
    const QImage& icon() const { return m_icon; }
    const Action& action() const { return m_action; }
    QObject* target() const { return m_target; }
    void setTarget(QObject* target) { m_target = target; }
    const ActionFilePtr& representedObject() const { return m_representedObject; }
    bool isSection() const { return m_isSection; }
    bool isSeparator() const { return m_isSeparator; }
    bool isEnabled() const { return m_isEnabled; }

private:
    QString m_title;
    QImage m_icon;
    Action m_action;
    QPointer<QObject> m_target;
    ActionFilePtr m_representedObject;
    bool m_isSection;
    bool m_isSeparator;
    bool m_isEnabled;
};

using ModernMenuItemPtr = std::shared_ptr<ModernMenuItemData>;
using ModernMenuItems = QList<ModernMenuItemPtr>;
