/*
 * Scripts the answers to alerts by occupying AlertHelper's presenter slot.
 */
#include "AlertHelper.h"

AlertRecorder::AlertRecorder()
{
    AlertHelper::setPresenter([this](const AlertHelper::Alert& alert) {
        m_alerts.push_back(alert);
        if (m_answers.empty())
            return 0;
        const int answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
    });
}

AlertRecorder::~AlertRecorder()
{
    // The presenter captures this, so it must not stay installed after the recorder is gone.
    AlertHelper::setPresenter({});
}

void AlertRecorder::queueAnswer(int buttonIndex)
{
    m_answers.push_back(buttonIndex);
}
