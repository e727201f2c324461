#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A desktop application, as a browser or file manager is, that goes on running until the user quits
// it: it writes down its pid and what it was started with, then waits until the test opens its gate
// (a FIFO, so no time is guessed); after that it writes a warning on its standard error and ends.
class GatedApplication
{
public:
    // folder: a folder of the test's own for its program and records; dataHome: $XDG_DATA_HOME, whose
    // "applications" folder gets its desktop entry.
    GatedApplication(const QString& folder, const QString& dataHome);

    // False when the program or its desktop entry could not be written.
    bool isValid() const { return m_valid; }
    QString desktopFile() const { return m_desktopFile; }
    // Makes it the default application for the MIME type in configHome's mimeapps.list.
    bool makeDefaultFor(const QString& mimeType, const QString& configHome) const;

    // Its pid once it has written it down with its arguments.
    std::optional<qint64> pid() const;
    QStringList arguments() const;
    bool isRunning() const;
    // Opens the gate; false when the application is not there to read it.
    bool release() const;
    // Whether it wrote its warning and ended normally after the gate.
    bool hasEnded() const;

private:
    QStringList record() const;

    QString m_gate;
    QString m_record;
    QString m_ended;
    QString m_desktopFile;
    bool m_valid = false;
};
