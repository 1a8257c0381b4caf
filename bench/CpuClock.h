#pragma once
// CPU clocks for the render benchmarks: the drawing thread's own, and a software rasteriser's workers'.
// On a shared, noisy machine the CPU a frame costs holds steadier than its wall time, and the two tell
// the serial work of drawing from the rasteriser's spread over its threads.
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace sw::bench {

// This thread's CPU time so far; milliseconds.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The CPU time so far of the software rasteriser's worker threads (llvmpipe names them so), in
// milliseconds; 0 on a driver that has none.
inline double rasterThreadsCpuMs() {
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string comm;
        std::ifstream(task.path() / "comm") >> comm;
        if (comm.rfind("llvmpipe", 0) != 0) {
            continue;
        }
        std::string line;
        std::getline(std::ifstream(task.path() / "stat"), line);
        // After the name in parentheses: state and ten more fields, then user and system clock ticks.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string skipped;
        for (int i = 0; i < 11; ++i) {
            fields >> skipped;
        }
        long user = 0, system = 0;
        fields >> user >> system;
        total += static_cast<double>(user + system) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return total;
}

} // namespace sw::bench
