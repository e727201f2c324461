#include "ActionHeaderReader.h"

#include "engine/catalogue/DragTypes.h"

#include <QStringDecoder>

namespace ActionHeaderReader {

namespace {

const QString kActionInfoMarker = QStringLiteral("# Quillbin Action Info");
const QString kDestinationInfoMarker = QStringLiteral("# Quillbin Destination Info");
const QString kKeySeparator = QStringLiteral(": ");

struct TextKey
{
    QLatin1String key;
    QString ActionHeader::*field;
};

struct FlagKey
{
    QLatin1String key;
    bool ActionHeader::*field;
};

// No key is a prefix of another, so the order of the tables does not matter; Handles, Events and
// KeyModifiers have list values of their own.
const TextKey kTextKeys[] = {
    {QLatin1String("Name"), &ActionHeader::actionName},
    {QLatin1String("Description"), &ActionHeader::actionDescription},
    {QLatin1String("Creator"), &ActionHeader::creator},
    {QLatin1String("URL"), &ActionHeader::url},
    {QLatin1String("IconURL"), &ActionHeader::iconUrl},
    {QLatin1String("OptionsNIB"), &ActionHeader::optionsNib},
    {QLatin1String("OptionsTitle"), &ActionHeader::optionsTitle},
    {QLatin1String("DefaultPort"), &ActionHeader::defaultPort},
    {QLatin1String("UniqueID"), &ActionHeader::uniqueID},
    {QLatin1String("Version"), &ActionHeader::version},
    {QLatin1String("MinQuillbinVersion"), &ActionHeader::minQuillbinVersion},
    {QLatin1String("RubyPath"), &ActionHeader::rubyPath},
    {QLatin1String("PythonPath"), &ActionHeader::pythonPath},
    {QLatin1String("AuthScope"), &ActionHeader::authScope},
};

const FlagKey kFlagKeys[] = {
    {QLatin1String("UseSelectedItemNameAndIcon"), &ActionHeader::useSelectedItemNameAndIcon},
    {QLatin1String("SkipConfig"), &ActionHeader::skipConfig},
    {QLatin1String("RunsSandboxed"), &ActionHeader::runsSandboxed},
    {QLatin1String("SkipValidation"), &ActionHeader::skipValidation},
    {QLatin1String("ForceX86Ruby"), &ActionHeader::forceX86Ruby},
};

template<typename Table>
const auto* findKey(const Table& table, const QString& key)
{
    for (const auto& entry : table)
        if (entry.key == key)
            return &entry;
    return static_cast<decltype(&table[0])>(nullptr);
}

} // namespace

std::optional<ActionHeader> parseScript(const QByteArray& contents, QString* error)
{
    if (!contents.isValidUtf8()) {
        if (error)
            *error = QStringLiteral("The file is not UTF-8 text.");
        return std::nullopt;
    }

    ActionHeader header;
    header.metaDataNotFound = true;
    header.runsSandboxed = true;

    // Decoded line by line and only up to the header's end, which is normally a few lines into a long
    // body. One decoder for all lines, each handed over with its line break so that none is empty:
    // it drops a byte order mark only at the very start of the text, as when decoding it whole.
    QStringDecoder decoder(QStringDecoder::Utf8);
    bool inHeader = false;
    for (QByteArrayView rest(contents); !rest.isEmpty();) {
        const qsizetype lineEnd = rest.indexOf('\n');
        const qsizetype pieceSize = lineEnd < 0 ? rest.size() : lineEnd + 1;
        QString line = decoder.decode(rest.first(pieceSize));
        rest = rest.sliced(pieceSize);
        if (lineEnd >= 0)
            line.chop(1);
        if (inHeader) {
            if (QStringView(line).trimmed().isEmpty())
                break;
            processLine(line, header);
        }
        if (line == kActionInfoMarker || line == kDestinationInfoMarker) {
            header.metaDataNotFound = false;
            inHeader = true;
        }
    }
    return header;
}

void processLine(const QString& line, ActionHeader& header)
{
    // The key is what stands before the first ": " and the value what stands between it and the
    // next one. A line without ": " is no key and value; nor is one whose key part is too short to
    // hold the comment prefix "# ".
    const qsizetype keyEnd = line.indexOf(kKeySeparator);
    if (keyEnd < 2)
        return;
    const qsizetype valueStart = keyEnd + kKeySeparator.size();
    const qsizetype valueEnd = line.indexOf(kKeySeparator, valueStart);
    const QString key = line.mid(2, keyEnd - 2);
    const QString value = line.mid(valueStart, valueEnd < 0 ? -1 : valueEnd - valueStart).trimmed();

    if (const auto* text = findKey(kTextKeys, key))
        header.*text->field = value;
    else if (const auto* flag = findKey(kFlagKeys, key))
        header.*flag->field = processYesNoField(value);
    else if (key == QLatin1String("Handles"))
        header.dragTypes = processHandlesField(value);
    else if (key == QLatin1String("Events"))
        header.addEvents(value);
    else if (key == QLatin1String("KeyModifiers"))
        header.addKeyModifiers(value);
}

bool processYesNoField(const QString& value)
{
    return value.toLower() != QLatin1String("no");
}

QSet<QString> processHandlesField(const QString& value)
{
    QSet<QString> handles;
    for (const QString& item : ActionHeader::listItems(value)) {
        if (item == QLatin1String("Files") || item == QLatin1String("NSFilenamesPboardType"))
            handles.insert(DragTypes::QBFilesDragType);
        else if (item == QLatin1String("Text") || item == QLatin1String("NSStringPboardType"))
            handles.insert(DragTypes::QBTextDragType);
    }
    return handles;
}

QString validationErrors(const ActionHeader& header)
{
    QStringList problems;
    if (header.metaDataNotFound) {
        problems.append(QStringLiteral("Section beginning with # Quillbin Action Info not found"));
    } else {
        if (header.actionName.isEmpty())
            problems.append(QStringLiteral("Name field is missing"));
        if (header.actionDescription.isEmpty())
            problems.append(QStringLiteral("Description field is missing"));
        if (header.handlesDragged() && header.handles().contains(DragTypes::QBNoDragType))
            problems.append(QStringLiteral("Handles field is missing and action responds to drag events"));
        if (header.creator.isEmpty())
            problems.append(QStringLiteral("Creator field is missing"));
        if (header.url.isEmpty())
            problems.append(QStringLiteral("URL field is missing"));
    }
    QString text;
    for (const QString& problem : problems)
        text += QStringLiteral("-%1\n").arg(problem);
    return text;
}

} // namespace ActionHeaderReader
