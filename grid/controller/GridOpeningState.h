#pragma once

#include "grid/controller/GridAnimationPace.h"

#include <optional>

// Where the main grid stands on its way to the screen, and what each request and each turn of the main
// loop on that way makes its controller do next. Two things move together:
// - the first build: a program that waits in the tray builds its grid only when the grid first shows;
// - the opening: closed; taking the steps of a first opening, each on a turn of the main loop of its
//   own; or begun (its animation runs, its window shows), the window shown anew by it still waiting
//   for its first frame, or not.
// Invariants: a begun opening has a built grid; the window waits for its first frame only while the
// opening has begun; a first opening taking its steps has a turn scheduled. A turn scheduled for a step
// outlives a closing and an opening made at once: it comes, finds nothing to do, and until it has come
// an opening asked for again rides on it instead of scheduling a second one.
// The controller reports what it asked for and what it did; the answers say what it does next. No
// widgets: the sequence is tested without a display.
class GridOpeningState
{
public:
    enum class Build { None, WaitsForShow, Built };
    enum class Phase { Closed, TakingFirstOpeningSteps, AwaitingFirstFrame, Open };
    // The long steps of a first opening, in their order, each on a turn of its own.
    enum class FirstOpeningStep { Build, Place, PreparePainting, Show };
    // What a request to open (the command line, a reopen, a drag at the screen's top, the slider) makes
    // the controller do: nothing before a build; open at once; or build and place the grid in the
    // request's turn and leave the first frame to the first opening's steps.
    enum class OpenAnswer { Nothing, OpenAtOnce, BuildAndPlaceThenTakeSteps };
    // What the hot key and the tray item make the controller do: close a grid that is open or on its
    // way; take a first opening's steps from its build; or open as a request does.
    enum class ToggleAnswer { Close, TakeStepsFromBuild, Open };

    Build build() const { return m_build; }
    Phase phase() const { return m_phase; }
    bool hasBuilt() const { return m_build == Build::Built; }
    bool buildWaitsForShow() const { return m_build == Build::WaitsForShow; }
    // Open, or on its way: a first opening taking its steps counts.
    bool isGridOpen() const { return m_phase != Phase::Closed; }
    // The opening's animation and window began and no closing followed.
    bool isOpeningBegun() const { return m_phase == Phase::AwaitingFirstFrame || m_phase == Phase::Open; }
    // The step a scheduled turn is for, until that turn has come and the step was taken.
    std::optional<FirstOpeningStep> scheduledStep() const { return m_scheduledStep; }
    // The pace the first opening taking its steps was last asked for at.
    GridAnimationPace firstOpeningPace() const { return m_firstOpeningPace; }

    void deferFirstBuildUntilShown();
    // The build that waited for the grid to show is made now: whether one waited. A build that fails
    // leaves none waiting; the next build is a whole one.
    bool beginDeferredBuild();
    void gridBuilt();

    OpenAnswer openAsked() const;
    ToggleAnswer toggleAsked() const;
    // A first opening asked for, from that step on: whether to schedule a turn for it now; not when a
    // turn is scheduled already, on which the opening rides from the step that turn is for.
    [[nodiscard]] bool firstOpeningAsked(GridAnimationPace pace, FirstOpeningStep firstStep);
    // An opening made at once (the slider's) ends a first opening that takes its steps.
    void firstOpeningOvertaken();
    // A scheduled turn came: the step to take in it, none when a closing or another opening ended the
    // first opening meanwhile (the turn is used up then). The step stays under way until it was taken.
    std::optional<FirstOpeningStep> stepTurnCame();
    // The step of the turn was taken: whether to schedule a turn for the next one. The steps end after
    // the last one and after a build that failed, which ends the first opening too.
    [[nodiscard]] bool stepTaken();

    // The opening's animation started and its window is about to show.
    void openingBegun();
    // The opening's window, visible already, is shown again: whether that showing waits for the first
    // frame an earlier one awaits (and focuses the window then if either asks for it).
    [[nodiscard]] bool joinsAwaitedFirstFrame(bool activate);
    // The opening showed its window anew: it takes the pointer, the focus (if activate) and the
    // opening's announcement once its first frame is out.
    void windowShownAnew(bool activate);
    // The window's first frame is out: whether an opening waited for it, and whether to focus the window.
    std::optional<bool> firstFrameShown();
    // Closed, whatever the grid's phase: whether its window still waited for its first frame.
    [[nodiscard]] bool closed();

private:
    Build m_build = Build::None;
    Phase m_phase = Phase::Closed;
    std::optional<FirstOpeningStep> m_scheduledStep;
    GridAnimationPace m_firstOpeningPace = GridAnimationPace::FollowShift;
    bool m_activateAtFirstFrame = false;
};
