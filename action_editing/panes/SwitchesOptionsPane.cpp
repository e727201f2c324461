/*
 * Builds one bound check box for each table row. When the pane is displayed, it writes 1 for the
 * keys the content lacks, so a switch stored as off stays off.
 */
#include "SwitchesOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"

#include <QCheckBox>
#include <QDir>
#include <QVBoxLayout>

SwitchesOptionsPane::SwitchesOptionsPane(QList<Switch> switches)
    : m_switches(std::move(switches))
{
}

void SwitchesOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* column = new QVBoxLayout(&view);
    for (const Switch& entry : std::as_const(m_switches)) {
        QString title = OptionsPaneText::tr(entry.title);
        // Only a title with the marker goes through arg(), which warns when there is none to fill.
        if (title.contains(QLatin1String("%1")))
            title = title.arg(QDir::homePath() + QStringLiteral("/Applications"));
        auto* checkBox = new QCheckBox(title);
        checkBox->setObjectName(entry.outlet);
        binder.bind(checkBox, entry.key);
        column->addWidget(checkBox);
    }
}

void SwitchesOptionsPane::displayView()
{
    bool added = false;
    for (const Switch& entry : std::as_const(m_switches)) {
        if (!content().contains(entry.key)) {
            mutableContent().insert(entry.key, 1);
            added = true;
        }
    }
    // Values put straight into the content bypass the check boxes, hence the refresh.
    if (added)
        refreshControls();
}
