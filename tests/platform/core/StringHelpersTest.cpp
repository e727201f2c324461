/*
 * Runs the text helpers against tables of examples: cutting text by length or by perceived
 * characters, comparing versions, cleaning file names and finding links. Each table row becomes a
 * test of its own through a parameterized suite, so one failing row does not hide the others. The
 * closing test checks match positions and ties them to the plain list of links.
 */
#include "platform/core/StringHelpers.h"

#include <gtest/gtest.h>

namespace {

struct TruncateCase
{
    QString text;
    qsizetype length;
    bool addEllipsis;
    QString expected;
};

// GoogleTest finds this overload by the argument's type and uses it to describe a failing row, in
// place of a dump of the object's bytes.
void PrintTo(const TruncateCase& c, std::ostream* os)
{
    *os << '"' << c.text.toStdString() << "\" to " << c.length;
}

class TruncateToLength : public testing::TestWithParam<TruncateCase>
{
};

TEST_P(TruncateToLength, CutsAtTheNextBlankOrAtTheLimit)
{
    const TruncateCase& c = GetParam();
    EXPECT_EQ(StringHelpers::truncateToLength(c.text, c.length, c.addEllipsis), c.expected);
}

// Text within the limit comes back untouched, outer blanks included. Longer text is cut at the
// first blank from the limit on: in "The quick brown fox" with 5 that is index 9, giving "The
// quick". Without a blank near enough it is cut at the limit itself. A line break counts as a
// blank, and the cut text is trimmed. In the last row the limit of 3 falls inside a surrogate
// pair, so the whole emoji is left out.
INSTANTIATE_TEST_SUITE_P(Examples,
                         TruncateToLength,
                         testing::Values(TruncateCase {"The quick brown fox", 5, true, "The quick..."},
                                         TruncateCase {QString(60, u'x'), 5, true, "xxxxx..."},
                                         TruncateCase {"abcd", 5, true, "abcd"},
                                         TruncateCase {"abcde", 5, true, "abcde"},
                                         TruncateCase {"  untrimmed  ", 13, true, "  untrimmed  "},
                                         // The blank 15 characters after the limit still counts, one further does not.
                                         TruncateCase {QString(20, u'a') + " tail", 5, true, QString(20, u'a') + "..."},
                                         TruncateCase {QString(21, u'a') + " tail", 5, true, "aaaaa..."},
                                         TruncateCase {"  padded text  ", 4, false, "padded"},
                                         TruncateCase {"line one\n two", 8, true, "line one..."},
                                         TruncateCase {"abc", -1, true, "..."},
                                         TruncateCase {QString::fromUtf8("ab\xF0\x9F\x98\x80"
                                                                         "cd"),
                                                       3, true, "ab..."}));

struct CharactersCase
{
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    QString text;
    // Decides whether the text is cut at all; keptCharacters then says how much stays. Six
    // characters with a limit of 5 and 2 kept give "ab...", while five would stay whole.
    qsizetype maxCharacters;
    qsizetype keptCharacters;
    QString expected;
};

class TruncateToCharacters : public testing::TestWithParam<CharactersCase>
{
};

TEST_P(TruncateToCharacters, CountsUserPerceivedCharacters)
{
    const CharactersCase& c = GetParam();
    EXPECT_EQ(StringHelpers::truncateToCharacters(c.text, c.maxCharacters, c.keptCharacters, "...").toStdString(),
              c.expected.toStdString());
}

const QString kEmoji = QStringLiteral("\U0001F600");
// A letter followed by a combining accent: two code points that count as one character.
const QString kAccented = QStringLiteral("e\u0301");

INSTANTIATE_TEST_SUITE_P(
    Examples,
    TruncateToCharacters,
    testing::Values(CharactersCase {"Empty", "", 5, 5, ""},
                    CharactersCase {"AtTheLimit", "abcde", 5, 5, "abcde"},
                    CharactersCase {"OneOver", "abcdef", 5, 5, "abcde..."},
                    CharactersCase {"KeepsFewerThanTheLimit", "abcdef", 5, 2, "ab..."},
                    // Two UTF-16 units, one character: a count of code units would cut these.
                    CharactersCase {"EmojiCountOnce", kEmoji.repeated(5), 5, 5, kEmoji.repeated(5)},
                    CharactersCase {"EmojiAtTheCut", "abc" + kEmoji + "de", 5, 4, "abc" + kEmoji + "..."},
                    CharactersCase {"CombiningMarks", kAccented.repeated(6), 5, 5, kAccented.repeated(5) + "..."}),
    [](const auto& info) { return std::string(info.param.name); });

struct VersionCase
{
    QString receiver;
    QString other;
    int expected;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << '"' << c.receiver.toStdString() << "\" against \"" << c.other.toStdString() << '"';
}

class CompareVersion : public testing::TestWithParam<VersionCase>
{
};

// The sign is that of the second argument relative to the first: 1 when the other version is
// newer, -1 when it is older.
TEST_P(CompareVersion, AnswersFromTheOtherVersionsSide)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(StringHelpers::compareVersion(c.receiver, c.other), c.expected);
}

// Parts compare as numbers, so 10 is above 2 and 007 equals 7. Only the parts both versions have
// are compared, which makes "1.2" and "1.2.1" equal. The twenty-digit parts do not fit in 64 bits,
// yet their last digit still decides.
INSTANTIATE_TEST_SUITE_P(Examples,
                         CompareVersion,
                         testing::Values(VersionCase {"1.2", "1.10", 1},
                                         VersionCase {"1.10", "1.2", -1},
                                         VersionCase {"1.2.1", "1.2", 0},
                                         VersionCase {"1.2", "1.2.1", 0},
                                         VersionCase {"2.0b", "2.0", 0},
                                         VersionCase {"4.0", "4.0.0", 0},
                                         VersionCase {"1.0", "2.0", 1},
                                         VersionCase {"3", "2.9", -1},
                                         VersionCase {"beta.1", "0.1", 0},
                                         VersionCase {"1.007", "1.7", 0},
                                         VersionCase {"1.99999999999999999999", "1.99999999999999999998", -1},
                                         VersionCase {"", "", 0}));

struct SanitizeCase
{
    QString name;
    QString expected;
};

void PrintTo(const SanitizeCase& c, std::ostream* os)
{
    *os << '"' << c.name.toStdString() << '"';
}

class SanitizeFilename : public testing::TestWithParam<SanitizeCase>
{
};

// Callers must expect an empty result, since a name made only of dots and slashes loses
// everything.
TEST_P(SanitizeFilename, DropsReservedCharacters)
{
    EXPECT_EQ(StringHelpers::sanitizeFilename(GetParam().name), GetParam().expected);
}

// Every dot goes, including one before an extension, while a colon stays. The last name is put
// together from pieces because a null character would end a plain literal.
INSTANTIATE_TEST_SUITE_P(Examples,
                         SanitizeFilename,
                         testing::Values(SanitizeCase {"a/b:c.d", "ab:cd"},
                                         SanitizeCase {"x/\\?%*|\"<>.y", "xy"},
                                         SanitizeCase {"../..", ""},
                                         SanitizeCase {"plain name", "plain name"},
                                         SanitizeCase {QString("a") + QChar(u'\0') + "b", "ab"}));

struct LinksCase
{
    QString text;
    QStringList links;
};

void PrintTo(const LinksCase& c, std::ostream* os)
{
    *os << '"' << c.text.toStdString() << '"';
}

class ArrayOfLinks : public testing::TestWithParam<LinksCase>
{
};

TEST_P(ArrayOfLinks, FindsWebAddressesOnly)
{
    EXPECT_EQ(StringHelpers::arrayOfLinks(GetParam().text), GetParam().links);
}

// Punctuation after an address is left out, a query stays in, and the scheme matches in either
// case with the original spelling kept. A scheme in the middle of a word does not start a link.
INSTANTIATE_TEST_SUITE_P(
    Examples,
    ArrayOfLinks,
    testing::Values(LinksCase {"See https://example.com/path.", {"https://example.com/path"}},
                    LinksCase {"Go to HTTP://EXAMPLE.com/a?b=c&d=e, then http://x.org/",
                               {"HTTP://EXAMPLE.com/a?b=c&d=e", "http://x.org/"}},
                    LinksCase {"(https://a.example/b)", {"https://a.example/b"}},
                    LinksCase {"ftp://example.com, www.example.com, example.com, mailto:a@example.com", {}},
                    LinksCase {"xhttps://inside.example/word", {}},
                    LinksCase {"", {}}));

TEST(LocationsOfLinks, GivesTheRangesOfTheSameMatches)
{
    const QString text = "See https://example.com/path. And http://b.example too";
    const QList<QRegularExpressionMatch> matches = StringHelpers::locationsOfLinks(text);
    // Stops the test on a wrong count, as the indexing below would run past the list.
    ASSERT_EQ(matches.size(), 2);
    // "See " takes 4 characters and the first address 24, so it ends at 28. The six characters of
    // ". And " put the second at 34.
    EXPECT_EQ(matches[0].capturedStart(), 4);
    EXPECT_EQ(matches[0].capturedLength(), 24);
    EXPECT_EQ(matches[1].capturedStart(), 34);
    EXPECT_EQ(matches[1].capturedLength(), 16);
    EXPECT_EQ(StringHelpers::arrayOfLinks(text), (QStringList {matches[0].captured(), matches[1].captured()}));
}

} // namespace
