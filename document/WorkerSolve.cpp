#include "document/WorkerSolve.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "framework/Language.h"
#include "framework/Progress.h"
#include "solver4/ResultCodes.h"

namespace hm {

int SolveOnWorker(StrongSolver& solver, const GBoard& start, BoardArray& solution,
                  const std::atomic<bool>& stopRequest, const StrongSolver::ThreadStarter& starter,
                  int64_t fallbackTimeLimitMs) {
    std::mutex mutex;
    std::deque<std::string> lines;
    auto drain = [&] {
        std::deque<std::string> taken;
        {
            std::lock_guard<std::mutex> lock(mutex);
            taken.swap(lines);
        }
        for (const std::string& line : taken) ProgressAddLine(line);
    };
    solver.SetProgress([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    });
    std::atomic<bool> cancel{false};
    solver.SetCancelFlag(&cancel);
    std::atomic<bool> done{false};
    int code = RESULT_INTERRUPTED;
    const int width = BoardWidth, height = BoardHeight;
    std::thread worker;
    try {
        auto run = [&] {
            code = solver.Solve(start, width, height, solution);
            done.store(true);
        };
        worker = starter ? starter(run) : std::thread(run);
    } catch (const std::system_error&) {
        ProgressAddLine(Pick("The solver's thread could not start: solving without it.",
                             "求解线程无法启动：在本线程求解。"));
        if (fallbackTimeLimitMs > 0 &&
            (solver.settings.timeLimitMs == 0 || solver.settings.timeLimitMs > fallbackTimeLimitMs))
            solver.settings.timeLimitMs = fallbackTimeLimitMs;
        // The solver's progress lines are the only moments this thread has: each pumps
        // the window and reads its Cancel, so that Escape still stops the run.
        solver.SetProgress([&](const std::string& line) {
            ProgressAddLine(line);
            ProgressPump();
            if (ProgressCancelRequested() || stopRequest.load()) cancel.store(true);
        });
        code = solver.Solve(start, width, height, solution);
        done.store(true);
    }
    while (!done.load()) {
        drain();
        const StrongWork work = solver.Work();
        if (work.bytesAllowed > 0)
            ProgressReportWork(work.states, work.bytesInUse, work.bytesAllowed);
        ProgressPump();
        if (ProgressCancelRequested() || stopRequest.load()) cancel.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    if (worker.joinable()) worker.join();
    drain();
    solver.SetProgress({});
    solver.SetCancelFlag(nullptr);
    return code;
}

}  // namespace hm
