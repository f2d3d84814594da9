#pragma once
// Child processes for batch solving: each level is solved by a haulmark-cli of its own,
// so that a crash or a memory exhaustion of one level cannot take the others with it.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace hm::cli {

// The code reported for a level whose process ended without its line.
constexpr int CODE_JOB_FAILED = -1;

// How one job ended: its standard output, and how its process ended.
struct JobEnd {
    std::string out;
    bool started = true;  // false: no process could be made for it
    bool exited = false;  // true: `status` is its exit status; false: `signal` ended it
    int status = 0;
    int signal = 0;
};

// The program a job runs: this program itself, unless HAULMARK_CLI_JOB_PROGRAM names
// another (a wrapper that sets limits or a priority, then runs haulmark-cli).
std::string JobProgram();

// Runs `count` jobs, at most `parallel` at once, in index order. `command(i)` gives the
// arguments of job i (program first); `done(i, end)` is called as each ends, in the
// order they end, and returns false to stop the batch (the jobs still running are
// killed, no more are started or reported); `tick()` about once a second while jobs
// run. A job's process dies with this one. When no process can be made and none runs,
// the job is reported as not started; when others run, it waits for one of them to end
// and tries again.
void RunJobs(size_t count, int parallel,
             const std::function<std::vector<std::string>(size_t)>& command,
             const std::function<bool(size_t, JobEnd&)>& done, const std::function<void()>& tick);

// How a job that gave no line ended ("was ended by signal 11 (SEGV)", "ended with
// status 2", "could not be started"), in the current language.
std::string DescribeJobEnd(const JobEnd& end);

}  // namespace hm::cli
