#pragma once

#include "platform/gui/FilePicker.h"

#include <deque>
#include <vector>

// Installs itself as the file picker's presenter while it lives, records every request and answers
// each on the next turn of the event loop, as a real panel would, with the next scripted paths.
class FilePickerRecorder
{
public:
    FilePickerRecorder();
    ~FilePickerRecorder();

    // Paths given to the next requests in turn; an empty list, or no answer left, means cancelled.
    void queueAnswer(const QStringList& paths);
    const std::vector<FilePicker::Request>& requests() const { return m_requests; }

private:
    std::vector<FilePicker::Request> m_requests;
    std::deque<QStringList> m_answers;
};
