/*
 * Checks the ordering contract of SerialJobs with three tests. A post() on an idle object runs its
 * job at once on the calling thread. A post() made while another thread is inside run() returns
 * without waiting, and its job then runs after the current job on that same thread. Jobs run or
 * posted from eight threads never overlap, and all of them have run by the time their callers
 * return. RunLog records each job's name and thread id under a mutex, so the test thread can
 * compare order and threads afterwards.
 */
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "threads/serial_jobs.h"

namespace lumbo {
namespace {

using namespace std::chrono_literals;

// What ran, in order, and on which thread.
class RunLog {
public:
    // Takes the lock so jobs on worker threads and reads from the test thread share one vector;
    // entries keep the order in which add() was called.
    void add(std::string what)
    {
        std::lock_guard lock(mutex_);
        entries_.push_back({std::move(what), std::this_thread::get_id()});
    }

    std::vector<std::string> names() const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const auto& entry : entries_) {
            names.push_back(entry.name);
        }
        return names;
    }

    // Returns the thread of the first entry with that name, or a default-constructed id when none
    // matches, so two missing names would compare equal.
    std::thread::id thread_of(const std::string& name) const
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) {
            if (entry.name == name) {
                return entry.thread;
            }
        }
        return {};
    }

private:
    struct Entry {
        std::string name;
        std::thread::id thread;
    };
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

TEST(SerialJobs, APostWhenIdleRunsAtOnceOnTheCaller)
{
    SerialJobs jobs;
    RunLog log;
    // With no job running, the posted job must finish before post() returns, so it is logged ahead
    // of the run() job.
    jobs.post([&] { log.add("posted"); });
    jobs.run([&] { log.add("run"); });
    EXPECT_EQ(log.names(), (std::vector<std::string>{"posted", "run"}));
    EXPECT_EQ(log.thread_of("posted"), std::this_thread::get_id());
}

TEST(SerialJobs, APostWhileAJobRunsReturnsAtOnceAndRunsNextOnThatThread)
{
    SerialJobs jobs;
    RunLog log;
    std::promise<void> started;
    std::promise<void> release;
    auto released = release.get_future().share();
    // The worker keeps SerialJobs busy inside run() until release is set; started tells the test
    // that the job is already in progress.
    std::thread worker([&] {
        jobs.run([&] {
            log.add("first");
            started.set_value();
            // Bounded: a post() that waited for this job would hold the
            // test here, not forever.
            (void)released.wait_for(10s);
        });
    });
    // Waits, with a bound, until the worker's job has logged and signalled, so the post() below
    // lands while a job is running.
    EXPECT_EQ(started.get_future().wait_for(10s), std::future_status::ready);

    jobs.post([&] { log.add("posted"); });
    // Only "first" is logged: the posted job has neither run on this thread nor made post() wait
    // for the running job.
    EXPECT_EQ(log.names(), std::vector<std::string>{"first"}) << "post() returned before the running job ended";

    // Releasing lets the worker's job end; the checks after join() expect the queued job to have
    // run before the worker's run() returned.
    release.set_value();
    worker.join();
    EXPECT_EQ(log.names(), (std::vector<std::string>{"first", "posted"}));
    EXPECT_EQ(log.thread_of("posted"), log.thread_of("first"));
}

TEST(SerialJobs, JobsFromManyThreadsNeverOverlapAndEachRunsOnce)
{
    SerialJobs jobs;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> ran{0};
    // running counts the jobs inside this body at the same moment; an entry that finds it non-zero
    // means two jobs overlapped.
    const auto job = [&] {
        if (running.fetch_add(1) != 0) {
            overlaps.fetch_add(1);
        }
        ran.fetch_add(1);
        running.fetch_sub(1);
    };
    constexpr int threads = 8;
    constexpr int per_thread = 200;
    std::vector<std::thread> callers;
    for (int t = 0; t < threads; ++t) {
        callers.emplace_back([&, t] {
            // (i + t) % 3 shifts the mix for each thread; for example, thread 1 posts at i = 2, 5,
            // 8 and runs the rest.
            for (int i = 0; i < per_thread; ++i) {
                // Every third job is posted, as the UI thread does.
                if ((i + t) % 3 == 0) {
                    jobs.post(job);
                } else {
                    jobs.run(job);
                }
            }
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(overlaps.load(), 0);
    // 8 × 200 = 1600 jobs in all; a posted job still queued when its caller returned would make
    // this count fall short.
    EXPECT_EQ(ran.load(), threads * per_thread) << "every job has run once its callers are back";
}

} // namespace
} // namespace lumbo
