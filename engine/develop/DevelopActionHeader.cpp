/*
 * Builds the block of "# Key: value" lines that describes a new action, mixing the header object's
 * own fields with values read from the source action. text() gathers the lines in a list through
 * small lambdas, which flatten line breaks in each value, and joins them once at the end. The
 * order of the calls is the order of the lines.
 */
#include "DevelopActionHeader.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A description keeps its line breaks as the two characters backslash and "n".
QString escapedLineBreaks(const QString& text)
{
    // The two-character pair stands first, so a Windows line end is matched whole: "a", CR, LF,
    // "b" gives one escaped break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    return QString(text).replace(lineBreak, QStringLiteral("\\n"));
}

// The other fields are single lines; a pasted line break would start a header line of its own.
QString singleLine(const QString& text)
{
    // The plus folds a run of breaks into one space, so two blank lines in a pasted name leave a
    // single gap.
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n\u2028\u2029]+"));
    return QString(text).replace(lineBreak, QStringLiteral(" "));
}

} // namespace

QString& DevelopActionHeader::trimStartComma(QString& text)
{
    // Edits the caller's string in place and removes one separator at most; the returned reference
    // is that same string.
    if (text.startsWith(QLatin1String(", ")))
        text.remove(0, 2);
    return text;
}

QString DevelopActionHeader::text(const ActionFile& source) const
{
    QStringList lines;
    // Both placeholders are filled in one arg() call, so a "%1" typed in a value stays as typed.
    // An already escaped description passes through singleLine unchanged.
    const auto add = [&lines](const QString& key, const QString& value) {
        lines.append(QStringLiteral("# %1: %2").arg(key, singleLine(value)));
    };
    // An empty value drops the whole line, whereas Name, Creator and URL are written even when
    // blank.
    const auto addWhenSet = [&add](const QString& key, const QString& value) {
        if (!value.isEmpty())
            add(key, value);
    };
    const auto yesNo = [](bool value) {
        return value ? QStringLiteral("Yes") : QStringLiteral("No");
    };

    lines.append(QStringLiteral("# Quillbin Action Info"));
    add(QStringLiteral("Name"), name);
    add(QStringLiteral("Description"), escapedLineBreaks(description));
    // With neither flag set there is no Handles line, which suits an action that takes clicks
    // only.
    if (supportsFiles && supportsText)
        add(QStringLiteral("Handles"), QStringLiteral("Files, Text"));
    else if (supportsFiles)
        add(QStringLiteral("Handles"), QStringLiteral("Files"));
    else if (supportsText)
        add(QStringLiteral("Handles"), QStringLiteral("Text"));
    add(QStringLiteral("Creator"), creator);
    add(QStringLiteral("URL"), url);
    addWhenSet(QStringLiteral("OptionsNIB"), source.optionsNib());
    addWhenSet(QStringLiteral("AuthScope"), source.authScope());
    if (source.skipValidation())
        add(QStringLiteral("SkipValidation"), QStringLiteral("Yes"));
    if (source.useSelectedItemNameAndIcon())
        add(QStringLiteral("UseSelectedItemNameAndIcon"), QStringLiteral("Yes"));
    addWhenSet(QStringLiteral("OptionsTitle"), source.optionsTitle());
    addWhenSet(QStringLiteral("IconURL"), source.iconUrl());
    addWhenSet(QStringLiteral("DefaultPort"), source.defaultPort());

    // Clicks and drags are decided by this header's flags, never by the source's own event list.
    QString events;
    if (supportsClicks && supportsDrags)
        events = QStringLiteral("Clicked, Dragged");
    else if (supportsClicks)
        events = QStringLiteral("Clicked");
    else if (supportsDrags)
        events = QStringLiteral("Dragged");
    // Other events of the source are carried over. A source with "Clicked" and "Foo", where only
    // drags are ticked here, gives "Dragged, Foo".
    for (const QString& event : source.events()) {
        const QString lower = event.toLower();
        if (lower != QLatin1String("dragged") && lower != QLatin1String("clicked"))
            events += QStringLiteral(", ") + event;
    }
    // With neither flag set the loop leaves ", Foo", which is trimmed to "Foo". The line is
    // written even when no event remains.
    add(QStringLiteral("Events"), trimStartComma(events));

    if (!source.enabledKeyModifiers().isEmpty())
        add(QStringLiteral("KeyModifiers"), source.enabledKeyModifiers().join(QStringLiteral(", ")));
    add(QStringLiteral("SkipConfig"), yesNo(source.skipConfig()));
    add(QStringLiteral("RunsSandboxed"), yesNo(runsSandboxed));
    add(QStringLiteral("Version"), source.version().isEmpty() ? QStringLiteral("1.0") : source.version());
    add(QStringLiteral("MinQuillbinVersion"),
        source.minQuillbinVersion().isEmpty() ? QStringLiteral("4.0") : source.minQuillbinVersion());
    addWhenSet(QStringLiteral("RubyPath"), source.rubyPath());
    addWhenSet(QStringLiteral("PythonPath"), source.pythonPath());
    if (source.forceX86Ruby())
        add(QStringLiteral("ForceX86Ruby"), QStringLiteral("Yes"));
    // join() puts feeds only between lines, so the last line gets its own.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
