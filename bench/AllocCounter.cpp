/*
 * Replaces the global operator new and delete with malloc and free, adding one to a shared counter
 * per allocation request. While tracing is on, operator new also hands over to a recorder that
 * captures the call stack and merges it into a fixed table under a spin lock. A static object
 * reads the environment before main and registers the report writer to run at exit.
 */
#include "AllocCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
std::atomic<std::uint64_t> g_allocations{0};

// The stack recorder keeps everything in fixed static storage: it runs inside operator new and must not allocate.
constexpr int kDepth = 24;
constexpr int kStacks = 2048;
struct Stack
{
    void* frames[kDepth];
    int depth;
    std::uint64_t count;
};
Stack g_stacks[kStacks];
int g_used = 0;
std::uint64_t g_lost = 0;
std::atomic<bool> g_tracing{false};
const char* g_traceFile = nullptr;
thread_local bool t_inside = false;
std::atomic_flag g_lock = ATOMIC_FLAG_INIT; // a thread of the game's own (the time query) may allocate too

void Write()
{
    if (!g_traceFile) return;
    std::FILE* out = std::fopen(g_traceFile, "w");
    if (!out) return;
    // Sorts pointers, so the table entries themselves stay where they are.
    Stack* order[kStacks];
    for (int i = 0; i < g_used; ++i)
        order[i] = &g_stacks[i];
    std::sort(order, order + g_used, [](const Stack* a, const Stack* b) { return a->count > b->count; });
    std::fprintf(out, "# %d stacks, %llu allocations beyond the table\n", g_used,
                 static_cast<unsigned long long>(g_lost));
    for (int i = 0; i < g_used; ++i)
    {
        std::fprintf(out, "count %llu\n", static_cast<unsigned long long>(order[i]->count));
        for (int f = 1; f < order[i]->depth; ++f) // past the recorder (operator new is the first line)
        {
            // A frame holds a return address, which is just past its call. The extra 1 subtracted
            // steps back into the call, so a return at base + 0x1200 prints as 0x11ff and resolves
            // to the calling line.
            Dl_info info{};
            if (dladdr(order[i]->frames[f], &info) && info.dli_fname)
                std::fprintf(out, "  %s+0x%lx\n", info.dli_fname,
                             static_cast<unsigned long>(static_cast<char*>(order[i]->frames[f]) -
                                                        static_cast<char*>(info.dli_fbase) - 1));
        }
    }
    std::fclose(out);
}

struct Setup
{
    Setup()
    {
        g_traceFile = std::getenv("M3_ALLOC_TRACE");
        if (!g_traceFile) return;
        void* warm[2];
        (void)backtrace(warm, 2); // loads the unwinder now, not inside the first traced allocation
        std::atexit(Write);
    }
} g_setup;

// Kept out of line so that it has a frame of its own, the one Write skips at index 0.
[[gnu::noinline]] void Record()
{
    // Per thread: an allocation made while this thread is already recording returns here instead
    // of recursing.
    if (t_inside) return;
    t_inside = true;
    Stack s{};
    s.depth = backtrace(s.frames, kDepth);
    while (g_lock.test_and_set(std::memory_order_acquire))
    {
    }
    // Linear search; depths are compared first, so memcmp covers only frames both stacks filled.
    int i = 0;
    for (; i < g_used; ++i)
        if (g_stacks[i].depth == s.depth &&
            std::memcmp(g_stacks[i].frames, s.frames, sizeof(void*) * static_cast<std::size_t>(s.depth)) == 0)
            break;
    if (i < g_used)
        ++g_stacks[i].count;
    else if (g_used < kStacks)
    {
        s.count = 1;
        g_stacks[g_used++] = s;
    }
    else
        ++g_lost;
    g_lock.clear(std::memory_order_release);
    t_inside = false;
}
} // namespace

std::uint64_t bench::Allocations() { return g_allocations.load(std::memory_order_relaxed); }

void bench::TraceAllocations(bool on) { g_tracing.store(on && g_traceFile, std::memory_order_relaxed); }

void* operator new(std::size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed)) Record();
    // malloc(0) may return null, so a zero size asks for 1 byte and null always means failure.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
