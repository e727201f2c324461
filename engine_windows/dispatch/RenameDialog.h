#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class ShakingTextField;

// The window that asks for the new name of one dropped item before a rename action runs: a label,
// the name field with the name (extension included) and the part before the extension selected, and
// the Rename and Cancel buttons. Return renames, Escape and the close button cancel.
class RenameDialog : public QDialog
{
    Q_OBJECT
public:
    // verb: "Copy" or "Move"; index counts from 0.
    RenameDialog(const QString& path, const QString& verb, qsizetype index, qsizetype count, QWidget* parent = nullptr);

    // "Rename and Move File", or for several items "Rename and Copy Files (2 of 3)".
    static QString titleFor(const QString& verb, qsizetype index, qsizetype count);
    // 350 for names narrower than 300, else the name's width (at most 800) and 80.
    static int widthForNameWidth(int nameWidth);
    // The length of the name without its extension; a leading dot starts no extension.
    static qsizetype baseNameLength(const QString& name);

    ShakingTextField* filenameTextField() const { return m_filenameTextField; }
    QString enteredName() const;

signals:
    void renameButtonClicked();
    void cancelButtonClicked();

private:
    QLabel* m_label = nullptr;
    ShakingTextField* m_filenameTextField = nullptr;
    QPushButton* m_renameButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
