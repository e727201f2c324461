#pragma once

#include "FakeThumbnailMaker.h"
#include "grid/dropbar/DropbarController.h"
#include "support/TemporaryHome.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>

// A Drop Bar of its own for each test: a private home and support folder, a controller whose
// thumbnails come from the fake maker, and files to park.
class DropbarTest : public ::testing::Test
{
protected:
    DropbarTest();
    ~DropbarTest() override;

    DropbarController& dropbar() { return *m_controller; }
    FakeThumbnailMaker& thumbnails() { return *m_thumbnailMaker; }
    // As after quitting and starting again: the settings are read from the file anew.
    void restart();

    // A file on the user's desktop, or in a new promised-files folder of the application.
    QString desktopFile(const QString& name, const QByteArray& contents = "contents");
    QString promisedFile(const QString& name);
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

    // Adds through the queue and waits until this add has ended.
    bool addAndWait(const QList<QUrl>& urls);
    bool addAndWait(DropbarAddRequest request);
    // Stacks as stored in the settings file, the front one first.
    QVariantList storedStacks() const;
    QVariantMap stack(qint64 id) const;
    QStringList stackTitles() const;

    TemporaryHome m_home;

private:
    FakeThumbnailMaker* m_thumbnailMaker = nullptr;
    std::unique_ptr<DropbarController> m_controller;
};
