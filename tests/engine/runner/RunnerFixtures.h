#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// Task description files for the runner's tests: fixture files with placeholders, and files built
// by the same rules the application writes them with.
namespace RunnerFixtures {

using Variables = QList<QPair<QString, QString>>;

QString probeAction(const QString& language); // "Ruby" or "Python"
QString shippedAction(const QString& name);

// A fixture of tests/fixtures/runner with every "@KEY@" replaced; like the application's file it
// has no final line feed.
QString fixture(const QString& name, const QMap<QString, QString>& replacements);

// "dragged_type" decides how the items are written, as in the application: file paths with their
// double quotes escaped, a text as it is; "path" and the renamed names are escaped too.
QString
description(const QString& actionPath, const QString& event, const Variables& variables, const QStringList& items = {});

// Writes the text into folder as a task file and returns its path.
QString write(const QString& text, const QString& folder);

} // namespace RunnerFixtures
