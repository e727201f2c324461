/*
 * Checks how descriptions are shortened and how the server's list is merged with the installed
 * action files. Both parts run tables of named cases through one parameterised test each, and two
 * single tests look at the fields of a merged entry. All data is built in memory, so neither a
 * server nor bundles on disk are needed.
 */
#include "library/catalogue/CatalogueMerge.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct DescriptionCase
{
    const char* name;
    QString description;
    QString shown;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const DescriptionCase& c, std::ostream* os)
{
    *os << c.name;
}

class CleanDescription : public testing::TestWithParam<DescriptionCase>
{
};

TEST_P(CleanDescription, BreaksLinesAndCutsAtTheLastSpaceWithinTwoHundredCharacters)
{
    // Compared as std::string so that a failure prints the text itself.
    EXPECT_EQ(CatalogueMerge::cleanDescription(GetParam().description).toStdString(), GetParam().shown.toStdString());
}

// Exactly at the limit: it stays whole, while one more letter cuts it back to these 200 and adds
// "...".
const QString k200 = QString(200, 'a');
// 195 letters, a space, then more letters: 250 characters in all.
const QString kSpaced = QString(150, 'b') + " " + QString(44, 'c') + " " + QString(54, 'd');
// "e" and a combining accent: two code units, one character.
const QString kAccent = QString::fromUtf8("e\xCC\x81");

// In kSpaced the first 200 characters have spaces at indexes 150 and 195; the cut is at the last,
// keeping 195 characters before "...". With the one space at index 0 nothing but "..." is left.
// The written "\n" is replaced before counting: 100 letters, a break and 99 letters make 200 and
// stay, where the two raw characters would make 201. Accented letters count as characters, so 200
// of them pass although they take 400 code units.
INSTANTIATE_TEST_SUITE_P(Descriptions,
                         CleanDescription,
                         testing::Values(DescriptionCase {"200 characters stay", k200, k200},
                                         DescriptionCase {"201 without a space", k200 + "z", k200 + "..."},
                                         DescriptionCase {"cut before the last space within 200", kSpaced,
                                                          QString(150, 'b') + " " + QString(44, 'c') + "..."},
                                         DescriptionCase {"a space only first", " " + QString(249, 'x'), "..."},
                                         DescriptionCase {"a space at 201 is not among the first 200", k200 + " tail",
                                                          k200 + "..."},
                                         DescriptionCase {"backslash n between sentences", "One.\\nTwo.", "One.\nTwo."},
                                         DescriptionCase {"backslash n inside a word", "wo\\nrd", "wo\nrd"},
                                         DescriptionCase {"a line break counts as one character and is no cut point",
                                                          QString(100, 'f') + "\\n" + QString(99, 'g'),
                                                          QString(100, 'f') + "\n" + QString(99, 'g')},
                                         DescriptionCase {"accented letters count once", QString(kAccent).repeated(200),
                                                          QString(kAccent).repeated(200)},
                                         DescriptionCase {"201 accented letters", QString(kAccent).repeated(201),
                                                          QString(kAccent).repeated(200) + "..."}));

// The default description and version differ from those of served(), so a test can tell which side
// a merged field came from.
ActionFilePtr installedFile(const QString& name, const QString& description = "Mine", const QString& version = "3")
{
    ActionHeader header;
    header.actionName = name;
    header.actionDescription = description;
    header.version = version;
    header.runsSandboxed = true;
    return std::make_shared<ActionFile>(header);
}

// Sets neither an action file nor the installed flag; the merge has to provide both for installed
// entries.
QbAction served(const QString& name)
{
    QbAction action;
    action.name = name;
    action.description = "Served " + name;
    action.version = "1.0";
    action.icon = "https://example.org/" + name + ".png";
    action.bundleDownloadURL = "https://example.org/" + name;
    return action;
}

QStringList actionNames(const QList<QbAction>& actions)
{
    QStringList result;
    for (const QbAction& action : actions)
        result.append(action.name);
    return result;
}

struct MergeCase
{
    const char* name;
    QStringList served;
    QStringList installed;
    QStringList installedList;
    QStringList availableList;
};

void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Merge : public testing::TestWithParam<MergeCase>
{
};

TEST_P(Merge, ServerOrderThenInstalledExtrasInTheirOrder)
{
    QList<QbAction> entries;
    for (const QString& name : GetParam().served)
        entries.append(served(name));
    ActionFileList files;
    for (const QString& name : GetParam().installed)
        files.append(installedFile(name));
    const CatalogueMerge::Lists lists = CatalogueMerge::merge(entries, files);
    EXPECT_EQ(actionNames(lists.installed), GetParam().installedList);
    EXPECT_EQ(actionNames(lists.available), GetParam().availableList);
    // Checks that the flag and the file go together and that the file attached is the one with the
    // entry's own name.
    for (const QbAction& action : lists.installed) {
        EXPECT_TRUE(action.isInstalled);
        ASSERT_TRUE(action.actionFile);
        EXPECT_EQ(action.actionFile->actionName(), action.name);
    }
    for (const QbAction& action : lists.available)
        EXPECT_FALSE(action.isInstalled || action.actionFile);
}

// In the third case the server lists B, A and the files are Z, A, Y: A matches and comes first, Z
// and Y follow as extras, and B stays on offer. As case counts, "foo" and "Foo" are two actions,
// one offered and one an installed extra.
INSTANTIATE_TEST_SUITE_P(
    Lists,
    Merge,
    testing::Values(
        MergeCase {"nothing installed", {"B", "A"}, {}, {}, {"B", "A"}},
        MergeCase {"installed entries keep the server's order", {"C", "B", "A"}, {"A", "C"}, {"C", "A"}, {"B"}},
        MergeCase {"extras come last, in the installed order", {"B", "A"}, {"Z", "A", "Y"}, {"A", "Z", "Y"}, {"B"}},
        MergeCase {"an empty catalogue", {}, {"Z", "Y"}, {"Z", "Y"}, {}},
        MergeCase {"names match case included", {"foo"}, {"Foo"}, {"Foo"}, {"foo"}},
        MergeCase {"unnamed installed files are skipped", {"A"}, {"", "A"}, {"A"}, {}}));

// The server lists another action only, so all fields here come from the file. Its description
// goes through the same cleaning as a served one, and it has no icon address or download address.
TEST(Merge, AnInstalledExtraShowsItsOwnTextsAndIconAndNoAddress)
{
    const ActionFilePtr file = installedFile("Mine", "Line one\\nline two", "2.5");
    const CatalogueMerge::Lists lists = CatalogueMerge::merge({served("Other")}, {file});
    ASSERT_EQ(lists.installed.size(), 1);
    const QbAction& extra = lists.installed.at(0);
    EXPECT_EQ(extra.description, "Line one\nline two");
    EXPECT_EQ(extra.version, "2.5");
    EXPECT_FALSE(extra.icon.has_value());
    EXPECT_EQ(extra.bundleDownloadURL, "");
    EXPECT_TRUE(extra.runsSandboxed);
    EXPECT_EQ(extra.actionFile, file);
    EXPECT_EQ(extra.iconForInternal.size(), QSize(32, 32));
}

TEST(Merge, AServedEntryKeepsItsOwnFieldsWithACleanedDescription)
{
    QbAction entry = served("Foo");
    entry.description = "A\\nB";
    const ActionFilePtr first = installedFile("Foo");
    // Two files share the name, yet one entry results: the second is neither attached nor listed
    // as an extra. The version stays the served 1.0, not the files' 3.
    const CatalogueMerge::Lists lists = CatalogueMerge::merge({entry}, {first, installedFile("Foo")});
    ASSERT_EQ(lists.installed.size(), 1);
    EXPECT_EQ(lists.installed.at(0).description, "A\nB");
    EXPECT_EQ(lists.installed.at(0).version, "1.0");
    EXPECT_EQ(lists.installed.at(0).icon, std::optional<QString>("https://example.org/Foo.png"));
    EXPECT_EQ(lists.installed.at(0).actionFile, first) << "of two installed actions of one name, the first";
    EXPECT_EQ(lists.installed.at(0).id, entry.id);
}

} // namespace
