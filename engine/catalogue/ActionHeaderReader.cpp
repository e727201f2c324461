#include "ActionHeaderReader.h"

#include "engine/catalogue/DragTypes.h"

#include <QStringDecoder>
#include <QStringTokenizer>

namespace ActionHeaderReader {

namespace {

const QString kActionInfoMarker = QStringLiteral("# Quillbin Action Info");
const QString kDestinationInfoMarker = QStringLiteral("# Quillbin Destination Info");
const QString kKeySeparator = QStringLiteral(": ");

using TextSetter = void (ActionFile::*)(const QString&);
using FlagSetter = void (ActionFile::*)(bool);

struct TextKey
{
    QLatin1String key;
    TextSetter setter;
};

struct FlagKey
{
    QLatin1String key;
    FlagSetter setter;
};

// No key is a prefix of another, so the order of the tables does not matter; Handles, Events and
// KeyModifiers have list values of their own.
const TextKey kTextKeys[] = {
    {QLatin1String("Name"), &ActionFile::setActionName},
    {QLatin1String("Description"), &ActionFile::setActionDescription},
    {QLatin1String("Creator"), &ActionFile::setCreator},
    {QLatin1String("URL"), &ActionFile::setUrl},
    {QLatin1String("IconURL"), &ActionFile::setIconUrl},
    {QLatin1String("OptionsNIB"), &ActionFile::setOptionsNib},
    {QLatin1String("OptionsTitle"), &ActionFile::setOptionsTitle},
    {QLatin1String("DefaultPort"), &ActionFile::setDefaultPort},
    {QLatin1String("UniqueID"), &ActionFile::setUniqueID},
    {QLatin1String("Version"), &ActionFile::setVersion},
    {QLatin1String("MinQuillbinVersion"), &ActionFile::setMinQuillbinVersion},
    {QLatin1String("RubyPath"), &ActionFile::setRubyPath},
    {QLatin1String("PythonPath"), &ActionFile::setPythonPath},
    {QLatin1String("AuthScope"), &ActionFile::setAuthScope},
};

const FlagKey kFlagKeys[] = {
    {QLatin1String("UseSelectedItemNameAndIcon"), &ActionFile::setUseSelectedItemNameAndIcon},
    {QLatin1String("SkipConfig"), &ActionFile::setSkipConfig},
    {QLatin1String("RunsSandboxed"), &ActionFile::setRunsSandboxed},
    {QLatin1String("SkipValidation"), &ActionFile::setSkipValidation},
    {QLatin1String("ForceX86Ruby"), &ActionFile::setForceX86Ruby},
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

ActionFilePtr parseScript(const QByteArray& contents, bool userScript, QString* error)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(contents);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("The file is not UTF-8 text.");
        return nullptr;
    }

    auto actionFile = std::make_shared<ActionFile>();
    actionFile->setMetaDataNotFound(true);
    actionFile->setIsUserScript(userScript);
    actionFile->setRunsSandboxed(true);

    bool inHeader = false;
    // Line by line without splitting the whole script first: the header is normally a few lines at
    // the top of a long body.
    for (QStringView line : QStringTokenizer(QStringView(text), QLatin1Char('\n'))) {
        if (inHeader) {
            if (line.trimmed().isEmpty())
                break;
            processLine(line.toString(), *actionFile);
        }
        if (line == kActionInfoMarker || line == kDestinationInfoMarker) {
            actionFile->setMetaDataNotFound(false);
            inHeader = true;
        }
    }
    return actionFile;
}

void processLine(const QString& line, ActionFile& actionFile)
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

    if (const auto* entry = findKey(kTextKeys, key))
        (actionFile.*entry->setter)(value);
    else if (const auto* flag = findKey(kFlagKeys, key))
        (actionFile.*flag->setter)(processYesNoField(value));
    else if (key == QLatin1String("Handles"))
        actionFile.setHandles(processHandlesField(value));
    else if (key == QLatin1String("Events"))
        actionFile.processEvents(value);
    else if (key == QLatin1String("KeyModifiers"))
        actionFile.setKeyModifiers(value);
}

bool processYesNoField(const QString& value)
{
    return value.toLower() != QLatin1String("no");
}

QSet<QString> processHandlesField(const QString& value)
{
    QSet<QString> handles;
    for (const QString& item : listItems(value)) {
        if (item == QLatin1String("Files") || item == QLatin1String("NSFilenamesPboardType"))
            handles.insert(DragTypes::QBFilesDragType);
        else if (item == QLatin1String("Text") || item == QLatin1String("NSStringPboardType"))
            handles.insert(DragTypes::QBTextDragType);
    }
    return handles;
}

QStringList listItems(const QString& value)
{
    auto isBlank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t');
    };
    QStringList items;
    for (QStringView item : QStringView(value).split(QLatin1Char(','))) {
        while (!item.isEmpty() && isBlank(item.front()))
            item = item.mid(1);
        while (!item.isEmpty() && isBlank(item.back()))
            item.chop(1);
        items.append(item.toString());
    }
    return items;
}

QString validationErrors(const ActionFile& actionFile)
{
    QStringList problems;
    if (actionFile.metaDataNotFound()) {
        problems.append(QStringLiteral("Section beginning with # Quillbin Action Info not found"));
    } else {
        if (actionFile.actionName().isEmpty())
            problems.append(QStringLiteral("Name field is missing"));
        if (actionFile.actionDescription().isEmpty())
            problems.append(QStringLiteral("Description field is missing"));
        if (actionFile.handlesDragged() && actionFile.handles().contains(DragTypes::QBNoDragType))
            problems.append(QStringLiteral("Handles field is missing and action responds to drag events"));
        if (actionFile.creator().isEmpty())
            problems.append(QStringLiteral("Creator field is missing"));
        if (actionFile.url().isEmpty())
            problems.append(QStringLiteral("URL field is missing"));
    }
    QString text;
    for (const QString& problem : problems)
        text += QStringLiteral("-%1\n").arg(problem);
    return text;
}

} // namespace ActionHeaderReader
