#pragma once

#include "engine/catalogue/ResourceImages.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class LazyIcon;

// The description of one built-in action: one row of BuiltInActions. The catalogue turns it into an
// ActionFile and the built-in action runner creates the row's class (BuiltInActionClasses) from it.
class ActionInfo
{
public:
    enum class HandlesType { files = 0, text = 1, clickOnly = 2 };
    enum class EventType { clicked = 0, dragged = 1, testConnection = 2 };
    enum class MenuCategory { userActions = 0, builtIn = 1 };

    const QString& name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    // The icon drawn at side by side pixels, the first time that size is asked for; a null image when
    // the row has none.
    QImage icon(int side = ResourceImages::kDefaultSide) const;
    // The same icon, for the catalogue entries made from the row to draw and keep.
    const std::shared_ptr<const LazyIcon>& lazyIcon() const { return m_icon; }
    void setIcon(std::shared_ptr<const LazyIcon> value) { m_icon = std::move(value); }
    const QString& actionDescription() const { return m_actionDescription; }
    void setActionDescription(const QString& value) { m_actionDescription = value; }
    const QString& optionsNib() const { return m_optionsNib; }
    void setOptionsNib(const QString& value) { m_optionsNib = value; }
    const QString& defaultPort() const { return m_defaultPort; }
    void setDefaultPort(const QString& value) { m_defaultPort = value; }
    // Comma list of modifier names, as in the KeyModifiers header key.
    const QString& keyModifiers() const { return m_keyModifiers; }
    void setKeyModifiers(const QString& value) { m_keyModifiers = value; }
    bool usesSelectedItemNameAndIcon() const { return m_usesSelectedItemNameAndIcon; }
    void setUsesSelectedItemNameAndIcon(bool value) { m_usesSelectedItemNameAndIcon = value; }
    bool skipConfig() const { return m_skipConfig; }
    void setSkipConfig(bool value) { m_skipConfig = value; }
    // The name under which the class that runs this row is registered in BuiltInActionClasses.
    const QString& builtInAction() const { return m_builtInAction; }
    void setBuiltInAction(const QString& className) { m_builtInAction = className; }
    // A row whose action cannot run on this system; its catalogue entry is never offered for adding.
    bool isUnavailable() const { return m_isUnavailable; }
    void setIsUnavailable(bool value) { m_isUnavailable = value; }

    // The category's raw value. Every row of the table sets it; asking a record without one is a
    // programming error (asserted, and answered as a built-in action in release builds).
    int menuCategory() const;
    void setMenuCategory(MenuCategory value) { m_menuCategory = value; }
    void setHandles(const QList<HandlesType>& value) { m_handles = value; }
    void setEvents(const QList<EventType>& value) { m_events = value; }

    // True when the events (or handled types) hold the raw value.
    bool canHandleEventTypeWithEventType(int eventType) const;
    bool canHandleDragTypeWithDragType(int dragType) const;

private:
    QString m_name;
    std::shared_ptr<const LazyIcon> m_icon;
    QString m_actionDescription;
    QString m_optionsNib;
    QString m_defaultPort;
    QString m_keyModifiers;
    bool m_usesSelectedItemNameAndIcon = false;
    bool m_skipConfig = false;
    bool m_isUnavailable = false;
    std::optional<MenuCategory> m_menuCategory;
    std::optional<QList<HandlesType>> m_handles;
    std::optional<QList<EventType>> m_events;
    QString m_builtInAction;
};
