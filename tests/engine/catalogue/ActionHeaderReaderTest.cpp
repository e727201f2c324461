/*
 * Pins down how the comment block at the top of a script becomes an ActionHeader, and how that
 * header is judged. Script bytes go through ActionHeaderReader::parseScript, which refuses text
 * that is not UTF-8 but still returns a header, flagged metaDataNotFound, when there is no marker
 * line. validationErrors then turns a header into the text of its problems. Two tables carry the
 * line grammar and the validation messages, one row per rule, and each feeds one parameterised
 * test. Single tests cover the keys, the defaults, the value helpers and the refusal of bad text.
 */
#include "engine/catalogue/ActionHeaderReader.h"

#include "engine/catalogue/DragTypes.h"

#include <gtest/gtest.h>

namespace {

// The smallest header here that validation accepts: Name, Description, Handles, Creator and URL.
// No blank line closes it, so a line appended directly still belongs to the header.
const QByteArray kValidHeader = "# Quillbin Action Info\n"
                                "# Name: Uploader\n"
                                "# Description: Uploads files\n"
                                "# Handles: Files\n"
                                "# Creator: Someone\n"
                                "# URL: https://example.invalid\n";

// The header of text that is UTF-8, as every script here is.
ActionHeader parse(const QByteArray& script)
{
    std::optional<ActionHeader> header = ActionHeaderReader::parseScript(script);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(header);
    // On a refused script the caller gets a default header, so its comparisons go on and fail with
    // readable values where dereferencing an empty optional would be undefined.
    return header.value_or(ActionHeader());
}

// One script and everything it should yield. The fields after the script are expectations, and
// each row states all of them, so it also fixes what its line must leave alone. Without an Events
// line both handlesClicked and handlesDragged are true, which is why most rows say so.
struct GrammarCase
{
    const char* label;
    QByteArray script;
    QString name;
    QString description;
    QSet<QString> handles;
    bool handlesClicked;
    bool handlesDragged;
    // True only when no marker line was found. A marker followed by nothing usable gives the same
    // empty fields but leaves this false.
    bool metaDataNotFound;
};

const QSet<QString> kFiles {DragTypes::QBFilesDragType};
const QSet<QString> kText {DragTypes::QBTextDragType};
const QSet<QString> kFilesAndText {DragTypes::QBFilesDragType, DragTypes::QBTextDragType};
// A header that names no known type yields a set holding this one entry, not an empty set, so a
// test for "no drags" must not ask whether the set is empty.
const QSet<QString> kNone {DragTypes::QBNoDragType};

// A key and its value are parted by a colon and a blank, and the same pair ends the value:
// "Uploads: files" is cut to "Uploads". "# Events:" lacks the blank and is ignored, so clicks and
// drags both stay allowed; "# Events: " has it, defines an empty value and allows neither. The
// marker must match its whole line, so a trailing blank or the carriage return of a CRLF file
// leaves all keys unread. A byte order mark is dropped only at the very start of the script.
// Repeated Name or Handles lines replace each other, while Events lines add up.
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
    {"a byte order mark before the marker is dropped", "\xEF\xBB\xBF# Quillbin Action Info\n# Name: Marked\n", "Marked",
     "", kNone, true, true, false},
    {"a byte order mark on a later line is kept", "#!/bin/sh\n\xEF\xBB\xBF# Quillbin Action Info\n# Name: Kept\n", "",
     "", kNone, true, true, true},
    {"a byte order mark after an empty first line is kept", "\n\xEF\xBB\xBF# Quillbin Action Info\n# Name: Kept\n", "",
     "", kNone, true, true, true},
    {"a value in any script is read as UTF-8",
     "# Quillbin Action Info\n# Name: Caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x93\x81\n",
     QString::fromUtf8("Caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x93\x81"), "", kNone, true, true, false},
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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GrammarCase. A failing row then shows its label in place of a dump of the struct's bytes.
void PrintTo(const GrammarCase& c, std::ostream* os)
{
    *os << c.label;
}

class HeaderGrammar : public ::testing::TestWithParam<GrammarCase>
{
};

TEST_P(HeaderGrammar, ReadsTheHeader)
{
    const GrammarCase& c = GetParam();
    // A script that is refused has already failed inside parse, so the checks below need no guard
    // of their own.
    const ActionHeader header = parse(c.script);
    EXPECT_EQ(header.actionName, c.name);
    EXPECT_EQ(header.actionDescription, c.description);
    EXPECT_EQ(header.handles(), c.handles);
    EXPECT_EQ(header.handlesClicked(), c.handlesClicked);
    EXPECT_EQ(header.handlesDragged(), c.handlesDragged);
    EXPECT_EQ(header.metaDataNotFound, c.metaDataNotFound);
}

// Without this line the test above has no rows to run on. GoogleTest numbers the rows by position,
// so inserting one shifts the test names after it; the label is the steadier way to find a row.
INSTANTIATE_TEST_SUITE_P(Table, HeaderGrammar, ::testing::ValuesIn(kGrammarCases));

// Puts every known key into one header, so a key that overwrote another's field would show. The
// yes/no lines use "Yes", "yes", "true" and "YES" for true, and "No" for false.
TEST(HeaderKeys, EveryKeySetsItsField)
{
    const ActionHeader header = parse("# Quillbin Action Info\n"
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
    EXPECT_EQ(header.actionName, "All Keys");
    // The two characters of an escaped line break stay as they are.
    EXPECT_EQ(header.actionDescription, "Line one\\nLine two");
    EXPECT_EQ(header.handles(), kFiles);
    // One value becomes two items: the text is split at the comma and the blank before
    // TestConnection is trimmed.
    EXPECT_EQ(header.events, (QStringList {"Dragged", "TestConnection"}));
    EXPECT_TRUE(header.eventsDefined);
    EXPECT_TRUE(header.handlesTestConnection());
    // The Events line names Dragged and TestConnection only, so clicks are off although they are
    // allowed by default.
    EXPECT_FALSE(header.handlesClicked());
    EXPECT_EQ(header.enabledKeyModifiers, (QStringList {"Option", "shift"}));
    EXPECT_TRUE(header.keyModifiersDefined);
    EXPECT_TRUE(header.optionKeyModifierEnabled());
    // The script writes "shift" in lower case; the flag accepts it, while the list above keeps it
    // as written.
    EXPECT_TRUE(header.shiftKeyModifierEnabled());
    EXPECT_FALSE(header.commandKeyModifierEnabled());
    EXPECT_FALSE(header.controlKeyModifierEnabled());
    EXPECT_EQ(header.creator, "Maker");
    EXPECT_EQ(header.url, "https://example.invalid/all");
    EXPECT_EQ(header.iconUrl, "https://example.invalid/all.png");
    EXPECT_EQ(header.optionsNib, "Login");
    EXPECT_EQ(header.optionsTitle, "Server Login");
    EXPECT_EQ(header.defaultPort, "2222");
    EXPECT_EQ(header.uniqueID, "all-keys");
    EXPECT_TRUE(header.useSelectedItemNameAndIcon);
    EXPECT_TRUE(header.skipConfig);
    // The default is true, so this value can only come from the "No" in the script.
    EXPECT_FALSE(header.runsSandboxed);
    EXPECT_EQ(header.version, "1.2");
    EXPECT_EQ(header.minQuillbinVersion, "4.0");
    EXPECT_EQ(header.rubyPath, "/usr/bin/ruby");
    EXPECT_EQ(header.pythonPath, "/usr/bin/python3");
    EXPECT_EQ(header.authScope, "files.write");
    EXPECT_TRUE(header.skipValidation);
    EXPECT_TRUE(header.forceX86Ruby);
    EXPECT_FALSE(header.metaDataNotFound);
}

// Sandboxing is on unless a script turns it off, while skipConfig has to be asked for.
TEST(HeaderKeys, AbsentKeysLeaveTheDefaults)
{
    const ActionHeader header = parse(kValidHeader);
    EXPECT_TRUE(header.runsSandboxed);
    EXPECT_FALSE(header.skipConfig);
    EXPECT_FALSE(header.eventsDefined);
    EXPECT_FALSE(header.keyModifiersDefined);
    EXPECT_FALSE(header.optionKeyModifierEnabled());
    // Clicks and drags are allowed when there is no Events line, but TestConnection is not: a
    // script must name it to receive it.
    EXPECT_FALSE(header.handlesTestConnection());
    EXPECT_TRUE(header.optionsNib.isEmpty());
}

// Repeated KeyModifiers lines extend the list, as Events lines do, whereas a second Name or
// Handles line replaces the first.
TEST(HeaderKeys, KeyModifiersLinesAddUp)
{
    const ActionHeader header
        = parse("# Quillbin Action Info\n# KeyModifiers: Command\n# KeyModifiers: CONTROL, Hyper\n");
    // Hyper matches none of the modifier flags and still stays in the list, which keeps order and
    // spelling. CONTROL counts as the Control key because the flags ignore case.
    EXPECT_EQ(header.enabledKeyModifiers, (QStringList {"Command", "CONTROL", "Hyper"}));
    EXPECT_TRUE(header.commandKeyModifierEnabled());
    EXPECT_TRUE(header.controlKeyModifierEnabled());
    EXPECT_FALSE(header.optionKeyModifierEnabled());
}

// Only the word "no", in any case, means false. Everything else counts as true, even "false" and
// "0", and the whole value has to match: "No way" begins with "No" and is still true.
TEST(HeaderValues, YesNoFields)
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

TEST(HeaderValues, ListItemsAreTrimmedOfBlanksAndTabsOnly)
{
    // The three items lose their blanks and tabs, but the carriage return after "c" stays. A
    // general white-space trim would remove it and break this rule.
    EXPECT_EQ(ActionHeader::listItems(" a ,\tb\t,c\r"), (QStringList {"a", "b", "c\r"}));
    EXPECT_EQ(ActionHeader::listItems(""), QStringList {""});
}

TEST(HeaderReading, TextThatIsNotUtf8IsRefused)
{
    QString error;
    // The byte FF cannot occur in UTF-8 at all. The second argument receives the reason; the calls
    // in the loop below leave it out, so it is optional.
    EXPECT_FALSE(ActionHeaderReader::parseScript(kValidHeader + "\xff\xfe\n", &error));
    EXPECT_EQ(error, "The file is not UTF-8 text.");
    // Far below the header too, in a sequence cut short, an encoded surrogate or an overlong form.
    const QByteArray body = "\n" + QByteArray(4096, 'x') + "\n";
    // The body opens with a line break, which makes a blank line and ends the header; 4096 filler
    // bytes then keep the bad ones well away from it. Only a check of the whole script can catch
    // them. E2 86 lacks its third byte, ED A0 80 would be the surrogate D800, and C0 AF spells a
    // slash in two bytes where one is enough. The bytes are shown in hex, as they are not
    // printable text.
    for (const QByteArray& bad : {QByteArray("\xE2\x86"), QByteArray("\xED\xA0\x80"), QByteArray("\xC0\xAF")})
        EXPECT_FALSE(ActionHeaderReader::parseScript(kValidHeader + body + bad + "\n")) << bad.toHex().constData();
}

// A script and the exact report it should give. Each problem starts with a dash and ends with a
// line break, the last one too.
struct ValidationCase
{
    const char* label;
    QByteArray script;
    QString problems;
};

// Without the marker only that one problem is reported, although every field is absent as well.
// Otherwise problems come in a fixed order: Name, Description, Handles, Creator, URL. Handles is
// asked for only when the action takes drags, so the row with "# Events: Clicked" passes without
// it. A value such as "files" counts as absent, because type names are case-sensitive and no known
// type is left.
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

// A class of its own, since a parameterised fixture is tied to one parameter type and
// HeaderGrammar already takes GrammarCase.
class HeaderValidation : public ::testing::TestWithParam<ValidationCase>
{
};

TEST_P(HeaderValidation, ReportsEveryProblemWithItsMessage)
{
    const ValidationCase& c = GetParam();
    // Compares the complete text, so an extra problem, a changed order or a lost line break fails
    // as surely as a wrong message. Validation works on the parsed header, so a grammar mistake
    // can surface here too.
    EXPECT_EQ(ActionHeaderReader::validationErrors(parse(c.script)), c.problems);
}

// The prefix Table may be used again because the fixture name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Table, HeaderValidation, ::testing::ValuesIn(kValidationCases));

} // namespace
