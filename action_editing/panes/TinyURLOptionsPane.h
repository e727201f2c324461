#pragma once

#include "action_editing/panes/BoundOptionsPane.h"

// The URL shortener's pane: no options, only links to the service's home page and to the guide for
// this action, which open in the default browser.
class TinyURLOptionsPane : public BoundOptionsPane
{
public:
    static const QString kWebsite;
    static const QString kSetupGuide;

    QString localizedTitle() const override;

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;
};
