/*
 * Builds one catalogue row from its own copy of the entry and wires the controls to the given
 * callbacks. The icon widget stores no picture: it asks shownIcon at every paint, and the loader's
 * imageChanged only schedules a repaint. The isInstalled argument, not the entry's own field,
 * settles at construction the button's title, colour and callback and whether there is a context
 * menu.
 */
#include "QbActionRow.h"

#include "library/catalogue/ImageLoader.h"
#include "platform/widgets/RoundButton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kIconCornerRadius = 5;
constexpr int kButtonCornerRadius = 5;
// Both buttons sit on the same light blue plate; only their titles are coloured.
const QColor kButtonPlate(0, 122, 255, 51);
const QColor kUninstallRed(255, 59, 48);

// The icon square: the picture stretched over the whole square with rounded corners, or a faint grey
// square while there is none.
class RowIcon : public QWidget
{
public:
    RowIcon(std::function<QImage()> image, QWidget* parent)
        : QWidget(parent)
        , m_image(std::move(image))
    {
        setFixedSize(QbActionRow::kIconSide, QbActionRow::kIconSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kIconCornerRadius, kIconCornerRadius);
        // The clip has to be set before either drawing call below, since it is what rounds the
        // corners of both the picture and the grey square.
        painter.setClipPath(clip);
        // Fetched once per paint, so the null test and the drawing work on the same picture.
        const QImage image = m_image();
        if (image.isNull())
            painter.fillRect(rect(), QColor(128, 128, 128, 51));
        else
            painter.drawImage(QRectF(rect()), image);
    }

private:
    std::function<QImage()> m_image;
};

QLabel* secondaryLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // QLabel otherwise detects rich text by itself, and a description containing tags would be
    // rendered as markup instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    return label;
}

} // namespace

// Members are initialised in their declared order, so the loader exists before the icon whose
// lambda reads it through shownIcon. An entry without an icon address passes an empty string, for
// which the loader requests nothing.
QbActionRow::QbActionRow(const QbAction& action, bool isInstalled, Operations operations, QWidget* parent)
    : QWidget(parent)
    , m_action(action)
    , m_operations(std::move(operations))
    , m_imageLoader(new ImageLoader(action.icon.value_or(QString()), this))
    , m_icon(new RowIcon([this] { return shownIcon(); }, this))
    , m_button(new RoundButton(isInstalled ? tr("Uninstall") : tr("Install"), this))
{
    setObjectName(QStringLiteral("QbActionRow"));
    // A picture already kept is set inside the loader's constructor, before this connection
    // exists; that signal is not missed, because the first paint reads the image anyway.
    connect(m_imageLoader, &ImageLoader::imageChanged, m_icon, qOverload<>(&QWidget::update));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(10);
    layout->addWidget(m_icon, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    auto* name = new QLabel(action.name, this);
    name->setObjectName(QStringLiteral("name"));
    name->setTextFormat(Qt::PlainText);
    QFont headline = name->font();
    headline.setBold(true);
    name->setFont(headline);
    title->addWidget(name);
    QLabel* version = secondaryLabel(tr("v") + action.version, this);
    version->setObjectName(QStringLiteral("version"));
    title->addWidget(version);
    title->addStretch();
    text->addLayout(title);
    QLabel* description = secondaryLabel(action.description, this);
    description->setObjectName(QStringLiteral("description"));
    description->setWordWrap(true);
    text->addWidget(description);
    // Only the text column has a stretch factor, so the wrapped description takes the width that
    // the icon and button leave.
    layout->addLayout(text, 1);

    m_button->setObjectName(isInstalled ? QStringLiteral("uninstallButton") : QStringLiteral("installButton"));
    m_button->setBgColor(kButtonPlate);
    m_button->setCornerRadius(kButtonCornerRadius);
    m_button->setTextColor(isInstalled ? kUninstallRed : palette().color(QPalette::Highlight));
    m_button->setContentsMargins(9, 5, 9, 5);
    connect(m_button, &QPushButton::clicked, this, [this, isInstalled] {
        const std::function<void()>& operation = isInstalled ? m_operations.uninstall : m_operations.install;
        if (operation)
            operation();
    });
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    layout->addSpacing(10);

    if (isInstalled) {
        // With this policy Qt builds the menu from the widget's own actions, so adding the two
        // below is enough.
        setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* modify = new QAction(tr("Modify Action"), this);
        connect(modify, &QAction::triggered, this, [this] {
            if (m_operations.modify)
                m_operations.modify();
        });
        auto* duplicate = new QAction(tr("Duplicate and Modify Action"), this);
        connect(duplicate, &QAction::triggered, this, [this] {
            if (m_operations.duplicateAndModify)
                m_operations.duplicateAndModify();
        });
        addActions({modify, duplicate});
    }
}

// The loader is a child of the row and is deleted with it, which cancels a load still in flight.
QbActionRow::~QbActionRow() = default;

QImage QbActionRow::shownIcon() const
{
    // The loader's image stays null until a load succeeds, so an entry's own picture shows
    // meanwhile. Returning by value is cheap, as QImage shares its pixels.
    if (!m_imageLoader->image().isNull())
        return m_imageLoader->image();
    return m_action.iconForInternal;
}
