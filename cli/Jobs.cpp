#include "cli/Jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "framework/Language.h"

namespace hm::cli {

namespace {

struct Running {
    size_t index;
    pid_t pid;
    int fd;  // the read end of its standard output
    JobEnd end;
};

// Starts one job with its standard output on a pipe; false when no process or pipe
// could be made.
bool Start(const std::vector<std::string>& arguments, Running& job) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    std::vector<char*> argv;
    for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The job dies with the batch: an interrupted batch leaves no solver running.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::dup2(fds[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    job.pid = pid;
    job.fd = fds[0];
    return true;
}

// Reads what the job wrote; true at the end of its output.
bool Drain(Running& job) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(job.fd, buffer, sizeof buffer);
        if (got > 0) {
            job.end.out.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return false;
        return true;  // a read error ends the output
    }
}

void Reap(Running& job) {
    ::close(job.fd);
    int status = 0;
    while (::waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
    }
    job.end.exited = WIFEXITED(status);
    job.end.status = job.end.exited ? WEXITSTATUS(status) : 0;
    job.end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

std::string JobProgram() {
    if (const char* program = std::getenv("HAULMARK_CLI_JOB_PROGRAM"); program && *program)
        return program;
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "haulmark-cli";
    return std::string(path, static_cast<size_t>(length));
}

void RunJobs(size_t count, int parallel,
             const std::function<std::vector<std::string>(size_t)>& command,
             const std::function<bool(size_t, JobEnd&)>& done, const std::function<void()>& tick) {
    std::vector<Running> running;
    size_t next = 0;
    auto lastTick = std::chrono::steady_clock::now();
    bool go = true;
    while (go && (next < count || !running.empty())) {
        // Fill the free places.
        while (next < count && static_cast<int>(running.size()) < parallel) {
            Running job{next, -1, -1, {}};
            if (!Start(command(next), job)) {
                if (!running.empty()) break;  // try again once one has ended
                job.end.started = false;
                go = done(next++, job.end);
                if (!go) break;
                continue;
            }
            ::fcntl(job.fd, F_SETFL, ::fcntl(job.fd, F_GETFL) | O_NONBLOCK);
            running.push_back(std::move(job));
            ++next;
        }
        if (running.empty()) continue;

        // Wait for output or an end, at most a second.
        std::vector<pollfd> polls;
        for (const Running& job : running) polls.push_back({job.fd, POLLIN, 0});
        const int ready = ::poll(polls.data(), polls.size(), 1000);
        if (ready < 0 && errno != EINTR) break;
        for (size_t i = running.size(); i-- > 0;) {
            if (ready <= 0 || polls[i].revents == 0) continue;
            if (!Drain(running[i])) continue;
            Reap(running[i]);
            Running finished = std::move(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            if (go) go = done(finished.index, finished.end);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastTick >= std::chrono::seconds(1)) {
            lastTick = now;
            tick();
        }
    }
    // After a failed wait, or when the batch stops: end what still runs, and report what
    // never started unless the batch stopped.
    for (Running& job : running) {
        ::kill(job.pid, SIGKILL);
        Drain(job);
        Reap(job);
        if (go) go = done(job.index, job.end);
    }
    for (; go && next < count; ++next) {
        JobEnd never;
        never.started = false;
        go = done(next, never);
    }
}

std::string DescribeJobEnd(const JobEnd& end) {
    if (!end.started) return Pick("could not be started", "无法启动");
    if (end.exited) return Format(Pick("ended with status %d", "以状态%d结束"), end.status);
    return Format(Pick("was ended by signal %d (%s)", "被信号%d（%s）终止"), end.signal,
                  sigabbrev_np(end.signal) != nullptr ? sigabbrev_np(end.signal) : "?");
}

}  // namespace hm::cli
