/*
 * Checks the decoding of the catalogue's JSON list into actions, which is all or nothing: one bad
 * entry fails the whole list and the reason names what was wrong. The table pairs each input with
 * either the number of entries expected or a piece of the reason. A separate test then reads every
 * field of a decoded entry, including those the JSON does not set, and compares ids between
 * entries and between decodings.
 */
#include "library/catalogue/QbAction.h"

#include <gtest/gtest.h>

namespace {

// Serves as the first entry of every list() and, passed bare, as the object that is not a list.
// The field test below compares against these values, so a change here has to be made there too.
const char* const kGoodEntry = R"({"name": "Foo", "description": "Does foo", "version": "1.2",
    "icon": "https://example.org/foo.png", "bundle_download_url": "https://example.org/Foo.qbbundle",
    "runs_sandboxed": true})";

struct DecodeCase
{
    const char* name;
    QByteArray json;
    // Nothing: the whole list fails, with this text in the reason.
    int entries;
    // Null marks a case that must decode; only then is entries compared, so the failing cases
    // leave it at 0.
    const char* reason;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class QbActionDecoding : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(QbActionDecoding, OneBadEntryFailsTheWholeList)
{
    QString error;
    const std::optional<QList<QbAction>> actions = QbAction::decodeList(GetParam().json, &error);
    if (GetParam().reason) {
        EXPECT_FALSE(actions.has_value());
        // Only a part of the reason is matched, so a case can leave out the entry number, as most
        // do.
        EXPECT_TRUE(error.contains(GetParam().reason)) << error.toStdString();
    } else {
        ASSERT_TRUE(actions.has_value()) << error.toStdString();
        EXPECT_EQ(actions->size(), GetParam().entries);
    }
}

// Puts the entry under test after a good one, at index 1. That is why the missing runs_sandboxed
// is reported for "entry 1", and why a decoder that skipped bad entries would return one action
// and fail the test.
QByteArray list(const QByteArray& second)
{
    return "[" + QByteArray(kGoodEntry) + ", " + second + "]";
}

INSTANTIATE_TEST_SUITE_P(
    Lists,
    QbActionDecoding,
    testing::Values(
        DecodeCase {"two good entries", list(kGoodEntry), 2, nullptr},
        DecodeCase {"empty list", "[]", 0, nullptr},
        DecodeCase {"icon missing or null, other keys ignored",
                    list(R"({"name": "Bar", "description": "", "version": "1", "icon": null, "extra": 3,
                        "bundle_download_url": "", "runs_sandboxed": false})"),
                    2, nullptr},
        DecodeCase {"runs_sandboxed missing",
                    list(R"({"name": "Bar", "description": "", "version": "1", "bundle_download_url": ""})"), 0,
                    "entry 1: the key \"runs_sandboxed\" is missing"},
        DecodeCase {"runs_sandboxed a string",
                    list(R"({"name": "Bar", "description": "", "version": "1", "bundle_download_url": "",
                        "runs_sandboxed": "true"})"),
                    0, "\"runs_sandboxed\" is not a boolean"},
        DecodeCase {"runs_sandboxed a number",
                    list(R"({"name": "Bar", "description": "", "version": "1", "bundle_download_url": "",
                        "runs_sandboxed": 1})"),
                    0, "\"runs_sandboxed\" is not a boolean"},
        DecodeCase {"bundle_download_url missing",
                    list(R"({"name": "Bar", "description": "", "version": "1", "runs_sandboxed": true})"), 0,
                    "the key \"bundle_download_url\" is missing"},
        DecodeCase {"version a number",
                    list(R"({"name": "Bar", "description": "", "version": 1.2, "bundle_download_url": "",
                        "runs_sandboxed": true})"),
                    0, "\"version\" is not a string"},
        DecodeCase {"icon a number",
                    list(R"({"name": "Bar", "description": "", "version": "1", "icon": 7, "bundle_download_url": "",
                        "runs_sandboxed": true})"),
                    0, "\"icon\" is not a string"},
        DecodeCase {"Name spelled otherwise",
                    list(R"({"Name": "Bar", "description": "", "version": "1", "bundle_download_url": "",
                        "runs_sandboxed": true})"),
                    0, "the key \"name\" is missing"},
        DecodeCase {"an error page", "<html><body>Not Found</body></html>", 0, "not valid JSON"},
        DecodeCase {"an object, not a list", kGoodEntry, 0, "not an array"},
        DecodeCase {"a list of texts", R"(["Foo"])", 0, "entry 0: it is not an object"}));

TEST(QbActionDecoding, ReadsEveryFieldAndGivesEachDecodedEntryItsOwnId)
{
    QString error;
    // Both entries come from the same JSON text, so nothing in the input can tell their ids apart.
    const std::optional<QList<QbAction>> actions = QbAction::decodeList(list(kGoodEntry), &error);
    ASSERT_TRUE(actions.has_value()) << error.toStdString();
    const QbAction& foo = actions->at(0);
    EXPECT_EQ(foo.name, "Foo");
    EXPECT_EQ(foo.description, "Does foo");
    EXPECT_EQ(foo.version, "1.2");
    EXPECT_EQ(foo.icon, std::optional<QString>("https://example.org/foo.png"));
    EXPECT_EQ(foo.bundleDownloadURL, "https://example.org/Foo.qbbundle");
    EXPECT_TRUE(foo.runsSandboxed);
    // The JSON has no keys for these three, so they must hold their defaults after decoding.
    EXPECT_FALSE(foo.isInstalled);
    EXPECT_FALSE(foo.actionFile);
    EXPECT_TRUE(foo.iconForInternal.isNull());
    EXPECT_NE(actions->at(0).id, actions->at(1).id);
    // Decoding the same text again gives a new id, so an id kept from an earlier list does not
    // match the same action in a later one.
    EXPECT_NE(QbAction::decodeList(list(kGoodEntry), &error)->at(0).id, foo.id);
}

} // namespace
