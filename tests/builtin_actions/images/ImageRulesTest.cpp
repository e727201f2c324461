/*
 * Checks the arithmetic and the option defaults behind an image batch, without reading or writing
 * an image. A table of sizes goes through one parameterised test for the output size, a second
 * test compares whole progress sequences, and a third builds settings from string options and a
 * set of defaults. The functions are static and take all they need as arguments, so the tests
 * share no state and can run in any order.
 */
#include "builtin_actions/images/ImageBatch.h"
#include "builtin_actions/images/ImageBatchSettings.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

struct SizeCase
{
    const char* name;
    QSize source;
    float width;
    bool convertOnly;
    QSize expected;
};

class OutputSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(OutputSizeTest, WidthRuleKeepsTheAspectRatioAndTruncates)
{
    const SizeCase& test = GetParam();
    EXPECT_EQ(ImageBatch::outputSize(test.source, test.width, test.convertOnly), test.expected);
}

// The height is source height times width over source width, cut to whole pixels: 2000 * 1000 /
// 3000 = 666.67 gives 666. For 5000x2 at width 100 the height is 0.04, less than a pixel, so there
// is no size. The {} stands for QSize's default of -1 by -1, so a result of 0 by 0 would fail.
const SizeCase kSizes[] = {
    {"ExactQuotient", {1000, 750}, 1024, false, {1024, 768}},
    {"HeightTruncated", {3000, 2000}, 1000, false, {1000, 666}},
    {"SmallerImageIsEnlarged", {400, 300}, 1024, false, {1024, 768}},
    {"PhotoToThumbnail", {4032, 3024}, 100, false, {100, 75}},
    {"WidthFractionDropped", {1000, 500}, 100.9F, false, {100, 50}},
    {"ConvertOnlyKeepsTheSize", {4032, 3024}, 100, true, {4032, 3024}},
    {"NoWidthIsNoImage", {1000, 750}, 0, false, {}},
    {"HeightBelowOnePixel", {5000, 2}, 100, false, {}},
    {"BeyondWhatCanBeDrawn", {10, 10}, 40000, false, {}},
    {"EmptySource", {0, 0}, 100, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, OutputSizeTest, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::string(info.param.name);
});

TEST(ImageProgressTest, EachImageMovesTheBarByItsWholeShare)
{
    const auto percentages = [](int total) {
        QList<int> values;
        for (int done = 1; done <= total; ++done)
            values.append(ImageBatch::progressPercentage(done, total));
        return values;
    };
    // Percentages are cut, not rounded: 2 of 7 is 28.57 and gives 28. The last step must still be
    // exactly 100.
    EXPECT_EQ(percentages(7), QList<int>({14, 28, 42, 57, 71, 85, 100}));
    EXPECT_EQ(percentages(3), QList<int>({33, 66, 100}));
    EXPECT_EQ(percentages(1), QList<int>({100}));
}

TEST(ImageBatchSettingsTest, MissingValuesTakeTheActionsDefaultsAndNeverTrashByAccident)
{
    const QVariantMap formatOnly {{"output_format", "3"}};
    const ImageBatchSettings resize = ImageBatchSettings::fromOptions(formatOnly, {});
    EXPECT_TRUE(resize.webp);
    EXPECT_EQ(resize.extension, "webp");
    EXPECT_TRUE(resize.keepOriginals);
    EXPECT_FLOAT_EQ(resize.width, 0);

    // Quality is given in hundredths, so 100 becomes 1.0. The file extension and the name Qt's
    // writer is given differ here, jpg against jpeg.
    const ImageBatchSettings convert = ImageBatchSettings::fromOptions(
        {{"output_format", "9"}}, {.quality = 100, .width = 100, .keepOriginals = false});
    EXPECT_EQ(convert.extension, "jpg");
    EXPECT_EQ(convert.writerFormat, "jpeg");
    EXPECT_FLOAT_EQ(convert.quality, 1.0F);
    EXPECT_FLOAT_EQ(convert.width, 100);
    EXPECT_FALSE(convert.keepOriginals);
    EXPECT_FALSE(convert.convertOnly);
    EXPECT_EQ(convert.nameSuffix(), "-resized");

    // A stored option wins over the default beside it: quality 50 over 100, and "1" for keeping
    // the originals over false.
    const ImageBatchSettings saved = ImageBatchSettings::fromOptions(
        {{"output_format", "2"}, {"output_quality", "50"}, {"keep_originals", "1"}, {"convert_only", "1"}},
        {.quality = 100, .width = 100, .keepOriginals = false});
    EXPECT_EQ(saved.extension, "tiff");
    EXPECT_FLOAT_EQ(saved.quality, 0.5F);
    EXPECT_TRUE(saved.keepOriginals);
    EXPECT_EQ(saved.statusText("a.heic"), "Converting a.heic...");
    EXPECT_EQ(saved.successText(), "Conversion Successful");
}

} // namespace
