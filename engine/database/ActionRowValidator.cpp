/*
 * Checks an action dictionary before it is written to the actions table, stopping at the first
 * rule that fails and describing it in *error. Kinds are tested on the variant itself, because
 * converting first would let a text such as "2" pass as a number.
 */
#include "ActionRowValidator.h"

#include "engine/gridaction/GridAction.h"

namespace {

// Bool counts as a number, so using_default_icon may be true or 1. A missing key gives an invalid
// variant and is refused.
bool isIntegral(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A missing key passes as well as an explicit null, so optional columns may be left out of the
// dictionary.
bool isTextOrNull(const QVariant& value)
{
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::QString;
}

} // namespace

bool ActionRowValidator::validate(const QVariantMap& dict, Purpose purpose, QString* error)
{
    const QVariant category = dict.value(QStringLiteral("category_id"));
    if (!isIntegral(category)
        || (category.toLongLong() != GridAction::kFoldersCategory
            && category.toLongLong() != GridAction::kActionsCategory)) {
        *error = QStringLiteral("category_id must be 1 or 2");
        return false;
    }
    if (dict.value(QStringLiteral("type")).typeId() != QMetaType::QString
        || dict.value(QStringLiteral("type")).toString().isEmpty()) {
        *error = QStringLiteral("type must be a text");
        return false;
    }
    // Unlike type, a name may be an empty text.
    if (dict.value(QStringLiteral("name")).typeId() != QMetaType::QString) {
        *error = QStringLiteral("name must be a text");
        return false;
    }
    if (!isIntegral(dict.value(QStringLiteral("position")))
        || !isIntegral(dict.value(QStringLiteral("using_default_icon")))) {
        *error = QStringLiteral("position and using_default_icon must be numbers");
        return false;
    }
    if (!isTextOrNull(dict.value(QStringLiteral("services_key")))
        || !isTextOrNull(dict.value(QStringLiteral("bundled_icon")))) {
        *error = QStringLiteral("services_key and bundled_icon must be texts or null");
        return false;
    }
    if (purpose == Purpose::Update) {
        const QVariant id = dict.value(QStringLiteral("id"));
        // An update needs a positive id other than the one reserved for the add item; an insert
        // does not look at id.
        if (!isIntegral(id) || id.toLongLong() <= 0 || id.toLongLong() == GridAction::kAddToGridId) {
            *error = QStringLiteral("id must be the row id of a stored grid action");
            return false;
        }
    }
    return true;
}
