#pragma once

#include <QObject>

#include <optional>

// Whether the user asked for less motion: the desktop's "enable-animations" switch when its settings
// portal publishes one, else the grid's own "AnimateGrid" setting turned off. The desktop's answer
// comes later than the object, and both can change while it lives; changed() says so.
class ReducedMotion : public QObject
{
    Q_OBJECT
public:
    static inline const QString kInterfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
    static inline const QString kEnableAnimationsKey = QStringLiteral("enable-animations");

    explicit ReducedMotion(QObject* parent = nullptr);

    bool isOn() const;

signals:
    void changed();

private:
    void setDesktopAnimations(const std::optional<QVariant>& value);

    std::optional<bool> m_desktopAnimations;
};
