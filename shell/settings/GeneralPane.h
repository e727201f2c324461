#pragma once

#include <QWidget>

#include <chrono>

class QCheckBox;
class QLabel;
class QScrollArea;
class QSlider;
class QVBoxLayout;

// The settings' General pane: the grid icon size (its slider previews the size on the open grid), the
// two global shortcuts and the on/off settings, with a line under those the session cannot deliver. Every change is
// stored at once; a few also act at once (the grid's look, the login item). Its values are read from the settings when
// it is made and kept by the pane from then on. Main thread only.
class GeneralPane : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSliderFinishDelay {400};

    explicit GeneralPane(QWidget* parent = nullptr);
    ~GeneralPane() override;

    double gridSize() const { return m_gridSize; }
    int minGridSize() const { return m_minGridSize; }
    bool viewLoaded() const { return m_viewLoaded; }

    // The pane came on screen: the slider's range follows the grid's current smallest size.
    void appear();
    void minimumSizeChanged();
    // The user took hold of the slider, or let it go.
    void sliderEditingChanged(bool editing);
    void gridSizeChanged(int value);
    void scrollToTop();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Switch;

    QWidget* makeGroup(QVBoxLayout* column, const QList<QWidget*>& rows);
    QWidget* makeSizeHeader();
    QWidget* makeRow(const QString& label, QWidget* control);
    QWidget* makeSwitchRow(const Switch& setting);
    void showGridSize();
    // The line under the shortcuts shows while the desktop says it offers no global shortcuts.
    void showShortcutsHint();
    // Stores the size and shows it on the grid, opened for the preview unless the pinned Drop Bar
    // shows it.
    void applyGridSize(int size);
    // The preview ends, and the grid closes, a moment after the slider was let go.
    void scheduleSliderFinish();

    QScrollArea* m_scrollArea;
    QLabel* m_badge = nullptr;
    QLabel* m_shortcutsHint = nullptr;
    QSlider* m_slider = nullptr;
    double m_gridSize;
    int m_minGridSize;
    bool m_viewLoaded = false;
    bool m_isDraggingGridSlider = false;
    // Bumped to drop a scheduled preview end: the scheduler cannot take one back.
    quint64 m_finishWorkItem = 0;
    bool m_updatingSlider = false;
};
