/*
 * Launches the application before the test body runs, and resets the shared controller before the
 * base fixture is torn down.
 */
#include "SettingsFixture.h"

#include "grid/controller/GridController.h"

SettingsFixture::SettingsFixture()
{
    launch();
}

SettingsFixture::~SettingsFixture()
{
    SettingsController::resetShared();
}

void SettingsFixture::buildGrid()
{
    m_delegate->gridController()->prepareGrid();
}
