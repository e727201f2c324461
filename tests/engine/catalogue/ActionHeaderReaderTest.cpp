#include "engine/catalogue/ActionHeaderReader.h"

#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/DragTypes.h"
#include "platform/AlertHelper.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kValidHeader = "# Quillbin Action Info\n"
                                "# Name: Uploader\n"
                                "# Description: Uploads files\n"
                                "# Handles: Files\n"
                                "# Creator: Someone\n"
                                "# URL: https://example.invalid\n";

ActionFilePtr parse(const QByteArray& script)
{
    ActionFilePtr actionFile = ActionHeaderReader::parseScript(script, false);
    EXPECT_TRUE(actionFile);
    return actionFile;
}

struct GrammarCase
{
    const char* label;
    QByteArray script;
    QString name;
    QString description;
    QSet<QString> handles;
    bool handlesClicked;
    bool handlesDragged;
    bool metaDataNotFound;
};

const QSet<QString> kFiles {DragTypes::QBFilesDragType};
const QSet<QString> kText {DragTypes::QBTextDragType};
const QSet<QString> kFilesAndText {DragTypes::QBFilesDragType, DragTypes::QBTextDragType};
const QSet<QString> kNone {DragTypes::QBNoDragType};

const GrammarCase kGrammarCases[] = {
    {"a value keeps only the text before a second colon and blank",
     "# Quillbin Action Info\n# Name: Uploader\n# Description: Uploads: files\n", "Uploader", "Uploads", kNone, true,
     true, false},
    {"values are trimmed of white space", "# Quillbin Action Info\n# Name:   Spaced \t\n", "Spaced", "", kNone, true,
     true, false},
    {"the destination marker starts a header too", "# Quillbin Destination Info\n# Name: Destination\n", "Destination",
     "", kNone, true, true, false},
    {"lines before the marker are ignored", "# Name: Before\n# Quillbin Action Info\n# Description: After\n", "",
     "After", kNone, true, true, false},
    {"a blank line ends the header", "# Quillbin Action Info\n# Name: Short\n\n# Description: Body comment\n", "Short",
     "", kNone, true, true, false},
    {"a line of white space ends the header", "# Quillbin Action Info\n# Name: Short\n \t\n# Description: Late\n",
     "Short", "", kNone, true, true, false},
    {"a header ending at the end of the file is complete", "# Quillbin Action Info\n# Name: Last\n# Description: D",
     "Last", "D", kNone, true, true, false},
    {"a missing marker line leaves the header unread", "#!/usr/bin/env ruby\n# Name: Orphan\n", "", "", kNone, true,
     true, true},
    {"a marker with a trailing blank is no marker", "# Quillbin Action Info \n# Name: Trailing\n", "", "", kNone, true,
     true, true},
    {"a marker in another case is no marker", "# quillbin action info\n# Name: Lower\n", "", "", kNone, true, true,
     true},
    {"a CRLF file has no marker line", "# Quillbin Action Info\r\n# Name: Windows\r\n", "", "", kNone, true, true,
     true},
    {"a later key replaces an earlier one", "# Quillbin Action Info\n# Name: First\n# Name: Second\n", "Second", "",
     kNone, true, true, false},
    {"keys are case-sensitive", "# Quillbin Action Info\n# name: lower\n# NAME: upper\n", "", "", kNone, true, true,
     false},
    {"a line without colon and blank is ignored", "# Quillbin Action Info\n# Name:NoBlank\n# Name: Kept\n# Junk\n",
     "Kept", "", kNone, true, true, false},
    {"a key part shorter than the comment prefix is ignored", "# Quillbin Action Info\n: Name\n#: Name\n", "", "",
     kNone, true, true, false},
    {"Handles lists files and text", "# Quillbin Action Info\n# Handles: Files, Text\n", "", "", kFilesAndText, true,
     true, false},
    {"Handles takes the pasteboard names", "# Quillbin Action Info\n# Handles: NSFilenamesPboardType\n", "", "", kFiles,
     true, true, false},
    {"Handles items are trimmed of blanks and tabs", "# Quillbin Action Info\n# Handles: \tNSStringPboardType ,Bogus\n",
     "", "", kText, true, true, false},
    {"Handles names are case-sensitive", "# Quillbin Action Info\n# Handles: files, TEXT\n", "", "", kNone, true, true,
     false},
    {"a later Handles line replaces the earlier one", "# Quillbin Action Info\n# Handles: Files\n# Handles: Text\n", "",
     "", kText, true, true, false},
    {"Events restrict to the named events", "# Quillbin Action Info\n# Events: Clicked\n", "", "", kNone, true, false,
     false},
    {"Events are compared without regard to case", "# Quillbin Action Info\n# Events: DRAGGED\n", "", "", kNone, false,
     true, false},
    {"an Events line with an empty value allows neither", "# Quillbin Action Info\n# Events: \n", "", "", kNone, false,
     false, false},
    {"an Events line ending at its colon is ignored", "# Quillbin Action Info\n# Events:\n", "", "", kNone, true, true,
     false},
    {"two Events lines add up", "# Quillbin Action Info\n# Events: Clicked\n# Events: Dragged\n", "", "", kNone, true,
     true, false},
};

void PrintTo(const GrammarCase& c, std::ostream* os)
{
    *os << c.label;
}

class HeaderGrammar : public ::testing::TestWithParam<GrammarCase>
{
};

TEST_P(HeaderGrammar, readsTheHeader)
{
    const GrammarCase& c = GetParam();
    const ActionFilePtr actionFile = parse(c.script);
    ASSERT_TRUE(actionFile);
    EXPECT_EQ(actionFile->actionName(), c.name);
    EXPECT_EQ(actionFile->actionDescription(), c.description);
    EXPECT_EQ(actionFile->handles(), c.handles);
    EXPECT_EQ(actionFile->handlesClicked(), c.handlesClicked);
    EXPECT_EQ(actionFile->handlesDragged(), c.handlesDragged);
    EXPECT_EQ(actionFile->metaDataNotFound(), c.metaDataNotFound);
}

INSTANTIATE_TEST_SUITE_P(Table, HeaderGrammar, ::testing::ValuesIn(kGrammarCases));

TEST(HeaderKeys, everyKeySetsItsField)
{
    const ActionFilePtr actionFile = parse("# Quillbin Action Info\n"
                                           "# Name: All Keys\n"
                                           "# Description: Line one\\nLine two\n"
                                           "# Handles: Files\n"
                                           "# Events: Dragged, TestConnection\n"
                                           "# KeyModifiers: Option, shift\n"
                                           "# Creator: Maker\n"
                                           "# URL: https://example.invalid/all\n"
                                           "# IconURL: https://example.invalid/all.png\n"
                                           "# OptionsNIB: Login\n"
                                           "# OptionsTitle: Server Login\n"
                                           "# DefaultPort: 2222\n"
                                           "# UniqueID: all-keys\n"
                                           "# UseSelectedItemNameAndIcon: Yes\n"
                                           "# SkipConfig: yes\n"
                                           "# RunsSandboxed: No\n"
                                           "# Version: 1.2\n"
                                           "# MinQuillbinVersion: 4.0\n"
                                           "# RubyPath: /usr/bin/ruby\n"
                                           "# PythonPath: /usr/bin/python3\n"
                                           "# AuthScope: files.write\n"
                                           "# SkipValidation: true\n"
                                           "# ForceX86Ruby: YES\n");
    ASSERT_TRUE(actionFile);
    EXPECT_EQ(actionFile->actionName(), "All Keys");
    // The two characters of an escaped line break stay as they are.
    EXPECT_EQ(actionFile->actionDescription(), "Line one\\nLine two");
    EXPECT_EQ(actionFile->handles(), kFiles);
    EXPECT_EQ(actionFile->events(), (QStringList {"Dragged", "TestConnection"}));
    EXPECT_TRUE(actionFile->eventsDefined());
    EXPECT_TRUE(actionFile->handlesTestConnection());
    EXPECT_FALSE(actionFile->handlesClicked());
    EXPECT_EQ(actionFile->enabledKeyModifiers(), (QStringList {"Option", "shift"}));
    EXPECT_TRUE(actionFile->keyModifiersDefined());
    EXPECT_TRUE(actionFile->optionKeyModifierEnabled());
    EXPECT_TRUE(actionFile->shiftKeyModifierEnabled());
    EXPECT_FALSE(actionFile->commandKeyModifierEnabled());
    EXPECT_FALSE(actionFile->controlKeyModifierEnabled());
    EXPECT_EQ(actionFile->creator(), "Maker");
    EXPECT_EQ(actionFile->url(), "https://example.invalid/all");
    EXPECT_EQ(actionFile->iconUrl(), "https://example.invalid/all.png");
    EXPECT_EQ(actionFile->optionsNib(), "Login");
    EXPECT_EQ(actionFile->optionsTitle(), "Server Login");
    EXPECT_EQ(actionFile->defaultPort(), "2222");
    EXPECT_EQ(actionFile->uniqueID(), "all-keys");
    EXPECT_TRUE(actionFile->useSelectedItemNameAndIcon());
    EXPECT_TRUE(actionFile->skipConfig());
    EXPECT_FALSE(actionFile->runsSandboxed());
    EXPECT_EQ(actionFile->version(), "1.2");
    EXPECT_EQ(actionFile->minQuillbinVersion(), "4.0");
    EXPECT_EQ(actionFile->rubyPath(), "/usr/bin/ruby");
    EXPECT_EQ(actionFile->pythonPath(), "/usr/bin/python3");
    EXPECT_EQ(actionFile->authScope(), "files.write");
    EXPECT_TRUE(actionFile->skipValidation());
    EXPECT_TRUE(actionFile->forceX86Ruby());
    EXPECT_FALSE(actionFile->metaDataNotFound());
}

TEST(HeaderKeys, absentKeysLeaveTheDefaults)
{
    const ActionFilePtr actionFile = parse(kValidHeader);
    ASSERT_TRUE(actionFile);
    EXPECT_TRUE(actionFile->runsSandboxed());
    EXPECT_FALSE(actionFile->skipConfig());
    EXPECT_FALSE(actionFile->eventsDefined());
    EXPECT_FALSE(actionFile->keyModifiersDefined());
    EXPECT_FALSE(actionFile->optionKeyModifierEnabled());
    EXPECT_FALSE(actionFile->handlesTestConnection());
    EXPECT_TRUE(actionFile->optionsNib().isEmpty());
}

TEST(HeaderKeys, keyModifiersLinesAddUp)
{
    const ActionFilePtr actionFile
        = parse("# Quillbin Action Info\n# KeyModifiers: Command\n# KeyModifiers: CONTROL, Hyper\n");
    ASSERT_TRUE(actionFile);
    EXPECT_EQ(actionFile->enabledKeyModifiers(), (QStringList {"Command", "CONTROL", "Hyper"}));
    EXPECT_TRUE(actionFile->commandKeyModifierEnabled());
    EXPECT_TRUE(actionFile->controlKeyModifierEnabled());
    EXPECT_FALSE(actionFile->optionKeyModifierEnabled());
}

TEST(HeaderValues, yesNoFields)
{
    const struct
    {
        const char* value;
        bool expected;
    } cases[] = {{"Yes", true},   {"No", false}, {"no", false}, {"NO", false},   {"nO", false},
                 {"false", true}, {"", true},    {"0", true},   {"No way", true}};
    for (const auto& c : cases)
        EXPECT_EQ(ActionHeaderReader::processYesNoField(c.value), c.expected) << c.value;
}

TEST(HeaderValues, listItemsAreTrimmedOfBlanksAndTabsOnly)
{
    EXPECT_EQ(ActionHeaderReader::listItems(" a ,\tb\t,c\r"), (QStringList {"a", "b", "c\r"}));
    EXPECT_EQ(ActionHeaderReader::listItems(""), QStringList {""});
}

TEST(HeaderReading, textThatIsNotUtf8IsRefused)
{
    QString error;
    EXPECT_FALSE(ActionHeaderReader::parseScript(kValidHeader + "\xff\xfe\n", false, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(HeaderReading, recordsWhetherTheScriptIsTheUsers)
{
    EXPECT_TRUE(ActionHeaderReader::parseScript(kValidHeader, true)->isUserScript());
    EXPECT_FALSE(ActionHeaderReader::parseScript(kValidHeader, false)->isUserScript());
}

struct ValidationCase
{
    const char* label;
    QByteArray script;
    QString problems;
};

const ValidationCase kValidationCases[] = {
    {"a complete header", kValidHeader, ""},
    {"no marker", "# Name: X\n", "-Section beginning with # Quillbin Action Info not found\n"},
    {"no name", "# Quillbin Action Info\n# Description: D\n# Handles: Files\n# Creator: C\n# URL: U\n",
     "-Name field is missing\n"},
    {"no description", "# Quillbin Action Info\n# Name: N\n# Handles: Files\n# Creator: C\n# URL: U\n",
     "-Description field is missing\n"},
    {"no handles on an action that takes drags",
     "# Quillbin Action Info\n# Name: N\n# Description: D\n# Creator: C\n# URL: U\n",
     "-Handles field is missing and action responds to drag events\n"},
    {"a handles value naming no known type",
     "# Quillbin Action Info\n# Name: N\n# Description: D\n# Handles: files\n# Creator: C\n# URL: U\n",
     "-Handles field is missing and action responds to drag events\n"},
    {"no handles on an action that only takes clicks",
     "# Quillbin Action Info\n# Name: N\n# Description: D\n# Events: Clicked\n# Creator: C\n# URL: U\n", ""},
    {"no creator", "# Quillbin Action Info\n# Name: N\n# Description: D\n# Handles: Files\n# URL: U\n",
     "-Creator field is missing\n"},
    {"no url", "# Quillbin Action Info\n# Name: N\n# Description: D\n# Handles: Files\n# Creator: C\n",
     "-URL field is missing\n"},
    {"everything missing", "# Quillbin Action Info\n",
     "-Name field is missing\n-Description field is missing\n-Handles field is missing and action responds to drag "
     "events\n-Creator field is missing\n-URL field is missing\n"},
};

void PrintTo(const ValidationCase& c, std::ostream* os)
{
    *os << c.label;
}

class HeaderValidation : public ::testing::TestWithParam<ValidationCase>
{
};

TEST_P(HeaderValidation, reportsEveryProblemWithItsMessage)
{
    const ValidationCase& c = GetParam();
    const ActionFilePtr actionFile = parse(c.script);
    ASSERT_TRUE(actionFile);
    AlertRecorder recorder;
    QString problems = QStringLiteral("untouched");
    const bool valid = ActionFileParser::validateMetaData(*actionFile, true, &problems);
    EXPECT_EQ(valid, c.problems.isEmpty());
    if (c.problems.isEmpty()) {
        EXPECT_EQ(problems, "untouched");
        EXPECT_TRUE(recorder.alerts().empty());
        return;
    }
    EXPECT_EQ(problems, c.problems);
    ASSERT_EQ(recorder.alerts().size(), 1u);
    const AlertHelper::Alert& alert = recorder.alerts().front();
    EXPECT_EQ(alert.style, AlertHelper::Style::Critical);
    EXPECT_EQ(alert.title, "Invalid Action Meta Data");
    EXPECT_EQ(alert.message,
              "The action script you are trying to add contains invalid or missing meta data. The "
              "following problems were found:\n\n"
                  + c.problems);
}

INSTANTIATE_TEST_SUITE_P(Table, HeaderValidation, ::testing::ValuesIn(kValidationCases));

TEST(HeaderValidation, withoutDisplayNothingIsShown)
{
    const ActionFilePtr actionFile = parse("# Quillbin Action Info\n# Name: N\n");
    AlertRecorder recorder;
    QString problems;
    EXPECT_FALSE(ActionFileParser::validateMetaData(*actionFile, false, &problems));
    EXPECT_FALSE(problems.isEmpty());
    EXPECT_TRUE(recorder.alerts().empty());
}

} // namespace
