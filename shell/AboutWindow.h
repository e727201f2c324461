#pragma once

#include <QDialog>

// The application's name, version and maker, in a small window of its own that stays until the user
// closes it. The tray item brings it back when it is covered.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kObjectName = QStringLiteral("AboutWindow");

    explicit AboutWindow(QWidget* parent = nullptr);
};
