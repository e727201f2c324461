#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// The body of a form POST (application/x-www-form-urlencoded): each name and value in UTF-8 with every
// byte outside letters, digits and "*-._" percent-encoded and spaces written as "+", so that "&", "="
// and "+" inside a value reach the server as part of it.
namespace HttpFormEncoding {

using Fields = QList<std::pair<QString, QString>>;

QByteArray encode(const Fields& fields);

} // namespace HttpFormEncoding
