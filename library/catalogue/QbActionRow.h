#pragma once

#include "library/catalogue/QbAction.h"

#include <QWidget>

#include <functional>

class ImageLoader;
class RoundButton;

// One row of the catalogue: the entry's icon, name, version and description, and on the right an
// Install button (offered actions) or an Uninstall button with a context menu of "Modify Action" and
// "Duplicate and Modify Action" (installed actions). The row runs nothing itself: its controls call
// the operations it is given, and one left empty makes its control do nothing.
class QbActionRow : public QWidget
{
    Q_OBJECT
public:
    struct Operations
    {
        std::function<void()> install;
        std::function<void()> uninstall;
        std::function<void()> modify;
        std::function<void()> duplicateAndModify;
    };

    static constexpr int kIconSide = 40;

    QbActionRow(const QbAction& action, bool isInstalled, Operations operations, QWidget* parent = nullptr);
    ~QbActionRow() override;

    const QbAction& action() const { return m_action; }
    RoundButton* button() const { return m_button; }
    // The picture the icon shows now: the loaded icon, else the installed action's own, else null (a
    // grey square is drawn).
    QImage shownIcon() const;

private:
    QbAction m_action;
    Operations m_operations;
    ImageLoader* m_imageLoader;
    QWidget* m_icon;
    RoundButton* m_button;
};
