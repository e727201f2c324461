/*
 * Merges two sources into one answer: the desktop's switch, read once and then followed through
 * the portal's signal, and the grid's own setting as the fallback. m_desktopAnimations holds the
 * desktop's answer and stays empty while there is none.
 */
#include "ReducedMotion.h"

#include "grid/controller/GridAnimation.h"
#include "grid/layers/Layer.h"
#include "platform/os/PortalSettings.h"
#include "platform/os/UserDefaults.h"

ReducedMotion::ReducedMotion(QObject* parent)
    : QObject(parent)
{
    PortalSettings& portal = PortalSettings::shared();
    portal.read(kInterfaceNamespace, kEnableAnimationsKey, this,
                [this](const std::optional<QVariant>& value) { setDesktopAnimations(value); });
    connect(&portal, &PortalSettings::settingChanged, this,
            [this](const QString& nameSpace, const QString& key, const QVariant& value) {
                if (nameSpace == kInterfaceNamespace && key == kEnableAnimationsKey)
                    setDesktopAnimations(value);
            });
    connect(&UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this, [this](const QString& key) {
        // The grid's setting counts only while the desktop has given no answer, so otherwise its
        // change alters nothing.
        if (key == GridAnimation::kAnimateGridKey && !m_desktopAnimations)
            emit changed();
    });
}

bool ReducedMotion::isOn() const
{
    if (m_desktopAnimations)
        return !*m_desktopAnimations;
    return !UserDefaults::standardUserDefaults().boolForKey(GridAnimation::kAnimateGridKey);
}

void ReducedMotion::setDesktopAnimations(const std::optional<QVariant>& value)
{
    // Compared by result: a first answer of true while AnimateGrid is on leaves isOn() false, so
    // nothing is emitted.
    const bool wasOn = isOn();
    m_desktopAnimations = value && value->canConvert<bool>() ? std::optional<bool>(value->toBool()) : std::nullopt;
    if (isOn() != wasOn)
        emit changed();
}
