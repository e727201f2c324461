/*
 * Plays scripted sequences of events against GridOpeningState and checks the answer to each, then
 * where the grid was left. A row of the table lists events with the answers expected; apply()
 * turns an event into one call on the state and its answer into text. The parameterised test
 * starts a new state for each row, feeds the events in order, and compares the build, the phase
 * and the scheduled step at the end. No controller, window or scheduler takes part, so a row must
 * itself report the turns, builds and frames that an opening depends on.
 */
#include "grid/controller/GridOpeningState.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Build = GridOpeningState::Build;
using Phase = GridOpeningState::Phase;
using Step = GridOpeningState::FirstOpeningStep;

// What the controller reports, in the order it reports it; each answer is written down as text.
enum class Event {
    // Counts only before there is a build; once the grid is built, a deferral leaves it built.
    DeferFirstBuild,
    // Answers yes when a deferred build was waiting, and that yes ends the waiting. A second
    // asking, or one with the grid already built, gets no.
    BeginDeferredBuild,
    // Reports a build that succeeded. A row expresses a failed build by leaving this out after
    // BeginDeferredBuild, which leaves Build::None behind.
    GridBuilt,
    // A question that opens nothing by itself: after "OpenAtOnce" the phase stays Closed until
    // OpeningBegun is reported.
    AskOpen,
    // Also just a question. After the answer "Close" the grid stays as it was until Close follows,
    // so steps under way go on if the row leaves that out.
    AskToggle,
    // The three askings for a first opening answer yes when the caller has to schedule a turn, and
    // no when a turn is already on its way or the opening has begun.
    AskFirstOpeningFromBuild,
    AskFirstOpeningFromBuildAtNormalPace,
    AskFirstOpeningFromPreparePainting,
    // Ends the steps without closing for good: the turn already scheduled still arrives, and then
    // answers "none".
    OvertakeFirstOpening,
    // A scheduled turn is not withdrawn when the grid closes, so rows send this after a Close too
    // and expect "none".
    TurnCame,
    // Yes means that another step follows and needs a turn; no comes after the last step, after a
    // closing, and after a build that failed.
    StepTaken,
    // Takes the opening out of its steps, which is why the StepTaken after the Show step answers
    // no.
    OpeningBegun,
    // Yes means that a first frame is still awaited and this showing joins it; no means that there
    // is no such frame to wait for.
    ShowAgainFocused,
    ShowAgainUnfocused,
    // Starts the wait for a first frame, provided an opening has begun; without one, the frame
    // that comes later answers "none".
    ShownAnewFocused,
    ShownAnewUnfocused,
    // Ends the wait, so a second frame in a row answers "none".
    FirstFrameShown,
    // Yes only when the closing cuts off a wait for the first frame; closing during the steps, or
    // with the window already announced, answers no.
    Close,
};

std::string text(bool answer)
{
    return answer ? "yes" : "no";
}

// Each enumeration's names, in the order it declares them.
std::string text(Step step)
{
    // The enumerator's value is the index as it stands, so 2 gives "PreparePainting". An
    // enumerator added to Step, or moved within it, needs the same change here.
    static const char* const names[] = {"Build", "Place", "PreparePainting", "Show"};
    return names[int(step)];
}

// As the rows expect it, "Nothing" comes with no build and none waiting, "OpenAtOnce" with a built
// grid and no steps under way, and "BuildAndPlaceThenTakeSteps" while the first build waits or the
// steps are still running, even if the build itself is done.
std::string text(GridOpeningState::OpenAnswer answer)
{
    static const char* const names[] = {"Nothing", "OpenAtOnce", "BuildAndPlaceThenTakeSteps"};
    return names[int(answer)];
}

// "Close" covers a grid that is still taking its first opening's steps, before any window shows.
// "TakeStepsFromBuild" needs a closed grid with its build waiting. "Open" is what remains, and
// does not promise a window: with no build, the openAsked() that follows answers "Nothing".
std::string text(GridOpeningState::ToggleAnswer answer)
{
    static const char* const names[] = {"Close", "TakeStepsFromBuild", "Open"};
    return names[int(answer)];
}

std::string text(GridAnimationPace pace)
{
    // Any pace other than Normal reads as "FollowShift".
    return pace == GridAnimationPace::Normal ? "Normal" : "FollowShift";
}

// The answer to one event, "-" where the event answers nothing.
std::string apply(GridOpeningState& state, Event event)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // an Event added without a case here.
    switch (event) {
    case Event::DeferFirstBuild:
        state.deferFirstBuildUntilShown();
        return "-";
    case Event::BeginDeferredBuild:
        return text(state.beginDeferredBuild());
    case Event::GridBuilt:
        state.gridBuilt();
        return "-";
    case Event::AskOpen:
        return text(state.openAsked());
    case Event::AskToggle:
        return text(state.toggleAsked());
    case Event::AskFirstOpeningFromBuild:
        return text(state.firstOpeningAsked(GridAnimationPace::FollowShift, Step::Build));
    case Event::AskFirstOpeningFromBuildAtNormalPace:
        // Differs from the case above in the pace alone, so that the text of the Show step reveals
        // which of two askings set it.
        return text(state.firstOpeningAsked(GridAnimationPace::Normal, Step::Build));
    case Event::AskFirstOpeningFromPreparePainting:
        // Starts past Build and Place, for a caller that has done both in its own turn.
        return text(state.firstOpeningAsked(GridAnimationPace::FollowShift, Step::PreparePainting));
    case Event::OvertakeFirstOpening:
        state.firstOpeningOvertaken();
        return "-";
    case Event::TurnCame: {
        // The step is handed out here but stays scheduled until it is reported taken, so a row may
        // stop in the middle of a step.
        const std::optional<Step> step = state.stepTurnCame();
        if (!step)
            return "none";
        // The last step opens at the pace the first opening was last asked for at.
        return *step == Step::Show ? "Show@" + text(state.firstOpeningPace()) : text(*step);
    }
    case Event::StepTaken:
        return text(state.stepTaken());
    case Event::OpeningBegun:
        state.openingBegun();
        return "-";
    case Event::ShowAgainFocused:
        // The argument is whether this showing wants the focus. One wish for it is enough: an
        // unfocused showing joined by a focused one ends in "focus".
        return text(state.joinsAwaitedFirstFrame(true));
    case Event::ShowAgainUnfocused:
        return text(state.joinsAwaitedFirstFrame(false));
    case Event::ShownAnewFocused:
        state.windowShownAnew(true);
        return "-";
    case Event::ShownAnewUnfocused:
        state.windowShownAnew(false);
        return "-";
    case Event::FirstFrameShown: {
        // Two questions in one answer: an empty optional means that no frame was awaited, while a
        // value says whether the window takes the focus. Testing the optional alone would mistake
        // "no focus" for "focus".
        const std::optional<bool> activate = state.firstFrameShown();
        return activate ? (*activate ? "focus" : "no focus") : "none";
    }
    case Event::Close:
        return text(state.closed());
    }
    // Reached only by a value outside the enumeration; no row expects this text, so it would fail
    // the comparison.
    return "?";
}

// One line of a script: what is reported, and the text that apply() must give for it.
struct Expected
{
    Event event;
    // Compared with the std::string from apply(), hence by its characters and not by its address.
    // An event without an answer still needs its "-".
    const char* answer;
};

// A whole script with the state it must end in. The last three fields are checked once, after the
// final event, and not along the way.
struct OpeningCase
{
    // Becomes part of the test's name in GoogleTest, so it must be unique among the rows and hold
    // only letters and digits.
    const char* name;
    std::vector<Expected> events;
    Build build;
    Phase phase;
    // Empty when no step is pending. A row that ends on TurnCame expects the step just handed out,
    // such as Step::Show after "Show@Normal", because StepTaken has not been reported yet.
    std::optional<Step> scheduledStep;
};

// The hot key's first opening up to its window's showing, each step on a turn of its own.
const std::vector<Expected> kHotKeyFirstOpening {
    {Event::DeferFirstBuild, "-"},
    {Event::AskToggle, "TakeStepsFromBuild"},
    {Event::AskFirstOpeningFromBuild, "yes"},
    {Event::TurnCame, "Build"},
    {Event::BeginDeferredBuild, "yes"},
    {Event::GridBuilt, "-"},
    {Event::StepTaken, "yes"},
    {Event::TurnCame, "Place"},
    {Event::StepTaken, "yes"},
    {Event::TurnCame, "PreparePainting"},
    {Event::StepTaken, "yes"},
    {Event::TurnCame, "Show@FollowShift"},
    {Event::OpeningBegun, "-"},
    {Event::StepTaken, "no"},
};

// The first list is taken by value, so the shared hot key script stays as it is for the next row.
// That script has 14 events, numbered 0 to 13, so a failure at "event 14" lies in the first event
// that the row added.
std::vector<Expected> then(std::vector<Expected> first, const std::vector<Expected>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

class GridOpeningStateTest : public ::testing::TestWithParam<OpeningCase>
{
};

// The answers are checked with EXPECT, so a wrong one does not stop the script. As each event
// builds on the state left by those before it, later mismatches may just follow from the first;
// read that one first.
TEST_P(GridOpeningStateTest, EventsInThatOrderGetTheseAnswersAndLeaveTheGridThere)
{
    const OpeningCase& c = GetParam();
    // A new state has no build and a closed phase, and rows that need more must bring it about
    // through their own events.
    GridOpeningState state;
    for (size_t i = 0; i < c.events.size(); ++i)
        EXPECT_EQ(apply(state, c.events[i].event), c.events[i].answer) << "event " << i;
    // Build and phase are checked apart because they move independently: a grid closed in the
    // middle of its steps may be Built or still WaitsForShow.
    EXPECT_EQ(state.build(), c.build);
    EXPECT_EQ(state.phase(), c.phase);
    EXPECT_EQ(state.scheduledStep(), c.scheduledStep);
    // The two questions the grid's parts ask follow from the phase alone.
    EXPECT_EQ(state.isGridOpen(), c.phase != Phase::Closed);
    // During TakingFirstOpeningSteps the grid counts as open though its opening has not begun.
    // That difference lets a second toggle call off an opening that has shown nothing so far.
    EXPECT_EQ(state.isOpeningBegun(), c.phase == Phase::AwaitingFirstFrame || c.phase == Phase::Open);
}

// The rows fall into plain openings, closings at different points of the steps, and requests that
// meet steps under way. To follow one, take the failed build: the deferral and the asking schedule
// a turn, the turn gives "Build", and BeginDeferredBuild uses up the waiting. With no GridBuilt
// after it, StepTaken answers no, the phase returns to Closed and the build to None, so a toggle
// answers "Open" and the opening then "Nothing".
INSTANTIATE_TEST_SUITE_P(
    Sequences,
    GridOpeningStateTest,
    ::testing::Values(
        OpeningCase {"NothingOpensBeforeABuild",
                     {{Event::AskOpen, "Nothing"}, {Event::AskToggle, "Open"}},
                     Build::None,
                     Phase::Closed,
                     std::nullopt},
        OpeningCase {"ABuiltGridOpensAtOnceAndAnnouncesWithItsFirstFrame",
                     {{Event::GridBuilt, "-"},
                      {Event::AskToggle, "Open"},
                      {Event::AskOpen, "OpenAtOnce"},
                      {Event::OpeningBegun, "-"},
                      {Event::ShownAnewFocused, "-"},
                      {Event::FirstFrameShown, "focus"},
                      {Event::FirstFrameShown, "none"},
                      {Event::AskToggle, "Close"},
                      {Event::Close, "no"}},
                     Build::Built,
                     Phase::Closed,
                     std::nullopt},
        OpeningCase {"TheHotKeysFirstOpeningTakesEachStepOnATurnOfItsOwn",
                     then(kHotKeyFirstOpening, {{Event::ShownAnewFocused, "-"}, {Event::FirstFrameShown, "focus"}}),
                     Build::Built, Phase::Open, std::nullopt},
        OpeningCase {"ADeferralAfterTheBuildChangesNothing",
                     {{Event::GridBuilt, "-"},
                      {Event::DeferFirstBuild, "-"},
                      {Event::BeginDeferredBuild, "no"},
                      {Event::AskOpen, "OpenAtOnce"}},
                     Build::Built,
                     Phase::Closed,
                     std::nullopt},
        // F3 again before the build's turn: the turn still comes and does nothing; the build still waits.
        OpeningCase {"ToggledOffBeforeTheBuildsTurnTheTurnDoesNothing",
                     {{Event::DeferFirstBuild, "-"},
                      {Event::AskToggle, "TakeStepsFromBuild"},
                      {Event::AskFirstOpeningFromBuild, "yes"},
                      {Event::AskToggle, "Close"},
                      {Event::Close, "no"},
                      {Event::TurnCame, "none"},
                      {Event::StepTaken, "no"},
                      {Event::AskToggle, "TakeStepsFromBuild"}},
                     Build::WaitsForShow,
                     Phase::Closed,
                     std::nullopt},
        OpeningCase {"ToggledOffBetweenThePlacingAndThePaintingNothingShows",
                     {{Event::DeferFirstBuild, "-"},
                      {Event::AskFirstOpeningFromBuild, "yes"},
                      {Event::TurnCame, "Build"},
                      {Event::BeginDeferredBuild, "yes"},
                      {Event::GridBuilt, "-"},
                      {Event::StepTaken, "yes"},
                      {Event::TurnCame, "Place"},
                      {Event::StepTaken, "yes"},
                      {Event::AskToggle, "Close"},
                      {Event::Close, "no"},
                      {Event::TurnCame, "none"},
                      {Event::AskToggle, "Open"},
                      {Event::AskOpen, "OpenAtOnce"}},
                     Build::Built,
                     Phase::Closed,
                     std::nullopt},
        // Closed and asked for again before the scheduled turn came: the opening rides on that turn, at the
        // pace it was last asked for at, and no second turn is scheduled.
        OpeningCase {"AskedAgainAfterAClosingTheOpeningRidesOnTheScheduledTurn",
                     {{Event::DeferFirstBuild, "-"},
                      {Event::AskFirstOpeningFromBuild, "yes"},
                      {Event::Close, "no"},
                      {Event::AskToggle, "TakeStepsFromBuild"},
                      {Event::AskFirstOpeningFromBuildAtNormalPace, "no"},
                      {Event::TurnCame, "Build"},
                      {Event::BeginDeferredBuild, "yes"},
                      {Event::GridBuilt, "-"},
                      {Event::StepTaken, "yes"},
                      {Event::TurnCame, "Place"},
                      {Event::StepTaken, "yes"},
                      {Event::TurnCame, "PreparePainting"},
                      {Event::StepTaken, "yes"},
                      {Event::TurnCame, "Show@Normal"}},
                     Build::Built,
                     Phase::TakingFirstOpeningSteps,
                     Step::Show},
        // A request (the command line, a reopen) builds and places in its own turn; its steps start at the
        // painting.
        OpeningCase {"ARequestsFirstOpeningBuildsInItsTurnAndPaintsOnTheNext",
                     {{Event::DeferFirstBuild, "-"},
                      {Event::AskOpen, "BuildAndPlaceThenTakeSteps"},
                      {Event::BeginDeferredBuild, "yes"},
                      {Event::GridBuilt, "-"},
                      {Event::AskFirstOpeningFromPreparePainting, "yes"},
                      {Event::AskToggle, "Close"},
                      {Event::AskOpen, "BuildAndPlaceThenTakeSteps"},
                      {Event::TurnCame, "PreparePainting"}},
                     Build::Built,
                     Phase::TakingFirstOpeningSteps,
                     Step::PreparePainting},
        // A request while the hot key's steps are under way places the grid now and rides on those steps.
        OpeningCase {"ARequestDuringTheHotKeysStepsRidesOnThem",
                     {{Event::DeferFirstBuild, "-"},
                      {Event::AskFirstOpeningFromBuild, "yes"},
                      {Event::TurnCame, "Build"},
                      {Event::BeginDeferredBuild, "yes"},
                      {Event::GridBuilt, "-"},
                      {Event::StepTaken, "yes"},
                      {Event::AskOpen, "BuildAndPlaceThenTakeSteps"},
                      {Event::BeginDeferredBuild, "no"},
                      {Event::AskFirstOpeningFromPreparePainting, "no"},
                      {Event::TurnCame, "Place"}},
                     Build::Built,
                     Phase::TakingFirstOpeningSteps,
                     Step::Place},
        // The slider's preview opens at once: the steps under way end, their turn comes to nothing.
        OpeningCase {"TheSlidersOpeningOvertakesTheFirstOpeningsSteps",
                     {{Event::DeferFirstBuild, "-"},
                      {Event::AskFirstOpeningFromBuild, "yes"},
                      {Event::BeginDeferredBuild, "yes"},
                      {Event::GridBuilt, "-"},
                      {Event::OvertakeFirstOpening, "-"},
                      {Event::AskOpen, "OpenAtOnce"},
                      {Event::OpeningBegun, "-"},
                      {Event::ShownAnewUnfocused, "-"},
                      {Event::TurnCame, "none"},
                      {Event::FirstFrameShown, "no focus"}},
                     Build::Built,
                     Phase::Open,
                     std::nullopt},
        // A damaged database met by the build step: nothing is left to show, and no build waits any more.
        OpeningCase {"AFirstBuildThatFailsEndsTheFirstOpening",
                     {{Event::DeferFirstBuild, "-"},
                      {Event::AskFirstOpeningFromBuild, "yes"},
                      {Event::TurnCame, "Build"},
                      {Event::BeginDeferredBuild, "yes"},
                      {Event::StepTaken, "no"},
                      {Event::AskToggle, "Open"},
                      {Event::AskOpen, "Nothing"}},
                     Build::None,
                     Phase::Closed,
                     std::nullopt},
        OpeningCase {"ClosedBeforeItsFirstFrameTheWindowIsNeverAnnouncedOpen",
                     then(kHotKeyFirstOpening,
                          {{Event::ShownAnewFocused, "-"}, {Event::Close, "yes"}, {Event::FirstFrameShown, "none"}}),
                     Build::Built, Phase::Closed, std::nullopt},
        // An icon size slid, or an opening asked for again, shows the window again before its first frame:
        // the one frame announces both, focusing the window if either asked for it.
        OpeningCase {"ShownAgainBeforeItsFirstFrameTheWindowWaitsForTheSameFrame",
                     {{Event::GridBuilt, "-"},
                      {Event::OpeningBegun, "-"},
                      {Event::ShownAnewUnfocused, "-"},
                      {Event::OpeningBegun, "-"},
                      {Event::ShowAgainFocused, "yes"},
                      {Event::FirstFrameShown, "focus"},
                      {Event::ShowAgainUnfocused, "no"}},
                     Build::Built,
                     Phase::Open,
                     std::nullopt},
        OpeningCase {"AFirstOpeningAskedForWhileTheOpeningHasBegunIsIgnored",
                     {{Event::GridBuilt, "-"},
                      {Event::OpeningBegun, "-"},
                      {Event::AskFirstOpeningFromBuild, "no"},
                      {Event::TurnCame, "none"},
                      {Event::StepTaken, "no"},
                      {Event::FirstFrameShown, "none"}},
                     Build::Built,
                     Phase::Open,
                     std::nullopt},
        OpeningCase {"AWindowShownWithoutAnOpeningAwaitsNoFrame",
                     {{Event::ShownAnewFocused, "-"}, {Event::FirstFrameShown, "none"}, {Event::Close, "no"}},
                     Build::None,
                     Phase::Closed,
                     std::nullopt}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

} // namespace
