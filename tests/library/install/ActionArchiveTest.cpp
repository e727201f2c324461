#include "library/install/ActionArchive.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

std::vector<ZipEntry> entries(const QStringList& paths)
{
    std::vector<ZipEntry> list;
    for (const QString& path : paths) {
        ZipEntry entry;
        entry.index = qsizetype(list.size());
        entry.isDirectory = path.endsWith('/');
        entry.path = entry.isDirectory ? path.chopped(1) : path;
        list.push_back(entry);
    }
    return list;
}

TEST(ActionArchive, ExactlyOneBundleFolderBesideTheArchiversExtras)
{
    const struct
    {
        QStringList paths;
        const char* bundle; // nullptr when refused
        size_t kept;
    } cases[] = {
        {{"Foo.qbbundle/", "Foo.qbbundle/action.rb"}, "Foo.qbbundle", 2},
        {{"Foo.QBBundle/action.py"}, "Foo.QBBundle", 1},
        {{"__MACOSX/", "__MACOSX/Foo.qbbundle/._action.rb", ".DS_Store", "Foo.qbbundle/action.rb"}, "Foo.qbbundle", 1},
        {{"Foo.qbbundle/action.rb", "Bar.qbbundle/action.rb"}, nullptr, 0},
        {{"Foo.qbbundle/action.rb", "README"}, nullptr, 0},
        {{"Foo.qbbundle"}, nullptr, 0},
        {{"Foo/action.rb"}, nullptr, 0},
        {{"__MACOSX/x", ".git/config"}, nullptr, 0},
        {{}, nullptr, 0},
    };
    for (const auto& item : cases) {
        QString bundleName;
        QString error;
        const auto kept = ActionArchive::bundleEntries(entries(item.paths), &bundleName, &error);
        const std::string shown = item.paths.join(", ").toStdString();
        if (item.bundle) {
            ASSERT_TRUE(kept) << shown << ": " << error.toStdString();
            EXPECT_EQ(bundleName, item.bundle) << shown;
            EXPECT_EQ(kept->size(), item.kept) << shown;
        } else {
            EXPECT_FALSE(kept) << shown;
            EXPECT_FALSE(error.isEmpty()) << shown;
        }
    }
}

} // namespace
