#include "ActionOptionsController.h"

#include "engine/catalogue/ActionFile.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/gridaction/GridAction.h"

ActionOptionsController::ActionOptionsController(QWidget* contentView)
    : m_contentView(contentView)
{
}

ActionOptionsController::~ActionOptionsController() = default;

void ActionOptionsController::setGridAction(std::shared_ptr<GridAction> gridAction)
{
    m_gridAction = std::move(gridAction);
}

void ActionOptionsController::showOptionsForActionFile(std::shared_ptr<const ActionFile> actionFile, int configType)
{
    m_optionsViewController = actionFile ? actionFile->newOptionsViewController() : nullptr;
    if (!m_optionsViewController)
        return;
    m_actionFile = std::move(actionFile);
    m_configType = configType;
    m_optionsViewController->loadView();
    m_optionsViewController->setContent(m_gridAction ? m_gridAction->extraVariables() : QVariantMap());
}

OptionsPane* ActionOptionsController::optionsViewController() const
{
    return m_optionsViewController.get();
}

bool ActionOptionsController::validateFields()
{
    if (!m_optionsViewController || (m_actionFile && m_actionFile->skipValidation()))
        return true;
    return m_optionsViewController->validateFields();
}

bool ActionOptionsController::saveOptions(GridAction& gridAction)
{
    if (!m_optionsViewController)
        return true;
    gridAction.setExtraVariables(m_optionsViewController->saveOptions());
    return true;
}
