#pragma once

#include "platform/core/SharedInstance.h"

#include <QObject>
#include <QPointer>

class QProcess;

// Plays the application's short sounds through the desktop's command-line player (pw-play, else
// paplay). A machine without either stays silent. Callers check the "PlaySounds" setting first.
class Sounds : public QObject, public SharedInstance<Sounds>
{
    Q_OBJECT
public:
    ~Sounds() override;

    // A file "<name>.aiff" in the user's Sounds folder wins over the application's sound of that
    // name. A new sound stops the one still playing.
    void playSound(const QString& name);

private:
    friend class SharedInstance<Sounds>;
    Sounds() = default;

    void stopPrevious();

    QPointer<QProcess> m_audioPlayer;
};
