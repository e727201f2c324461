#include "shell/instance/ApplicationArguments.h"

#include <gtest/gtest.h>

namespace {

struct Argument
{
    const char* given;
    const char* forwarded; // nullptr: dropped
};

} // namespace

// A start's arguments become what the running application can take from any directory: absolute
// paths and "quillbin:" URLs, which it accepts back without complaint.
TEST(ApplicationArgumentsTest, MakesArgumentsIndependentOfTheStartsDirectory)
{
    const QString directory = "/home/ada/work";
    const Argument table[] = {
        {"Sorter.quillbin", "/home/ada/work/Sorter.quillbin"},
        {"../shared/./Sorter.quillbin", "/home/ada/shared/Sorter.quillbin"},
        {"/opt/actions/Upload.qbbundle", "/opt/actions/Upload.qbbundle"},
        {"file:///tmp/My%20Action.qbbundle", "/tmp/My Action.qbbundle"},
        {"quillbin://Resize%20Images", "quillbin://Resize%20Images"},
        // Kept as a URL for the URL handling to turn down, rather than taken for a file.
        {"Quillbin://openviashare", "Quillbin://openviashare"},
        {"", nullptr},
    };
    for (const Argument& argument : table) {
        SCOPED_TRACE(argument.given);
        const QStringList forwarded = ApplicationArguments::forwardable({argument.given}, directory);
        EXPECT_EQ(forwarded, argument.forwarded ? QStringList {argument.forwarded} : QStringList());
        EXPECT_FALSE(ApplicationArguments::refusalOf(forwarded).has_value());
    }
}
