#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QWidget;

// Where a pane's file-modifying action writes its results: four radio buttons for
// "output_folder_option" (0 beside the sources, 1 ask at each run, 2 the folder in "path", 3 the Drop
// Bar) and the pre-selected folder with its choose button. The group edits its pane's content, which
// outlives it; main thread only.
class OutputFolderGroup
{
public:
    static constexpr int kSourceFolder = 0;
    static constexpr int kSelectFolder = 1;
    static constexpr int kPreSelectedFolder = 2;
    static constexpr int kDropBar = 3;

    // dropBarOutlet: the object name of the Drop Bar radio, which the panes name differently.
    OutputFolderGroup(QVariantMap& content, QString dropBarOutlet);

    // The group's controls, beside the sources' radio switched on; the caller takes ownership.
    QWidget* build();
    // Switches on the radio of the stored option; a stored value outside 0 to 3 switches none on.
    void showStoredOption();
    // The action of every radio: stores the option of the one switched on (0 when none is).
    void chooseOutputFolderOption();
    // The folder controls are live only for the pre-selected folder; otherwise its "path" goes.
    void ensureState();
    // Asks for the pre-selected folder.
    void chooseFolder();
    // True when the stored option asks for a pre-selected folder that has not been chosen.
    bool lacksPreSelectedFolder() const;

private:
    QVariantMap& m_content;
    QString m_dropBarOutlet;
    QPointer<QButtonGroup> m_radios;
    QPointer<QLabel> m_folderTitleLabel;
    QPointer<QLabel> m_folderPathLabel;
    QPointer<QPushButton> m_chooseFolderButton;
};
