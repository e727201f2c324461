/*
 * Builds the General pane's controls and keeps the grid size in step between the settings, the
 * slider, the badge and the grid's preview. Switch rows write their setting on each toggle and
 * then run an optional effect. A slider move passes through gridSizeChanged(), which updates the
 * badge, stores the size and previews it; letting go schedules the end of that preview. Changes
 * coming from outside go through minimumSizeChanged() and showGridSize() instead, which show a
 * size without storing it. Until appear() has run, slider moves reach only the badge.
 */
#include "GeneralPane.h"

#include "engine/NotificationNames.h"
#include "engine/timing/DelayScheduler.h"
#include "grid/controller/GridAnimation.h"
#include "grid/controller/GridAppearance.h"
#include "grid/controller/GridPreview.h"
#include "grid/controller/MainGrid.h"
#include "grid/hotkeys/HotKeyRegistration.h"
#include "grid/hotkeys/HotKeys.h"
#include "grid/strip/ScreenTopDragWindowController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "shell/settings/GridSizeRange.h"
#include "shell/settings/ShortcutRecorder.h"
#include "shell/startup/LaunchAtLogin.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <functional>

// One on/off row: makeSwitchRow() uses the key both to store the value and to name the checkbox.
// An empty effect means that toggling only stores the value.
struct GeneralPane::Switch
{
    QString key;
    QString label;
    // What else changes at once, beyond the stored value.
    std::function<void(bool on)> effect;
};

namespace {

// The setting names double as the switches' object names, so tests find each switch by its key.
const QString kScreenTopDragKey = QStringLiteral("ScreenTopDragEnabled");
const QString kNotificationsKey = QStringLiteral("NotificationsEnabled");
const QString kPlaySoundsKey = QStringLiteral("PlaySounds");

QLabel* makeHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    heading->setForegroundRole(QPalette::PlaceholderText);
    heading->setContentsMargins(8, 15, 0, 2);
    return heading;
}

// A line of small secondary text under a row, saying what the session makes of its setting.
QLabel* makeCaption(const QString& objectName, const QString& text)
{
    auto* caption = new QLabel(text);
    caption->setObjectName(objectName);
    QFont small = caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption->setFont(small);
    caption->setForegroundRole(QPalette::PlaceholderText);
    // The horizontal scroll bar is off, so a caption wider than the pane has to wrap to be read
    // whole.
    caption->setWordWrap(true);
    caption->setContentsMargins(8, 0, 8, 0);
    return caption;
}

// Joins a row and its caption into one widget, so that makeGroup() counts them as a single row and
// draws no divider between them. The layout makes both children of the new widget.
QWidget* withCaption(QWidget* row, QLabel* caption)
{
    auto* captioned = new QWidget;
    auto* layout = new QVBoxLayout(captioned);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(row);
    layout->addWidget(caption);
    return captioned;
}

// Takes the switch's value only to fit Switch::effect; the preview is told that the theme changed,
// not what it changed to.
void themeChanged(bool)
{
    GridPreview::shared().themeChanged();
}

// makeSwitchRow() has already stored the new value when this runs, so the synchronize() call comes
// after both the stored value and the login item have changed.
void toggleLaunchAtLogin(bool on)
{
    LaunchAtLogin::apply(on);
    UserDefaults::standardUserDefaults().synchronize();
}

} // namespace

// The stored size and the grid's smallest size are read first, because showGridSize() needs both
// at the end. The widgets it writes to, m_slider and m_badge, are made in the body before that
// call.
GeneralPane::GeneralPane(QWidget* parent)
    : QWidget(parent)
    , m_scrollArea(new QScrollArea(this))
    , m_gridSize(double(UserDefaults::standardUserDefaults().integerForKey(MainGrid::kGridIconSizeKey)))
    , m_minGridSize(GridPreview::shared().minGridIconSize())
{
    setObjectName(QStringLiteral("generalView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scrollArea);
    m_scrollArea->setObjectName(QStringLiteral("generalScrollView"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("top"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 15, 0);
    column->setSpacing(8);

    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("gridSize"));
    // Without keyboard focus the slider gets no arrow keys, so they cannot change the grid size by
    // accident.
    m_slider->setFocusPolicy(Qt::NoFocus);
    connect(m_slider, &QSlider::sliderPressed, this, [this] { sliderEditingChanged(true); });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { sliderEditingChanged(false); });
    connect(m_slider, &QSlider::valueChanged, this, &GeneralPane::gridSizeChanged);

    const std::vector<Switch> gridSwitches {
        {QString::fromLatin1(GridAppearance::kAlwaysUseDarkModeKey), tr("Always use dark mode"), themeChanged},
        {GridAnimation::kAnimateGridKey, tr("Animate grid opening and closing"), {}},
        {MainGrid::kServiceKeyOverlaysKey, tr("Show service key overlays"), {}},
    };
    // The notification that tells of it once, said short enough for a caption.
    m_shortcutsHint = makeCaption(
        QStringLiteral("globalShortcutsHint"),
        tr("The desktop binds no global shortcut for Quillbin: bind a key to \"qb open\" in its keyboard settings."));
    // makeSizeHeader() also sets m_badge, so this list must be built before showGridSize() runs.
    QList<QWidget*> gridRows {
        makeSizeHeader(),
        m_slider,
        makeRow(tr("Open grid shortcut"), new ShortcutRecorder(HotKeys::kToggleGridShortcutKey)),
        withCaption(makeRow(tr("Pop out Drop Bar shortcut"), new ShortcutRecorder(HotKeys::kPopOutDropBarShortcutKey)),
                    m_shortcutsHint),
    };
    for (const Switch& setting : gridSwitches)
        gridRows.append(makeSwitchRow(setting));
    makeGroup(column, gridRows);

    column->addWidget(makeHeading(tr("System"), content));
    makeGroup(column,
              {makeSwitchRow({LaunchAtLogin::kSettingKey, tr("Launch at login"), toggleLaunchAtLogin}),
               makeSwitchRow({kNotificationsKey, tr("Notifications"), {}}),
               makeSwitchRow({kPlaySoundsKey, tr("Play sounds"), {}})});

    column->addWidget(makeHeading(tr("Behaviour"), content));
    QWidget* stripRow = makeSwitchRow({kScreenTopDragKey, tr("Show drag target overlay when dragging items"), {}});
    // Asked once, while the pane is built: the caption is either part of the row from then on or
    // not there at all.
    if (ScreenTopDragWindowController::seesOnlyX11Drags()) {
        stripRow = withCaption(stripRow,
                               makeCaption(QStringLiteral("screenTopDragHint"),
                                           tr("In this Wayland session it shows only for drags from X11 "
                                              "programs.")));
    }
    makeGroup(column, {stripRow});
    column->addStretch();
    // The scroll area takes ownership of the content, and with it of the groups and rows inside.
    m_scrollArea->setWidget(content);

    // The desktop may answer while the window is open, and take the shortcuts after refusing them.
    connect(&HotKeyRegistration::shared(), &HotKeyRegistration::registrationChanged, this,
            &GeneralPane::showShortcutsHint);
    // The signal reports only later changes, so the present state is applied here. The label must
    // already sit in its row: showing a widget that has no parent would open it as a window of its
    // own.
    showShortcutsHint();

    showGridSize();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationNames::kGridMinIconSizeDidChange,
                       [this](const QString&, const QVariantMap&) { minimumSizeChanged(); });
}

GeneralPane::~GeneralPane() = default;

// Puts the rows into one framed panel with a divider before each row but the first, so three rows
// get two dividers. The rows become children of the panel.
QWidget* GeneralPane::makeGroup(QVBoxLayout* column, const QList<QWidget*>& rows)
{
    auto* group = new QFrame;
    group->setFrameShape(QFrame::StyledPanel);
    group->setAutoFillBackground(true);
    group->setBackgroundRole(QPalette::AlternateBase);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Sunken);
            layout->addWidget(divider);
        }
        layout->addWidget(rows.at(i));
    }
    column->addWidget(group);
    return group;
}

QWidget* GeneralPane::makeSizeHeader()
{
    m_badge = new QLabel;
    m_badge->setObjectName(QStringLiteral("gridSizeBadge"));
    QFont small = m_badge->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_badge->setFont(small);
    m_badge->setContentsMargins(8, 4, 8, 4);
    m_badge->setStyleSheet(QStringLiteral("QLabel { color: rgba(128, 128, 128, 0.5); border: 1px solid "
                                          "rgba(128, 128, 128, 0.5); border-radius: 10px; }"));
    return makeRow(tr("Grid size"), m_badge);
}

QWidget* GeneralPane::makeRow(const QString& label, QWidget* control)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(new QLabel(label));
    layout->addStretch();
    layout->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

// The box gets its stored state before toggled is connected, so building the row neither writes
// the setting nor runs the effect.
QWidget* GeneralPane::makeSwitchRow(const Switch& setting)
{
    auto* box = new QCheckBox;
    box->setObjectName(setting.key);
    box->setChecked(UserDefaults::standardUserDefaults().boolForKey(setting.key));
    // Key and effect are copied into the handler because the Switch passed in may be a temporary
    // that is gone once the row is made. The value is stored before the effect runs, so an effect
    // can rely on it.
    connect(box, &QCheckBox::toggled, this, [key = setting.key, effect = setting.effect](bool on) {
        UserDefaults::standardUserDefaults().setValue(key, on);
        if (effect)
            effect(on);
    });
    return makeRow(setting.label, box);
}

void GeneralPane::showShortcutsHint()
{
    m_shortcutsHint->setVisible(HotKeyRegistration::shared().desktopShortcutsUnavailable());
}

void GeneralPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    appear();
}

// Refreshes the size and range first, and only then sets m_viewLoaded, which lets slider moves be
// stored and previewed.
void GeneralPane::appear()
{
    minimumSizeChanged();
    m_viewLoaded = true;
    scrollToTop();
}

void GeneralPane::minimumSizeChanged()
{
    // With no grid to ask, the last known smallest size stays in use.
    if (GridPreview& grid = GridPreview::shared(); grid.exists())
        m_minGridSize = grid.minGridIconSize();
    // The stored size may have been written since, by a build raising it to the minimum or by another
    // copy of the settings; while the user holds the slider its value is the one that counts.
    if (!m_isDraggingGridSlider)
        m_gridSize = double(UserDefaults::standardUserDefaults().integerForKey(MainGrid::kGridIconSizeKey));
    // A stored size of 40 with a smallest size of 48 becomes 48 here. The raised size is shown but
    // not written back to the settings.
    m_gridSize = GridSizeRange::clamped(m_gridSize, m_minGridSize);
    showGridSize();
}

void GeneralPane::showGridSize()
{
    // Both setRange() and setValue() can emit valueChanged; the flag makes gridSizeChanged()
    // ignore that, or a mere refresh would be stored and previewed like a user's move.
    m_updatingSlider = true;
    // The range must come before the value, as the slider cuts a value to its present range: on a
    // new slider, which ends at 99, a size of 120 set first would become 99 and stay there.
    m_slider->setRange(m_minGridSize, GridSizeRange::kMaximumGridSize);
    m_slider->setValue(int(m_gridSize));
    m_updatingSlider = false;
    m_badge->setText(GridSizeRange::badgeText(m_gridSize, m_minGridSize));
}

void GeneralPane::sliderEditingChanged(bool editing)
{
    m_isDraggingGridSlider = editing;
    if (editing) {
        // Taking hold of the slider again outdates a preview end still waiting from the last
        // release, so the preview does not vanish in the middle of a drag.
        ++m_finishWorkItem;
        return;
    }
    if (m_viewLoaded)
        scheduleSliderFinish();
}

// Runs for each value the slider passes, also during a drag, as QSlider reports moves while
// tracking, which is its default. The size is therefore stored and previewed at every step, not
// just on release.
void GeneralPane::gridSizeChanged(int value)
{
    if (m_updatingSlider)
        return;
    m_gridSize = value;
    m_badge->setText(GridSizeRange::badgeText(m_gridSize, m_minGridSize));
    if (!m_viewLoaded)
        return;
    applyGridSize(value);
    // A click beside the handle moves the slider without a drag: the preview ends as after one.
    if (!m_isDraggingGridSlider)
        scheduleSliderFinish();
}

void GeneralPane::applyGridSize(int size)
{
    UserDefaults::standardUserDefaults().setValue(MainGrid::kGridIconSizeKey, qint64(size));
    NotificationCenter::defaultCenter().post(NotificationNames::kExitGridEditMode);
    GridPreview::shared().previewIconSize(size);
}

void GeneralPane::scheduleSliderFinish()
{
    if (!GridPreview::shared().exists())
        return;
    // Each call outdates the ones before it. Two clicks 200 ms apart might take numbers 5 and 6:
    // when the first delay ends, 5 no longer matches and nothing happens; the second ends the
    // preview 400 ms after the last click.
    const quint64 workItem = ++m_finishWorkItem;
    DelayScheduler::shared().schedule(kSliderFinishDelay, this, [this, workItem] {
        if (workItem != m_finishWorkItem)
            return;
        GridPreview::shared().endIconSizePreview();
    });
}

// SettingsController calls this as well as appear(), because a window that is already open gets no
// new show event when it is asked for again.
void GeneralPane::scrollToTop()
{
    m_scrollArea->verticalScrollBar()->setValue(0);
}
