#pragma once

// Counts calls of the global operator new between start and stop, for
// benchmarks that prove a piece of code allocates nothing.
namespace bench_alloc {

void start_counting();
// The allocations since start_counting.
long stop_counting();

} // namespace bench_alloc
