/*
 * Replaces the global operator new and delete with malloc and free, so that every allocation made
 * while counting is on adds one to a shared counter. start_counting zeroes the counter before
 * switching counting on, and stop_counting switches it off before reading the total.
 */
#include "counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

namespace bench_alloc {

void start_counting()
{
    allocations = 0;
    counting = true;
}

long stop_counting()
{
    counting = false;
    return allocations.load();
}

} // namespace bench_alloc

void* operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    // Asks malloc for at least one byte, because even a zero-size new must return a distinct
    // non-null pointer.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
