/*
 * Runs a table of URLs through AddOnActionURL::actionName and checks its two outputs together: the
 * decoded name, or nothing, and the refusal text. Each row becomes a test of its own, so a failure
 * names the URL form that broke. The rows sit on both sides of each rule, so loosening or
 * tightening one turns a row red.
 */
#include "shell/opening/AddOnActionURL.h"

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    QString url;
    std::optional<QString> expected; // nothing: refused
};

class AddOnActionURLTest : public ::testing::TestWithParam<NameCase>
{
};

} // namespace

// Any web page can open a quillbin:// URL: only a name that stays one name, visibly, is taken.
TEST_P(AddOnActionURLTest, TakesOnlySafeNames)
{
    const NameCase& nameCase = GetParam();
    QString refusal;
    const std::optional<QString> name = AddOnActionURL::actionName(nameCase.url, &refusal);
    EXPECT_EQ(name, nameCase.expected) << refusal.toStdString();
    // Ties the outputs together: a refusal without a reason fails, and so does a reason left
    // beside an accepted name.
    EXPECT_EQ(refusal.isEmpty(), nameCase.expected.has_value()) << refusal.toStdString();
}

// Dots are judged by segment, after decoding: "v1..2" passes, "%2E%2E/x" does not. Length is not a
// count of characters: 128 times "é" is 128 characters but 256 bytes of UTF-8, one over the 255
// that still pass.
INSTANTIATE_TEST_SUITE_P(
    Names,
    AddOnActionURLTest,
    ::testing::Values(NameCase {"Blank", "quillbin://Resize%20Images", QString("Resize Images")},
                      NameCase {"Plain", "quillbin://Sorter", QString("Sorter")},
                      NameCase {"Unicode", "quillbin://Caf%C3%A9%20%E2%9C%93", QString("Café ✓")},
                      // The hand-off URL with a slash is an install request that the server answers for that name.
                      NameCase {"TrailingSlash", "quillbin://openviashare/", QString("openviashare/")},
                      NameCase {"InnerSlash", "quillbin://a%2Fb", QString("a/b")},
                      NameCase {"DotsInAName", "quillbin://v1..2", QString("v1..2")},
                      NameCase {"Empty", "quillbin://", std::nullopt},
                      NameCase {"ParentSegment", "quillbin://../x", std::nullopt},
                      NameCase {"EncodedParentSegment", "quillbin://%2E%2E/x", std::nullopt},
                      NameCase {"InnerParentSegment", "quillbin://a/../../x", std::nullopt},
                      NameCase {"CurrentSegment", "quillbin://./x", std::nullopt},
                      NameCase {"OnlyParent", "quillbin://..", std::nullopt},
                      NameCase {"Nul", "quillbin://a%00b", std::nullopt},
                      NameCase {"LineFeed", "quillbin://a%0Ab", std::nullopt},
                      NameCase {"Escape", "quillbin://a%1B%5B31mb", std::nullopt},
                      NameCase {"RightToLeftOverride", "quillbin://a%E2%80%AEgpj.exe", std::nullopt},
                      NameCase {"LineSeparator", "quillbin://a%E2%80%A8b", std::nullopt},
                      NameCase {"NotUtf8", "quillbin://%FF%FE", std::nullopt},
                      NameCase {"LongestName", "quillbin://" + QString(255, 'a'), QString(255, 'a')},
                      NameCase {"TooLong", "quillbin://" + QString(256, 'a'), std::nullopt},
                      NameCase {"TooLongOnceDecoded", "quillbin://" + QString("%C3%A9").repeated(128), std::nullopt},
                      NameCase {"CapitalScheme", "Quillbin://Sorter", std::nullopt},
                      NameCase {"OtherScheme", "https://Sorter", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
