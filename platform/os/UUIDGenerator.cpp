/*
 * Makes a new UUID as uppercase text, hyphenated and without braces.
 */
#include "DirectoryLocations.h"

#include <QUuid>

namespace UUIDGenerator {

QString uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace UUIDGenerator
