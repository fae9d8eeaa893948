/*
 * Measures the calling thread's CPU time between construction and destruction and prints it, in
 * milliseconds and with the name, to stderr.
 */
#pragma once
#include <cstdio>
#include <ctime>
struct TmpProbe {
    const char *name; double start;
    static double now() { timespec t{}; clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t); return t.tv_sec * 1e3 + t.tv_nsec / 1e6; }
    explicit TmpProbe(const char *n) : name(n), start(now()) {}
    ~TmpProbe() { std::fprintf(stderr, "PROBE %s %.3f\n", name, now() - start); }
};
