// The cost of one duck step in each mode, and proof that neither a step nor
// a message allocates: operator new is counted while the timed loops run,
// and any allocation fails the program.

#include <vector>

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "sim/duck_behaviour.h"

namespace {
// Set by report when any benchmark counted an allocation; main turns it into exit status 1, so the
// whole run fails and not only the benchmark that was skipped.
bool allocated_in_a_step = false;
} // namespace

namespace lumbo {
namespace {

const Rect roam{20.0F, 120.0F, 3320.0F, 960.0F};

// Every benchmark gets the same fixed input and only the cursor varies, so differences between
// benchmarks come from the duck's starting state.
StepInput input_for(Point cursor)
{
    StepInput input;
    input.now = 100.0;
    input.cursor = cursor;
    input.roam_rect = roam;
    input.default_home = {1360.0F, 894.0F};
    input.dt = 0.016F;
    input.scale = 1.0F;
    input.trusted = true;
    return input;
}

// next_decision at 1e9 is far past input.now (100.0), so no step reaches a decision time unless a
// benchmark lowers it. chasing is on only for Chase and Grab.
SimState duck_in(DuckMode mode, Mood mood = Mood::Feliz)
{
    SimState state = make_sim_state(mood, 0x5eed);
    state.initialised = true;
    state.x = 800.0F;
    state.y = 600.0F;
    state.last_cursor = {1500.0F, 700.0F};
    // This is one second before input.now, so the duck has been inactive for 1 s when each step
    // runs.
    state.last_activity = 99.0;
    state.next_decision = 1e9;
    state.mode = mode;
    state.walk_target = {1100.0F, 640.0F};
    state.vx = 40.0F;
    state.grab_target = {2500.0F, 900.0F};
    state.grab_start = 95.0;
    state.hold_offset = {10.0F, -40.0F};
    state.chasing = mode == DuckMode::Chase || mode == DuckMode::Grab;
    state.drag_enabled = true;
    return state;
}

void report(benchmark::State& bench, long counted)
{
    // kAvgIterations divides the count by the number of iterations, so the counter reads
    // allocations per step; a clean run shows 0 whatever the iteration count.
    bench.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
    if (counted != 0) {
        allocated_in_a_step = true;
        bench.SkipWithError("a step allocated");
    }
}

// Each iteration starts from the same duck (a copy of a small record), so
// that every step runs the mode's own rules.
void step_from(benchmark::State& bench, const SimState& start, const StepInput& input)
{
    bench_alloc::start_counting();
    // The copy of start is made inside the timed loop, so its cost is part of every measured step.
    for (auto _ : bench) {
        SimState state = start;
        StepOutput output = step_duck(state, input);
        benchmark::DoNotOptimize(output);
        benchmark::DoNotOptimize(state);
    }
    report(bench, bench_alloc::stop_counting());
}

void BM_StepIdle(benchmark::State& bench) { step_from(bench, duck_in(DuckMode::Idle), input_for({1500.0F, 700.0F})); }

void BM_StepIdlePicksAFarTarget(benchmark::State& bench)
{
    SimState start = duck_in(DuckMode::Idle);
    start.free_roam = true;
    // At 0 the step, at now = 100, is already past its decision time, so with free_roam on the
    // decision branch runs on every iteration.
    start.next_decision = 0.0;
    step_from(bench, start, input_for({1500.0F, 700.0F}));
}

void BM_StepWalk(benchmark::State& bench) { step_from(bench, duck_in(DuckMode::Walk), input_for({1500.0F, 700.0F})); }

void BM_StepChaseRaiva(benchmark::State& bench)
{
    SimState start = duck_in(DuckMode::Chase, Mood::Raiva);
    start.vx = 500.0F;
    step_from(bench, start, input_for({1500.0F, 700.0F}));
}

void BM_StepGrab(benchmark::State& bench) { step_from(bench, duck_in(DuckMode::Grab), input_for({1500.0F, 700.0F})); }

void BM_StepSleep(benchmark::State& bench)
{
    step_from(bench, duck_in(DuckMode::Sleep, Mood::Sono), input_for({1500.0F, 700.0F}));
}

void BM_StepHeld(benchmark::State& bench) { step_from(bench, duck_in(DuckMode::Held), input_for({1200.0F, 650.0F})); }

// Every message once per iteration.
void BM_ApplyEveryMessage(benchmark::State& bench)
{
    // Built before counting starts, so its own allocations are not counted; the loop only reads
    // it.
    const std::vector<SimCommand> messages = {
        sim::SetHome{Point{900.0F, 700.0F}}, sim::SetChasing{true}, sim::SetMood{Mood::Raiva},
        sim::SetDragEnabled{true},           sim::ReleaseMouse{},   sim::Wake{},
        sim::SetFreeRoam{true},              sim::StartHold{{810.0F, 560.0F}},
        sim::EndHold{},                      sim::Shutdown{},
    };
    const SimState start = duck_in(DuckMode::Grab);
    bench_alloc::start_counting();
    for (auto _ : bench) {
        SimState state = start;
        // Every iteration applies the same messages in the same order, ending with Shutdown, to a
        // fresh copy of the Grab duck.
        for (const auto& message : messages) {
            apply_command(state, message, 100.0);
        }
        benchmark::DoNotOptimize(state);
    }
    report(bench, bench_alloc::stop_counting());
}

BENCHMARK(BM_StepIdle);
BENCHMARK(BM_StepIdlePicksAFarTarget);
BENCHMARK(BM_StepWalk);
BENCHMARK(BM_StepChaseRaiva);
BENCHMARK(BM_StepGrab);
BENCHMARK(BM_StepSleep);
BENCHMARK(BM_StepHeld);
BENCHMARK(BM_ApplyEveryMessage);

} // namespace
} // namespace lumbo

// Exits with 1 for unrecognised arguments and for any counted allocation, so a calling script sees
// either one as a failure.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return allocated_in_a_step ? 1 : 0;
}
