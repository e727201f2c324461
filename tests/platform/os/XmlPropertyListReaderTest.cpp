/*
 * Checks a reader that turns the plain form of an XML property list into values itself and returns
 * nothing for the rest, which is then left to the property-list library. A table pairs documents
 * with the value expected, or with nothing, and one parameterized test runs through it. The last
 * test feeds the output of PropertyList::toXml() to the reader, which ties the two together: a
 * form the writer starts to use must be one the reader takes. Returning nothing is an ordinary
 * answer here, not an error.
 */
#include "platform/os/XmlPropertyListReader.h"

#include "platform/os/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A document as the settings are written, around `body`.
QByteArray document(const QByteArray& body)
{
    // The body goes in as it is, without escaping, so callers pass finished markup and can also
    // pass broken markup on purpose.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
        + body + "\n</plist>\n";
}

// The key is always "Value", so the expected results of these cases are maps with that one key.
QByteArray dictionaryOf(const QByteArray& value)
{
    return document("<dict>\n\t<key>Value</key>\n\t" + value + "\n</dict>");
}

struct ReaderCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    QByteArray bytes;
    // Nothing when the bytes are left to the property-list library.
    std::optional<QVariant> read;
};

// The cases come in three groups: documents the reader must take, forms it must leave to the
// library, and one nested so deeply that the library refuses it too. Those in the second group are
// not all malformed; a character reference or a CDATA section is proper XML, only outside the
// plain form.
std::vector<ReaderCase> readerCases()
{
    // The element decides the type, so <real>4</real> is 4.0. Line breaks and tabs inside <data>
    // are skipped: 16 and 8 characters of base64 give 12 and 6 bytes, and the length 18 is spelled
    // out because the bytes include NULs. Integers are taken up to 16 digits, as in
    // 9999999999999999, and left alone at 17. Leading zeros, a plus sign and spaces are left too,
    // so no number is read in two ways. The explicit 20 likewise carries a string past its NUL.
    return {
        {"SettingsAsWritten",
         document("<dict>\n"
                  "\t<key>AssignedServiceKeys</key>\n\t<true/>\n"
                  "\t<key>CurrentAppVersion</key>\n\t<real>4</real>\n"
                  "\t<key>DropBars</key>\n\t<array>\n\t\t<dict>\n"
                  "\t\t\t<key>data</key>\n\t\t\t<data>\n\t\t\tUUJCTQEAAACAAC8A\n\t\t\tdABtAHAA\n\t\t\t</data>\n"
                  "\t\t\t<key>id</key>\n\t\t\t<integer>100001</integer>\n"
                  "\t\t\t<key>locked</key>\n\t\t\t<false/>\n"
                  "\t\t\t<key>title</key>\n\t\t\t<string>parked-0.txt</string>\n"
                  "\t\t</dict>\n\t</array>\n"
                  "\t<key>LastCheckTime</key>\n\t<date>2026-12-15T19:49:03Z</date>\n"
                  "</dict>"),
         QVariantMap {
             {"AssignedServiceKeys", true},
             {"CurrentAppVersion", 4.0},
             {"DropBars",
              QVariantList {QVariantMap {
                  {"data", QByteArray("QBBM\x01\0\0\0\x80\0/\0t\0m\0p\0", 18)},
                  {"id", qint64(100001)},
                  {"locked", false},
                  {"title", "parked-0.txt"},
              }}},
             {"LastCheckTime", QDateTime(QDate(2026, 12, 15), QTime(19, 49, 3), QTimeZone::utc())},
         }},
        {"NamedEntitiesInKeysAndStrings",
         document("<dict><key>a&amp;b</key><string>&lt;x&gt; &quot;q&quot; &apos;s&apos;</string></dict>"),
         QVariantMap {{"a&b", "<x> \"q\" 's'"}}},
        {"Utf8Text", dictionaryOf(u"<string>Zoë 日本</string>"_s.toUtf8()), QVariantMap {{"Value", u"Zoë 日本"_s}}},
        {"WhitespaceKeptInsideStrings", dictionaryOf("<string>  two\n lines\t</string>"),
         QVariantMap {{"Value", "  two\n lines\t"}}},
        {"CommentsBetweenElements",
         "<!-- before --><plist version=\"1.0\"><!-- a --><array><!-- b --><true/><!-- <c> --></array></plist><!-- "
         "after -->",
         QVariantList {true}},
        {"EmptyForms",
         document("<array><string/><string></string><array/><array></array><dict/><dict></dict><data/>"
                  "<data></data></array>"),
         QVariantList {"", "", QVariantList(), QVariantList(), QVariantMap(), QVariantMap(), QByteArray(),
                       QByteArray()}},
        {"Integers",
         document("<array><integer>-5</integer><integer>0</integer><integer>9999999999999999</integer>"
                  "</array>"),
         QVariantList {qint64(-5), qint64(0), qint64(9999999999999999)}},
        {"RealsInDecimalNotation",
         document("<array><real>-0.5</real><real>1.5e3</real><real>2E-2</real><real>0.1</real></array>"),
         QVariantList {-0.5, 1500.0, 0.02, 0.1}},
        {"NoDeclarationNorDocumentType", "<plist version=\"1.0\"><string>x</string></plist>", QVariant("x")},
        // Everything beyond the plain form is left to the library.
        {"CharacterReference", dictionaryOf("<string>&#65;</string>"), std::nullopt},
        {"UnknownEntity", dictionaryOf("<string>&nbsp;</string>"), std::nullopt},
        {"CharacterData", dictionaryOf("<string><![CDATA[<x>]]></string>"), std::nullopt},
        {"CommentInsideAString", dictionaryOf("<string>a<!-- b -->c</string>"), std::nullopt},
        {"AttributeOnAValue", dictionaryOf("<string id=\"1\">x</string>"), std::nullopt},
        {"SpaceInAnEmptyElement", dictionaryOf("<true />"), std::nullopt},
        {"DocumentTypeWithDeclarations",
         "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist version=\"1.0\"><string>&e;</string></plist>", std::nullopt},
        {"IntegerInHexadecimal", dictionaryOf("<integer>0x10</integer>"), std::nullopt},
        {"IntegerWithSpaces", dictionaryOf("<integer> 5</integer>"), std::nullopt},
        {"IntegerOfSeventeenDigits", dictionaryOf("<integer>12345678901234567</integer>"), std::nullopt},
        {"IntegerWithPlusSign", dictionaryOf("<integer>+5</integer>"), std::nullopt},
        {"IntegerWithLeadingZero", dictionaryOf("<integer>010</integer>"), std::nullopt},
        {"NegativeIntegerWithLeadingZero", dictionaryOf("<integer>-08</integer>"), std::nullopt},
        {"ArchiveObjectReference", dictionaryOf("<dict><key>CF$UID</key><integer>3</integer></dict>"), std::nullopt},
        {"RealByName", dictionaryOf("<real>nan</real>"), std::nullopt},
        {"RealWithoutDigitsAfterThePoint", dictionaryOf("<real>1.</real>"), std::nullopt},
        {"DataNotInGroupsOfFour", dictionaryOf("<data>QQ</data>"), std::nullopt},
        {"DataWithAForeignCharacter", dictionaryOf("<data>QQ*=</data>"), std::nullopt},
        {"DateWithoutTime", dictionaryOf("<date>2020-01-01</date>"), std::nullopt},
        {"DateThatIsNoDay", dictionaryOf("<date>2020-02-30T00:00:00Z</date>"), std::nullopt},
        {"DateBeyondWhatIsStored", dictionaryOf("<date>2100-01-01T00:00:00Z</date>"), std::nullopt},
        {"CarriageReturnInAString", dictionaryOf("<string>a\r\nb</string>"), std::nullopt},
        {"NulInAString", dictionaryOf(QByteArray("<string>a\0b</string>", 20)), std::nullopt},
        {"TextBetweenElements", document("<array>x<true/></array>"), std::nullopt},
        {"KeyInAnArray", document("<array><key>a</key></array>"), std::nullopt},
        {"KeyWithoutValue", document("<dict><key>a</key></dict>"), std::nullopt},
        {"ValueWithoutKey", document("<dict><true/></dict>"), std::nullopt},
        {"UnclosedArray", document("<array><true/>"), std::nullopt},
        {"TwoRoots", document("<true/><false/>"), std::nullopt},
        {"NoPlistElement", "<dict><key>a</key><true/></dict>", std::nullopt},
        {"SomethingAfterTheEnd", document("<true/>") + "<true/>", std::nullopt},
        {"ByteOrderMark", "\xEF\xBB\xBF" + document("<true/>"), std::nullopt},
        {"UnknownElement", document("<uid>1</uid>"), std::nullopt},
        // The library's checks then refuse it.
        {"NestedDeeperThanTheLimit",
         "<plist version=\"1.0\"><dict><key>Deep</key>" + QByteArray("<array>").repeated(257)
             + QByteArray("</array>").repeated(257) + "</dict></plist>",
         std::nullopt},
    };
}

// Adds nothing of its own; it exists to give the suite its name and its parameter type.
class XmlPropertyListReaderTest : public ::testing::TestWithParam<ReaderCase>
{
};

} // namespace

TEST_P(XmlPropertyListReaderTest, ReadsThePlainFormAndLeavesTheRest)
{
    const ReaderCase& file = GetParam();
    const std::optional<QVariant> read = XmlPropertyListReader::read(file.bytes);
    // Both must hold a value or both must be empty. The test stops here otherwise, because the
    // comparison below dereferences the two of them.
    ASSERT_EQ(read.has_value(), file.read.has_value());
    if (file.read) {
        EXPECT_EQ(*read, *file.read);
    }
}

// The second argument of the generator names each test after its case, so a failure shows the case
// by name and not by index.
INSTANTIATE_TEST_SUITE_P(Files, XmlPropertyListReaderTest, ::testing::ValuesIn(readerCases()), [](const auto& info) {
    return std::string(info.param.name);
});

// Every settings file this program writes must take the quick way when read at the next start.
TEST(XmlPropertyListReaderWrittenTest, ReadsEverythingThePropertyListWriterWrites)
{
    // These values press on the limits of the plain form. The negative integer has 16 digits, the
    // most the reader takes, and 1e300 and -2.5e-300 need an exponent or a great many digits. The
    // texts hold all five characters that have named entities, outer spaces, a line break and a
    // tab, and a character beyond the 16-bit range. A hundred bytes of data make 136 characters of
    // base64, and an ampersand also stands in a key.
    const QVariantMap settings {
        {"Flags", QVariantList {true, false}},
        {"Numbers", QVariantList {qint64(-9007199254740993), qint64(42), 0.1, -2.5e-300, 1e300, 4.0}},
        {"Texts", QVariantList {"", " spaced ", "a&b<c>\"d\"'e'", u"Zoë 日本 😀"_s, "line\nbreak\ttab"}},
        {"Data", QVariantList {QByteArray(), QByteArray("\0\x01\xff", 3), QByteArray(100, 'x')}},
        {"Dates",
         QVariantList {QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()),
                       QDateTime(QDate(1970, 6, 30), QTime(23, 59, 59), QTimeZone::utc())}},
        {"Nested", QVariantMap {{"Empty list", QVariantList()}, {"Empty map", QVariantMap()}, {"& key", 1}}},
    };
    const std::optional<QByteArray> xml = PropertyList::toXml(settings);
    // Checked before the bytes are used, since a value that cannot be written gives nothing to
    // dereference.
    ASSERT_TRUE(xml);
    const std::optional<QVariant> read = XmlPropertyListReader::read(*xml);
    // An empty result would mean that the file falls back to the library, so the XML is printed to
    // show which form was not taken.
    ASSERT_TRUE(read) << xml->toStdString();
    // The comparison is with the normalized settings because the map above holds a plain int under
    // "& key", while reading gives values in their stored form.
    EXPECT_EQ(*read, *PropertyList::normalized(settings));
}
