/*
 * Keeps a list of files and an index, and loads the one file on show as either a text or a
 * picture, which paintEvent then draws above a caption. setItems and step change the index and go
 * through loadCurrent, which clears the last file's content before it reads the next. setItems
 * must come before each new showing, because it also lets the closed signal go out again.
 */
#include "DropbarPreviewWindow.h"

#include "platform/gui/ImageHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QTextOption>

namespace {

constexpr int kMargin = 18;
constexpr int kCaptionHeight = 34;
constexpr qreal kCornerRadius = 12;
const QColor kBackground(38, 38, 40, 240);
const QColor kTextPaper(250, 250, 248);
const QColor kCaption(235, 235, 235);
const QColor kCaptionDim(160, 160, 165);

} // namespace

DropbarPreviewWindow::DropbarPreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("DropbarPreviewWindow"));
    // Lets the area outside the rounded corners stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    resize(kSize);
}

void DropbarPreviewWindow::setItems(const QList<QUrl>& urls)
{
    m_urls = urls;
    m_index = 0;
    m_closedSignalled = false;
    loadCurrent();
}

void DropbarPreviewWindow::step(int by)
{
    if (m_urls.isEmpty())
        return;
    // The size is added so that a step back from the first file does not go negative: with 3
    // files, (0 - 1 + 3) % 3 is 2, the last one. This holds for steps back of no more than the
    // list's length.
    m_index = (m_index + by + m_urls.size()) % m_urls.size();
    loadCurrent();
}

void DropbarPreviewWindow::loadCurrent()
{
    m_picture = QImage();
    m_text.clear();
    m_showsText = false;
    if (m_index < m_urls.size()) {
        const QString path = m_urls.at(m_index).toLocalFile();
        // Only an ordinary file is opened: a pipe or a device would hold the window up.
        const bool ordinary = QFileInfo(path).isFile();
        const qreal ratio = devicePixelRatioF();
        if (ordinary && ImageHelpers::fileTypeByName(path).inherits(QStringLiteral("text/plain"))) {
            QFile file(path);
            // Set before opening, so a text file that cannot be read shows as an empty page
            // instead of an icon.
            m_showsText = true;
            // The cut at the limit can fall inside a UTF-8 character, which then shows as a
            // replacement mark at the end.
            if (file.open(QIODevice::ReadOnly))
                m_text = QString::fromUtf8(file.read(kTextLimit));
        } else {
            // Measured in device pixels: at a ratio of 2 the content area of 524 by 370 gives room
            // for 1048 by 740.
            QSize room = contentRect().size() * ratio;
            // A small picture is shown at its own size, not blown up.
            if (const QSize natural = ordinary ? QImageReader(path).size() : QSize(); natural.isValid())
                room = room.boundedTo(natural);
            m_picture = ImageHelpers::imagePreviewOfFileAtPath(path, room, false);
            if (m_picture.isNull())
                m_picture = ImageHelpers::fileTypeIcon(ImageHelpers::fileTypeByName(path), kIconSize * ratio, false);
            // Without this ratio paintEvent would take the device pixels for logical ones and draw
            // the picture too large on a dense screen.
            m_picture.setDevicePixelRatio(ratio);
        }
    }
    update();
}

QRect DropbarPreviewWindow::contentRect() const
{
    return rect().adjusted(kMargin, kMargin, -kMargin, -kMargin - kCaptionHeight);
}

void DropbarPreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBackground);
    painter.drawRoundedRect(rect(), kCornerRadius, kCornerRadius);

    const QRect content = contentRect();
    if (m_showsText) {
        painter.setBrush(kTextPaper);
        painter.drawRect(content);
        painter.setPen(Qt::black);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        painter.setClipRect(content);
        painter.drawText(QRectF(content.adjusted(10, 8, -10, -8)), m_text, option);
        // The caption lies outside the clipped area and would not be drawn with the clip still on.
        painter.setClipping(false);
    } else if (!m_picture.isNull()) {
        // Read to fit the room already.
        QRectF target(QPointF(), m_picture.deviceIndependentSize());
        target.moveCenter(QRectF(content).center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
    }

    if (m_index >= m_urls.size())
        return;
    const QRect caption(content.left(), content.bottom() + 8, content.width(), kCaptionHeight - 8);
    const QString name = QFileInfo(m_urls.at(m_index).toLocalFile()).fileName();
    const QString place = tr("%1 of %2").arg(m_index + 1).arg(m_urls.size());
    painter.setPen(kCaptionDim);
    painter.drawText(caption, Qt::AlignRight | Qt::AlignVCenter, place);
    // The name gives up the width of the count and a gap of 16, so a long one is shortened before
    // it reaches the count.
    const QRect nameRect = caption.adjusted(0, 0, -painter.fontMetrics().horizontalAdvance(place) - 16, 0);
    painter.setPen(kCaption);
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(name, Qt::ElideMiddle, nameRect.width()));
}

void DropbarPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        step(-1);
        break;
    case Qt::Key_Right:
        step(1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// However it goes (a key, the grid closing, the window manager), the owner hears of it once.
void DropbarPreviewWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!m_closedSignalled) {
        m_closedSignalled = true;
        emit closed();
    }
}
