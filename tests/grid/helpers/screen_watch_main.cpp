// Watches which screen the pointer is on, as the grid does, and prints "screen NAME" for every
// announcement. Each line read on standard input ("X Y") moves the pointer there. It starts by
// printing whether it polls at all ("polling yes" or "polling no").
#include "grid/window/DetectMouseChangedScreen.h"
#include "platform/core/NotificationCenter.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    DetectMouseChangedScreen detector;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, DetectMouseChangedScreen::kMouseChangedScreenNotification,
        [](const QString&, const QVariantMap& userInfo) {
            const auto* screen = userInfo.value(DetectMouseChangedScreen::kScreenKey).value<QScreen*>();
            std::printf("screen %s\n", screen ? qPrintable(screen->name()) : "none");
            std::fflush(stdout);
        });
    detector.setupDetectMouseChangedScreenTimer();
    std::printf("polling %s\n", detector.isPolling() ? "yes" : "no");
    std::fflush(stdout);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t length = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (length <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, length);
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> fields = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (fields.size() == 2)
                QCursor::setPos(fields.at(0).toInt(), fields.at(1).toInt());
        }
    });
    return app.exec();
}
