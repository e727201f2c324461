#include "platform/os/PropertyList.h"

#include "BinaryPropertyListBuilder.h"
#include "support/TemporaryHome.h"

#include <QFile>

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace Builder = BinaryPropertyListBuilder;

// Every byte of a literal, NULs inside it included.
template<std::size_t N>
QByteArray bytesOf(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// A dictionary whose one key holds arrays nested `levels` deep: each holds the next, the last none.
// Object numbers are four bytes wide, so that the file can hold any number of them.
QByteArray nestedBinary(int levels)
{
    QList<QByteArray> objects {Builder::dictionary(1, 2, 4), Builder::asciiString("Deep")};
    for (int level = 1; level <= levels; ++level)
        objects.append(Builder::array(level < levels ? QList<int> {level + 2} : QList<int> {}, 4));
    return Builder::file(objects, 4);
}

// The same in XML, with `innermost` inside the innermost array.
QByteArray nestedXml(int levels, const QByteArray& innermost = {})
{
    return "<plist version=\"1.0\"><dict><key>Deep</key>" + QByteArray("<array>").repeated(levels) + innermost
        + QByteArray("</array>").repeated(levels) + "</dict></plist>";
}

// The value the nested files above hold.
QVariantMap nestedValue(int levels, const QVariantList& innermost = {})
{
    QVariant value = innermost;
    for (int level = 1; level < levels; ++level)
        value = QVariantList {value};
    return {{"Deep", value}};
}

struct ReadCase
{
    const char* name;
    // Made when the case runs: the large files would otherwise be made in every process of the
    // program, whichever case it runs.
    std::function<QByteArray()> bytes;
    // Nothing when the file must be refused.
    std::optional<QVariantMap> read;
};

std::vector<ReadCase> readCases()
{
    using namespace Qt::StringLiterals;
    return {
        {"AsciiKey",
         [] {
             return Builder::file({Builder::dictionary(1, 2), Builder::asciiString("Sound"), Builder::trueValue()});
         },
         QVariantMap {{"Sound", true}}},
        {"Utf16KeyAndString",
         [] {
             return Builder::file(
                 {Builder::dictionary(1, 2), Builder::utf16String(u"Zoë"_s), Builder::utf16String(u"日本"_s)});
         },
         QVariantMap {{u"Zoë"_s, u"日本"_s}}},
        {"NulInsideUtf16Key",
         [] {
             return Builder::file(
                 {Builder::dictionary(1, 2), Builder::utf16String(QString(u"a\0b"_s)), Builder::trueValue()});
         },
         std::nullopt},
        {"NulEndingUtf16Key",
         [] {
             return Builder::file(
                 {Builder::dictionary(1, 2), Builder::utf16String(QString(u"ab\0"_s)), Builder::trueValue()});
         },
         std::nullopt},
        {"NulInsideAsciiKey",
         [] {
             return Builder::file(
                 {Builder::dictionary(1, 2), Builder::asciiString(bytesOf("a\0b")), Builder::trueValue()});
         },
         std::nullopt},
        {"NulInsideString",
         [] {
             return Builder::file({Builder::dictionary(1, 2), Builder::asciiString("Text"),
                                   Builder::asciiString(bytesOf("pass\0word"))});
         },
         std::nullopt},
        {"XmlDictionary",
         [] {
             return QByteArray("<plist version=\"1.0\"><dict><key>Text</key><string>password</string></dict></plist>");
         },
         QVariantMap {{"Text", "password"}}},
        // Read, it could never be written back, and no setting could be saved again.
        {"NulInsideXmlString",
         [] {
             return bytesOf("<plist version=\"1.0\"><dict><key>Text</key><string>pass\0word</string></dict></plist>");
         },
         std::nullopt},
        // The root is at depth 0; the innermost array here is at 256, as deep as anything is read.
        {"BinaryNestedToTheLimit", [] { return nestedBinary(256); }, nestedValue(256)},
        {"BinaryNestedOneLevelTooDeep", [] { return nestedBinary(257); }, std::nullopt},
        // 900 KB that the library would read by recursion until the stack is gone.
        {"BinaryOfAHundredThousandNestedArrays", [] { return nestedBinary(100000); }, std::nullopt},
        // 42 objects, each array holding the next twice: read as the library reads, 2^40 values.
        {"BinarySharedArraysStandingForATrillionValues",
         [] {
             QList<QByteArray> objects {Builder::dictionary(1, 2), Builder::asciiString("Deep")};
             for (int object = 2; object < 42; ++object)
                 objects.append(Builder::array({object + 1, object + 1}));
             objects.append(Builder::trueValue());
             return Builder::file(objects);
         },
         std::nullopt},
        {"BinaryArrayHoldingItself",
         [] {
             return Builder::file({Builder::dictionary(1, 2), Builder::asciiString("Deep"), Builder::array({2})});
         },
         std::nullopt},
        {"XmlNestedToTheLimit", [] { return nestedXml(256); }, nestedValue(256)},
        {"XmlNestedOneLevelTooDeep", [] { return nestedXml(257); }, std::nullopt},
        // 15 MB that the library reads, then frees by recursion until the stack is gone.
        {"XmlOfAMillionNestedArrays", [] { return nestedXml(1000000); }, std::nullopt},
        // Markup inside a comment or character data nests nothing: counted, it would be too deep.
        {"XmlNestedToTheLimitWithMarkupInACommentAndCharacterData",
         [] { return nestedXml(255, "<!-- <a><b> --><string><![CDATA[<c>]]></string>"); }, nestedValue(255, {"<c>"})},
        // Closing tags there close nothing: counted, they would hide every level.
        {"XmlOfAMillionNestedArraysWithClosingTagsInComments",
         []() -> QByteArray {
             return "<plist version=\"1.0\"><dict><key>Deep</key>"
                 + QByteArray("<array><!-- </array> -->").repeated(1000000) + QByteArray("</array>").repeated(1000000)
                 + "</dict></plist>";
         },
         std::nullopt},
        {"OffsetTablePastTheEnd",
         [] {
             QByteArray bytes = Builder::file({Builder::trueValue()});
             bytes[bytes.size() - 1] = '\x7f';
             return bytes;
         },
         std::nullopt},
        {"ObjectOffsetInTheTrailer",
         [] {
             QByteArray bytes = Builder::file({Builder::trueValue()});
             bytes[9] = static_cast<char>(bytes.size() - 4);
             return bytes;
         },
         std::nullopt},
    };
}

class PropertyListReadTest : public ::testing::TestWithParam<ReadCase>
{
};

} // namespace

// A refused file is a damaged one; none may end the process, as the property-list library does when
// it meets a key holding a NUL.
TEST_P(PropertyListReadTest, ReadsOrRefusesWithoutEndingTheProcess)
{
    const ReadCase& file = GetParam();
    QString error;
    const std::optional<QVariant> read = PropertyList::fromData(file.bytes(), &error);
    if (file.read) {
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(read->toMap(), *file.read);
    } else {
        EXPECT_FALSE(read);
        EXPECT_FALSE(error.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PropertyListReadTest, ::testing::ValuesIn(readCases()), [](const auto& info) {
    return std::string(info.param.name);
});

namespace {

// A list of one key, "Small", set to true.
bool writeSmallList(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(*PropertyList::toXml(QVariantMap {{"Small", true}})) > 0;
}

} // namespace

TEST(PropertyListFileTest, RefusesAFileOverTheLimitWithoutReadingIt)
{
    TemporaryHome home;
    const QString path = home.root() + "/large.plist";
    ASSERT_TRUE(writeSmallList(path));
    // Sparse, so the test itself costs no disk.
    ASSERT_TRUE(QFile::resize(path, PropertyList::kMaximumFileSize + 1));

    QString error;
    EXPECT_FALSE(PropertyList::fromFile(path, &error));
    EXPECT_TRUE(error.contains(QString::number(PropertyList::kMaximumFileSize))) << error.toStdString();
}

namespace {

// Reads the file after capping the process's address space at half the largest file allowed above
// what it uses now.
bool readsWithAddressSpaceCapped(const QString& path)
{
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t cap = rlim_t(pages) * ::sysconf(_SC_PAGESIZE) + PropertyList::kMaximumFileSize / 2;
    const rlimit limit {cap, cap};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    const std::optional<QVariant> read = PropertyList::fromFile(path);
    return read && read->toMap().value("Small").toBool();
}

} // namespace

// Settings files are read at every start: a small one must not cost memory sized by the largest
// file allowed. A child process reads it with its address space capped well below that size.
TEST(PropertyListFileTest, ReadsASmallFileWithoutReservingRoomForTheLargestAllowed)
{
    TemporaryHome home;
    const QString path = home.root() + "/small.plist";
    ASSERT_TRUE(writeSmallList(path));

    EXPECT_EXIT(::_exit(readsWithAddressSpaceCapped(path) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(PropertyListFileTest, RefusesAPipeWithoutWaitingForAWriter)
{
    TemporaryHome home;
    const QString path = home.root() + "/pipe.plist";
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    QString error;
    EXPECT_FALSE(PropertyList::fromFile(path, &error));
    EXPECT_FALSE(error.isEmpty());
}
