#pragma once

#include <QAbstractButton>
#include <QButtonGroup>

namespace RadioButtons {

// Switches on that radio of the group and every other off; none is on when it is not the group's.
inline void switchOnOnly(QButtonGroup& group, QAbstractButton* radio)
{
    // An exclusive group never lets its last radio go off on its own.
    group.setExclusive(false);
    for (QAbstractButton* button : group.buttons())
        button->setChecked(button == radio);
    group.setExclusive(true);
}

} // namespace RadioButtons
