// Stands in for any application the user types into: a window titled "Text Field" holding one text
// field. It prints "ready" once shown, and "text TEXT" (line feeds written as "\n") whenever the
// field's text changes. It ends when its standard input does.
#include "support/StandardInputLines.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QPlainTextEdit field;
    field.setWindowTitle(QStringLiteral("Text Field"));
    field.setGeometry(50, 50, 400, 200);
    QObject::connect(&field, &QPlainTextEdit::textChanged, [&field] {
        const QString text = field.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\\n"));
        std::printf("text %s\n", qPrintable(text));
        std::fflush(stdout);
    });
    field.show();
    std::printf("ready\n");
    std::fflush(stdout);
    StandardInputLines input([](const QByteArray&) {});
    return app.exec();
}
