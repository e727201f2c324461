/*
 * Edits an API key and an output folder choice, both kept in the pane's content. Text the user
 * enters passes through cleanedApiKey() and back into the field. validateFields() reports the
 * first value that is missing, and saveOptions() calls on the folder group before it returns the
 * content.
 */
#include "TinifyOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "platform/gui/AlertHelper.h"

#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>

namespace {

const QString kApiKey = QStringLiteral("api_key");
constexpr qsizetype kShortestKey = 20;

using OptionsPaneText::tr;

bool isLettersAndDigits(const QString& text)
{
    // Also true for empty text, and letters and digits of any script pass.
    return std::all_of(text.cbegin(), text.cend(), [](QChar character) { return character.isLetterOrNumber(); });
}

QString trimmedOfBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    auto isBlank = [](QChar character) {
        return character == u' ' || character == u'\t';
    };
    // For text of blanks alone, first reaches end here, the second loop does nothing and the
    // result is empty.
    while (first < end && isBlank(text.at(first)))
        ++first;
    while (end > first && isBlank(text.at(end - 1)))
        --end;
    return text.mid(first, end - first);
}

} // namespace

// The base class is constructed before the members, so mutableContent() can already be called
// here.
TinifyOptionsPane::TinifyOptionsPane()
    : m_outputFolder(mutableContent(), QStringLiteral("outputToDropbarOption"))
{
}

QString TinifyOptionsPane::cleanedApiKey(const QString& text)
{
    if (text.contains(u'\n')) {
        for (const QString& line : text.split(u'\n')) {
            const QString key = trimmedOfBlanks(line);
            // Given the lines "My key" and a blank followed by 32 letters, the first fails on
            // length and on its space; the second is returned without the blank.
            if (key.size() >= kShortestKey && isLettersAndDigits(key))
                return key;
        }
        // No line is a key: the line feeds go with the rest below, so the field never holds one.
    }
    if (isLettersAndDigits(text))
        return text;
    // Here "ab-12 cd" becomes "ab12cd"; the shortest length counts only when choosing among lines.
    QString kept;
    std::copy_if(text.cbegin(), text.cend(), std::back_inserter(kept),
                 [](QChar character) { return character.isLetterOrNumber(); });
    return kept;
}

void TinifyOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* form = new QFormLayout(&view);
    m_apiKeyTextField = new QLineEdit;
    m_apiKeyTextField->setObjectName(QStringLiteral("apiKeyTextField"));
    binder.bind(m_apiKeyTextField, kApiKey);
    // What the user types or pastes only; a key shown from the options stays as it was stored. Once the
    // field has finished its own edit, which a change of its text in the middle would undo.
    QObject::connect(
        m_apiKeyTextField, &QLineEdit::textEdited, m_apiKeyTextField, [this] { controlTextDidChange(); },
        Qt::QueuedConnection);
    form->addRow(tr("API Key:"), m_apiKeyTextField);
    form->addRow(tr("Save to:"), m_outputFolder.build());
}

void TinifyOptionsPane::controlTextDidChange()
{
    if (!m_apiKeyTextField)
        return;
    const QString text = m_apiKeyTextField->text();
    const QString cleaned = cleanedApiKey(text);
    // setText() does not emit textEdited, so this cannot set itself off again. It does move the
    // cursor to the end, so clean text is left alone.
    if (cleaned != text)
        m_apiKeyTextField->setText(cleaned);
}

void TinifyOptionsPane::displayView()
{
    m_outputFolder.showStoredOption();
    m_outputFolder.ensureState();
}

bool TinifyOptionsPane::validateFields()
{
    QString problem;
    // A key absent from the content reads as an empty string and is refused like an empty one. The
    // folder is looked at only once there is a key, so an alert names one problem.
    if (content().value(kApiKey).toString().isEmpty())
        problem = tr("You must enter a Tinify API Key for this action.") + QStringLiteral("\n\n")
            + tr("You can get a free API key at ") + QStringLiteral("https://tinypng.com/developers");
    else if (m_outputFolder.lacksPreSelectedFolder())
        problem = tr("You must select an output folder for converted images.");
    if (problem.isEmpty())
        return true;
    AlertHelper::showCriticalAlertWithTitle(problem);
    return false;
}

QVariantMap TinifyOptionsPane::saveOptions()
{
    m_outputFolder.chooseOutputFolderOption();
    QVariantMap& values = mutableContent();
    // The check keeps saving from adding an empty key to options that had none. A stored key that
    // was not edited has not been through cleanedApiKey(), so whitespace around it goes here.
    if (values.contains(kApiKey))
        values.insert(kApiKey, values.value(kApiKey).toString().trimmed());
    return values;
}

QString TinifyOptionsPane::localizedTitle() const
{
    return tr("Tinify Config");
}
