// Watches which screen the pointer is on, as the grid does, and prints "screen NAME" for every
// announcement. Each line read on standard input ("X Y") moves the pointer there. It starts by
// printing whether it polls at all ("polling yes" or "polling no").
#include "engine/NotificationNames.h"
#include "grid/window/DetectMouseChangedScreen.h"
#include "platform/core/NotificationCenter.h"
#include "support/StandardInputLines.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    DetectMouseChangedScreen detector;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, NotificationNames::kMouseChangedScreen, [](const QString&, const QVariantMap& userInfo) {
            const auto* screen = userInfo.value(DetectMouseChangedScreen::kScreenKey).value<QScreen*>();
            std::printf("screen %s\n", screen ? qPrintable(screen->name()) : "none");
            std::fflush(stdout);
        });
    detector.setupDetectMouseChangedScreenTimer();
    std::printf("polling %s\n", detector.isPolling() ? "yes" : "no");
    std::fflush(stdout);

    StandardInputLines input([](const QByteArray& line) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2)
            QCursor::setPos(fields.at(0).toInt(), fields.at(1).toInt());
    });
    return app.exec();
}
