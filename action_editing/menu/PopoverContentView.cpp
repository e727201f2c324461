/*
 * Lays out the description of one menu row as a column of icon and title, description text and
 * add-on tag. The size is worked out separately by contentSize, without creating any widget, so
 * that the popover's window can be placed before its content exists. Both paths use the same fonts
 * and the same description text, and the measuring widths and added heights stand for the layout's
 * margins and spacing, so a change to one has to be matched in the other.
 */
#include "PopoverContentView.h"

#include "action_editing/menu/AddActionMenuBuilder.h"
#include "platform/gui/ImageHelpers.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Beside an icon the layout leaves 248 - 24 - 8 = 216 for the title. Measuring slightly narrower
// errs towards one line too many.
constexpr int kTitleWidth = 214;
// kWidth less the layout's left and right margins: 280 - 16 - 16 = 248.
constexpr int kDescriptionWidth = 248;
constexpr int kIconSide = 24;

QFont titleFont()
{
    QFont font;
    font.setPointSize(14);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont descriptionFont()
{
    QFont font;
    font.setPointSize(13);
    return font;
}

// The height given is far beyond any real text, so only the width decides where lines break.
int wrappedHeight(const QFont& font, int width, const QString& text)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
}

// The alpha applies to the light appearance only: 0.7 gives rgba(0,0,0,70%), while dark text has a
// fixed 80%.
QString colour(bool dark, qreal lightAlpha)
{
    return dark ? QStringLiteral("rgba(255,255,255,80%)")
                : QStringLiteral("rgba(0,0,0,%1%)").arg(qRound(lightAlpha * 100));
}

bool isAddOn(const ModernMenuItemData& item)
{
    return item.representedObject() && item.representedObject()->isUserScript();
}

} // namespace

QString PopoverContentView::descriptionText(const ModernMenuItemData& item)
{
    // The action's description is itself the key for the translation, and translate returns it
    // unchanged when there is none. A backslash followed by n in the text is two characters and
    // becomes a real line break.
    if (item.representedObject() && !item.representedObject()->actionDescription().isEmpty())
        return QCoreApplication::translate("ActionDescriptions",
                                           item.representedObject()->actionDescription().toUtf8().constData())
            .replace(QLatin1String("\\n"), QLatin1String("\n"));
    // These rows are recognised by their displayed title, so the menu has to take it from the same
    // functions.
    if (item.title() == AddActionMenuBuilder::getMoreActionsTitle())
        return QCoreApplication::translate("PopoverContentView", "Install additional actions for Quillbin.");
    if (item.title() == ModernMenuItemData::developActionTitle())
        return QCoreApplication::translate("PopoverContentView",
                                           "Create your own custom actions using Ruby or Python.");
    return {};
}

QSize PopoverContentView::contentSize(const ModernMenuItemData& item)
{
    // A title 17 high beside an icon counts as 24, giving 24 + 32 = 56. A description 32 high adds
    // 38 for 94, and the add-on tag brings it to 117.
    int titleHeight = wrappedHeight(titleFont(), kTitleWidth, item.title());
    if (!item.icon().isNull())
        titleHeight = std::max(titleHeight, kIconSide);
    int total = titleHeight + 32;
    const QString description = descriptionText(item);
    if (!description.isEmpty())
        total += 6 + wrappedHeight(descriptionFont(), kDescriptionWidth, description);
    if (isAddOn(item))
        total += 23;
    return QSize(kWidth, total);
}

PopoverContentView::PopoverContentView(const ModernMenuItemPtr& item,
                                       bool isDarkMode,
                                       std::function<void()> tapped,
                                       QWidget* parent)
    : QWidget(parent)
    , m_tapped(std::move(tapped))
{
    setObjectName(QStringLiteral("PopoverContentView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 6, 16, 10);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    if (!item->icon().isNull()) {
        auto* icon = new QLabel(this);
        // Requested at 48, twice the side of the label that shows it.
        QImage image = ImageHelpers::recomposite(item->icon(), kIconSide * 2, 2.0);
        icon->setPixmap(QPixmap::fromImage(image));
        icon->setFixedSize(kIconSide, kIconSide);
        titleRow->addWidget(icon);
    }
    auto* title = new QLabel(item->title(), this);
    title->setObjectName(QStringLiteral("PopoverTitle"));
    title->setFont(titleFont());
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(colour(isDarkMode, 0.8)));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    auto* description = new QLabel(descriptionText(*item), this);
    description->setObjectName(QStringLiteral("PopoverDescription"));
    description->setFont(descriptionFont());
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("color: %1;").arg(colour(isDarkMode, 0.7)));
    column->addWidget(description);

    if (isAddOn(*item)) {
        auto* tag = new QLabel(QStringLiteral("\u25C6 ") + tr("Add-on Action"), this);
        tag->setObjectName(QStringLiteral("AddOnTag"));
        QFont font;
        font.setPointSize(11);
        font.setWeight(QFont::Medium);
        tag->setFont(font);
        tag->setStyleSheet(isDarkMode ? QStringLiteral("color: rgba(64,140,255,80%);")
                                      : QStringLiteral("color: rgb(0,110,240);"));
        column->addWidget(tag);
    }
    // Takes up any height left over, so the text stays at the top.
    column->addStretch(1);
}

void PopoverContentView::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from going on to the parent window. An empty tapped function is
    // allowed.
    event->accept();
    if (m_tapped)
        m_tapped();
}
