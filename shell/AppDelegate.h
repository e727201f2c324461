#pragma once

#include <QObject>

// Runs the application's start-up sequence once the event loop exists.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);

    void applicationDidFinishLaunching();
    // Registers the DefaultUserDefaults.plist resource before any setting is read.
    void setInitialDefaults();
};
