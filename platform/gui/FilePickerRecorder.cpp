/*
 * Scripts the answers of the file picker by occupying FilePicker's presenter slot while the
 * recorder lives.
 */
#include "FilePickerRecorder.h"

#include <QCoreApplication>
#include <QTimer>

FilePickerRecorder::FilePickerRecorder()
{
    FilePicker::setPresenter([this](const FilePicker::Request& request, FilePicker::Callback done) {
        m_requests.push_back(request);
        QStringList answer;
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        // The timer's context is the application and the answer is a copy, so a pending callback
        // does not depend on the recorder.
        QTimer::singleShot(0, QCoreApplication::instance(), [answer, done = std::move(done)] { done(answer); });
    });
}

FilePickerRecorder::~FilePickerRecorder()
{
    FilePicker::setPresenter({});
}

void FilePickerRecorder::queueAnswer(const QStringList& paths)
{
    m_answers.push_back(paths);
}
