#include "GridOpeningState.h"

void GridOpeningState::deferFirstBuildUntilShown()
{
    // Only a grid never built waits: one built already has been seen, or is about to be.
    if (m_build == Build::None)
        m_build = Build::WaitsForShow;
}

bool GridOpeningState::beginDeferredBuild()
{
    if (m_build != Build::WaitsForShow)
        return false;
    m_build = Build::None;
    return true;
}

void GridOpeningState::gridBuilt()
{
    m_build = Build::Built;
}

GridOpeningState::OpenAnswer GridOpeningState::openAsked() const
{
    // A first opening under way is answered as one not yet begun: its build and placing come now, and
    // the steps it has scheduled show the first frame.
    if (m_phase == Phase::TakingFirstOpeningSteps || m_build == Build::WaitsForShow)
        return OpenAnswer::BuildAndPlaceThenTakeSteps;
    return hasBuilt() ? OpenAnswer::OpenAtOnce : OpenAnswer::Nothing;
}

GridOpeningState::ToggleAnswer GridOpeningState::toggleAsked() const
{
    if (isGridOpen())
        return ToggleAnswer::Close;
    return m_build == Build::WaitsForShow ? ToggleAnswer::TakeStepsFromBuild : ToggleAnswer::Open;
}

bool GridOpeningState::firstOpeningAsked(GridAnimationPace pace, FirstOpeningStep firstStep)
{
    // Neither the toggle nor a request asks while the opening has begun (one closes, the other opens at
    // once); were one to, the begun opening stands and nothing is scheduled that would show it again.
    if (isOpeningBegun())
        return false;
    m_phase = Phase::TakingFirstOpeningSteps;
    m_firstOpeningPace = pace;
    if (m_scheduledStep)
        return false;
    m_scheduledStep = firstStep;
    return true;
}

void GridOpeningState::firstOpeningOvertaken()
{
    if (m_phase == Phase::TakingFirstOpeningSteps)
        m_phase = Phase::Closed;
}

std::optional<GridOpeningState::FirstOpeningStep> GridOpeningState::stepTurnCame()
{
    // Every turn is scheduled for a step recorded here, so a turn without one is a stray: it does nothing.
    if (!m_scheduledStep)
        return std::nullopt;
    if (m_phase != Phase::TakingFirstOpeningSteps) {
        m_scheduledStep.reset();
        return std::nullopt;
    }
    return m_scheduledStep;
}

bool GridOpeningState::stepTaken()
{
    // A step is taken only in the turn that answered with it; without one there is nothing to go on from.
    if (!m_scheduledStep)
        return false;
    switch (*m_scheduledStep) {
    case FirstOpeningStep::Build:
        if (!hasBuilt()) {
            // A damaged database answers with its own dialog, and nothing is left to show.
            m_scheduledStep.reset();
            if (m_phase == Phase::TakingFirstOpeningSteps)
                m_phase = Phase::Closed;
            return false;
        }
        m_scheduledStep = FirstOpeningStep::Place;
        return true;
    case FirstOpeningStep::Place:
        m_scheduledStep = FirstOpeningStep::PreparePainting;
        return true;
    case FirstOpeningStep::PreparePainting:
        m_scheduledStep = FirstOpeningStep::Show;
        return true;
    case FirstOpeningStep::Show:
        m_scheduledStep.reset();
        return false;
    }
    return false;
}

void GridOpeningState::openingBegun()
{
    // Opening an open grid again runs every step again, but its window still awaits the same first frame.
    if (m_phase != Phase::AwaitingFirstFrame)
        m_phase = Phase::Open;
}

bool GridOpeningState::joinsAwaitedFirstFrame(bool activate)
{
    if (m_phase != Phase::AwaitingFirstFrame)
        return false;
    m_activateAtFirstFrame = m_activateAtFirstFrame || activate;
    return true;
}

void GridOpeningState::windowShownAnew(bool activate)
{
    // Only a begun opening shows the window; a showing without one announces nothing when its frame is out.
    if (!isOpeningBegun())
        return;
    m_phase = Phase::AwaitingFirstFrame;
    m_activateAtFirstFrame = activate;
}

std::optional<bool> GridOpeningState::firstFrameShown()
{
    // Frames that no opening waits for (after a closing, or of a window that was visible already) change
    // nothing.
    if (m_phase != Phase::AwaitingFirstFrame)
        return std::nullopt;
    m_phase = Phase::Open;
    return m_activateAtFirstFrame;
}

bool GridOpeningState::closed()
{
    const bool awaitingFirstFrame = m_phase == Phase::AwaitingFirstFrame;
    m_phase = Phase::Closed;
    return awaitingFirstFrame;
}
