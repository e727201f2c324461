#pragma once

#include "action_editing/panes/LoginOptionsPane.h"

#include <QPointer>

class QLabel;

// The downloader's login and the folder its downloads go to.
class InstagramDownloaderOptionsPane : public LoginOptionsPane
{
public:
    InstagramDownloaderOptionsPane();

    // Shows the destination folder, or asks for one.
    void displayView() override;
    // Asks for the destination folder; the one chosen becomes "path".
    void showFileOpenDialog();

protected:
    void addControls(QFormLayout& form) override;

private:
    QPointer<QLabel> m_folderName;
};
