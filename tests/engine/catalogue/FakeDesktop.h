#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Sets an environment variable while it lives and puts the old value back.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const char* name, const QString& value);
    ~ScopedEnvironmentVariable();

private:
    QByteArray m_name;
    std::optional<QByteArray> m_saved;
};

// Stand-ins for the desktop's programs, first on PATH while it lives: xdg-mime answers from
// $XDG_CONFIG_HOME/mimeapps.list, where the mail handler is set, and xdg-open, gio and code record the arguments they
// were started with. They are real programs started as the application starts them, so argument lists are checked
// exactly.
class FakeDesktop
{
public:
    // root: a folder of the test's own; dataHome: $XDG_DATA_HOME, where desktop entries go.
    FakeDesktop(const QString& root, const QString& dataHome);

    // Makes "<id>" the handler of mailto: with a desktop entry named name whose icon is a red image.
    // Both this and removeMailHandler() wait until xdg-mime has given the new answer, as it has by the
    // time a user acts after changing the desktop's settings.
    void setMailHandler(const QString& desktopFileId, const QString& name);
    void removeMailHandler();
    // Asks xdg-mime and waits for the answer, which the catalogue then knows.
    static void askForMailHandler();
    // While held, xdg-mime answers nothing until released.
    void holdAnswers(bool held);
    // How many questions xdg-mime has been asked so far.
    int queries() const;
    void installCodeEditor();

    // The argument lists a recording program was started with, in order.
    QStringList recordedArguments(const QString& program) const;
    // Waits until the program has been started `count` times.
    bool waitForLaunches(const QString& program, int count) const;

private:
    QString mimeAppsList() const;
    void writeProgram(const QString& name, const QString& body);

    QString m_bin;
    QString m_dataHome;
    std::optional<ScopedEnvironmentVariable> m_path;
};
