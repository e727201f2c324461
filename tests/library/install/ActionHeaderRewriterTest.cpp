#include "library/install/ActionHeaderRewriter.h"

#include "library/install/ActionFilesController.h"
#include "library/support/InstallTestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString fixture(const QString& name)
{
    return QStringLiteral(QUILLBIN_TEST_FIXTURES "/library/") + name;
}

QString templateBundle(const QString& language)
{
    return QStringLiteral(QUILLBIN_TEST_FIXTURES "/../../resources/Actions/Custom Action %1 Template.qbbundle")
        .arg(language);
}

struct GoldenCase
{
    const char* language;
    const char* script;
    bool includeComments;
    const char* golden;
};

class TemplateInstallTest : public ::testing::TestWithParam<GoldenCase>
{
protected:
    InstallTestEnvironment env;
};

// Installed as the Develop Action dialog installs a new action: a single install of the template
// under a new name, with a new header, the comments stripped when the user left them out.
TEST_P(TemplateInstallTest, TheNewHeaderReplacesTheTemplatesAndTheBodyFollowsTheGolden)
{
    const GoldenCase& golden = GetParam();
    env.installer().addActionBundleOrScriptWithPath(templateBundle(golden.language), true,
                                                    readText(fixture("develop-header.txt")), "Golden Action",
                                                    !golden.includeComments);

    const QString installed = env.userActionsFolder() + "/Golden Action.qbbundle/" + golden.script;
    EXPECT_EQ(readText(installed), readText(fixture(golden.golden)));
    struct stat status
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(installed).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode_t(0700));
    EXPECT_EQ(env.notifications, (QStringList {"QBReloadUserActionsTable", "QBActionSingleInstallCompleted"}));
    ASSERT_TRUE(env.installer().lastInstalledActionFile());
    EXPECT_EQ(env.installer().lastInstalledActionFile()->actionName(), "Golden Action");
}

INSTANTIATE_TEST_SUITE_P(
    Templates,
    TemplateInstallTest,
    ::testing::Values(GoldenCase {"Ruby", "action.rb", true, "ruby-template-with-comments.golden"},
                      GoldenCase {"Ruby", "action.rb", false, "ruby-template-without-comments.golden"},
                      GoldenCase {"Python", "action.py", true, "python-template-with-comments.golden"},
                      GoldenCase {"Python", "action.py", false, "python-template-without-comments.golden"}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
        return std::string(info.param.language) + (info.param.includeComments ? "WithComments" : "WithoutComments");
    });

TEST(ActionHeaderRewriter, EndsOfHeadersAndFiles)
{
    const QString header = "# Quillbin Action Info\n# Name: New\n";
    const struct
    {
        const char* name;
        QString script;
        QString expected;
    } cases[] = {
        {"keeps the file's final newline", "# Quillbin Action Info\n# Name: Old\n# a\n# b\n# c\n# d\n\nbody\n",
         header + "\nbody\n"},
        {"keeps the absence of one", "# Quillbin Action Info\n# Name: Old\n# a\n# b\n# c\n# d\n\nbody",
         header + "\nbody"},
        {"a short header ends at its blank line", "# Quillbin Action Info\n# Name: Old\n\nputs 1\n\nputs 2\n",
         header + "\nputs 1\n\nputs 2\n"},
        {"comments before the marker do not end it early",
         "# encoding: utf-8\n\n# Quillbin Action Info\n# Name: Old\n# a\n# b\n# c\n\nbody\n", header + "\nbody\n"},
        {"a header without a blank line keeps no body", "# Quillbin Action Info\n# Name: Old", header.chopped(1)},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ActionHeaderRewriter::rewrite(item.script, header, false, false), item.expected) << item.name;
}

} // namespace
