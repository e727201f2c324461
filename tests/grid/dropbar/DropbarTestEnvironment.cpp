/*
 * Builds the controller under test around a fake thumbnail maker, makes files to park, and turns
 * queued adds into calls that wait. Results can be read from two sides: storedStacks and
 * stackTitles ask the settings, while stack asks the live controller.
 */
#include "DropbarTestEnvironment.h"

#include "grid/dropbar/DropbarKeys.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>

DropbarTest::DropbarTest()
{
    restart();
}

DropbarTest::~DropbarTest()
{
    m_controller.reset();
}

void DropbarTest::restart()
{
    // Without this reset the assignment below would build the new controller before destroying the
    // old one.
    m_controller.reset();
    UserDefaults::resetShared();
    auto maker = std::make_unique<FakeThumbnailMaker>();
    // Taken before the move, which leaves maker empty; the pointer is replaced at each restart.
    m_thumbnailMaker = maker.get();
    m_controller = std::make_unique<DropbarController>(std::move(maker));
}

QString DropbarTest::desktopFile(const QString& name, const QByteArray& contents)
{
    const QString folder = m_home.home() + "/Desktop";
    QDir().mkpath(folder);
    QFile file(folder + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return file.fileName();
}

QString DropbarTest::promisedFile(const QString& name)
{
    const QString folder = DirectoryLocations::uniquePromisedFilesSubDirectory();
    EXPECT_FALSE(folder.isEmpty());
    QFile file(folder + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("promised");
    return file.fileName();
}

// True means that the add ended, not that it succeeded: the completion's own bool is ignored.
bool DropbarTest::addAndWait(const QList<QUrl>& urls)
{
    bool ended = false;
    dropbar().addURLs(urls, [&ended](bool) { ended = true; });
    return waitFor([&ended] { return ended; });
}

bool DropbarTest::addAndWait(DropbarAddRequest request)
{
    // The completion shares ownership of the flag, so it can still run after this function has
    // returned. It replaces any completion the caller had set.
    auto ended = std::make_shared<bool>(false);
    request.completion = [ended](bool) {
        *ended = true;
    };
    if (!dropbar().addItemsToDropbar(std::move(request)))
        return false;
    return waitFor([ended] { return *ended; });
}

QVariantList DropbarTest::storedStacks() const
{
    return UserDefaults::standardUserDefaults().arrayForKey(DropbarKeys::kDropBars);
}

QVariantMap DropbarTest::stack(qint64 id) const
{
    const qsizetype index = m_controller->dropBarIndexWithGridActionId(id);
    return index == DropbarController::kNotFound ? QVariantMap() : m_controller->dropbars().at(index).toMap();
}

QStringList DropbarTest::stackTitles() const
{
    QStringList titles;
    for (const QVariant& stored : storedStacks())
        titles.append(stored.toMap().value(DropbarKeys::kTitle).toString());
    return titles;
}
