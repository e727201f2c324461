#pragma once

#include "support/HelperProcess.h"

#include <QPoint>
#include <QString>

// The pointer of a Wayland session that has no input devices, moved as a user moves a mouse: the
// virtual_pointer helper, a client of the compositor's. XWayland's programs get its moves and
// presses as they get a real mouse's, through the compositor. Each call returns once the compositor
// has taken the request.
class VirtualPointer
{
public:
    explicit VirtualPointer(const QString& waylandDisplay);

    // Why there is no pointer (the compositor offers none); empty once it exists.
    const QString& unavailable() const { return m_unavailable; }

    bool moveTo(const QPoint& position);
    // The left button.
    bool press();
    bool release();

private:
    // Sends the request and waits for its answer.
    bool request(const QByteArray& line, const QString& answer);

    HelperProcess m_helper;
    qsizetype m_linesSeen = 0;
    QString m_unavailable;
};
