// haulmark-cli solve over many levels (--jobs, --resume, the progress line), list, the
// limits that mean the same for every method, and the replay that keeps one position:
// the program is run as a user runs it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/Xsb.h"
#include "cli/AnswerCheck.h"
#include "document/AnswerFileText.h"
#include "document/Files.h"
#include "document/LurdCheck.h"
#include "tests/RunLengthCases.h"

namespace {

struct Outcome {
    int status = -1;  // the exit status, -1 when a signal ended it
    std::string out;
    std::string err;
};

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Solve lines without what differs from run to run: the seconds and the peak bytes.
std::string Stable(std::string text) {
    for (const char* field : {"\"seconds\":", " seconds=", "\"peak_bytes\":", " peak_bytes="}) {
        for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at)) {
            size_t end = at + std::string(field).size();
            while (end < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
                ++end;
            text.erase(at, end - at);
        }
    }
    return text;
}

// Well-formed UTF-8 throughout.
bool IsUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              (std::string("hm-batch-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Six levels: solvable ones and one without a solution (level 3).
        std::string collection;
        for (const char* name : {"001", "002", "", "003", "002", "001"}) {
            collection += *name ? Bytes(std::string(HM_TEST_DATA) + "/microban1-" + name + ".xsb")
                                : std::string("######\n#@.$ #\n######\n");
            collection += "\n\n";
        }
        Write("set.xsb", collection);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    void WriteScript(const std::string& name, const std::string& body) {
        Write(name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(dir / name, std::filesystem::perms::owner_all);
    }

    // Runs a shell command line; `cli` words are haulmark-cli's arguments.
    Outcome Shell(const std::string& line) {
        Outcome run;
        const std::string command = line + " 2>" + Path("stderr.txt");
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return run;
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = Bytes(Path("stderr.txt"));
        return run;
    }
    Outcome Cli(const std::string& arguments, const std::string& environment = "") {
        return Shell(environment + " " + HM_CLI_PATH + " " + arguments);
    }

    std::filesystem::path dir;
};

TEST_F(BatchTest, JobsPrintEveryLevelOnceInLevelOrderAsOneJobDoes) {
    for (const char* format : {" --json", ""}) {
        const Outcome one = Cli("solve " + Path("set.xsb") + format + " --jobs 1");
        EXPECT_EQ(one.status, 1);  // level 3 has no solution
        EXPECT_EQ(Lines(one.out).size(), *format ? 6u : 12u);
        for (const char* jobs : {"3", "0", "6"}) {
            const Outcome many = Cli("solve " + Path("set.xsb") + format + " --jobs " + jobs);
            EXPECT_EQ(many.status, 1) << jobs;
            EXPECT_EQ(Stable(many.out), Stable(one.out)) << jobs;
            EXPECT_EQ(many.err, "") << jobs;  // no progress line off a terminal
        }
    }
    // Every file's levels, in the order of the files; --level picks one of each.
    const Outcome two = Cli("solve " + Path("set.xsb") + " " + HM_TEST_DATA +
                            "/microban1-003.xsb --json --jobs 4 --level 1");
    EXPECT_EQ(two.status, 0);
    const std::vector<std::string> lines = Lines(two.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("set.xsb\",\"level\":1,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("microban1-003.xsb\",\"level\":1,"), std::string::npos) << lines[1];
    EXPECT_EQ(Cli("solve " + Path("set.xsb") + " --jobs -1").status, 2);
}

TEST_F(BatchTest, OneJobsCrashIsReportedForItsLevelOnly) {
    // The jobs run through a wrapper that makes the process of level 2 die.
    WriteScript("crash.sh", std::string("case \" $* \" in *\" --level 2 \"*) kill -SEGV $$;; esac\n"
                                        "exec ") +
                                HM_CLI_PATH + " \"$@\"\n");
    const Outcome one = Cli("solve " + Path("set.xsb") + " --json");
    const Outcome crashed = Cli("solve " + Path("set.xsb") + " --json --jobs 3",
                                "HAULMARK_CLI_JOB_PROGRAM=" + Path("crash.sh"));
    EXPECT_EQ(crashed.status, 1);
    const std::vector<std::string> expected = Lines(Stable(one.out)),
                                   got = Lines(Stable(crashed.out));
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < got.size(); ++i) {
        if (i != 1) {
            EXPECT_EQ(got[i], expected[i]);
            continue;
        }
        EXPECT_NE(got[i].find("\"level\":2,\"method\":\"any\",\"code\":-1,"), std::string::npos)
            << got[i];
        EXPECT_NE(got[i].find("signal 11"), std::string::npos) << got[i];
    }
}

TEST_F(BatchTest, ResumeAfterAKilledRunLosesNoLevelAndSolvesNoneTwice) {
    const Outcome one = Cli("solve " + Path("set.xsb") + " --json");
    // The run is killed from outside when level 4 starts; a line cut short by an
    // earlier crash stands at the end of the file.
    WriteScript("kill.sh",
                std::string("case \" $* \" in *\" --level 4 \"*) kill -KILL $PPID; exit 3;; esac\n"
                            "exec ") +
                    HM_CLI_PATH + " \"$@\"\n");
    const std::string resume = " --json --jobs 2 --resume " + Path("done.jsonl");
    const Outcome killed =
        Cli("solve " + Path("set.xsb") + resume, "HAULMARK_CLI_JOB_PROGRAM=" + Path("kill.sh"));
    EXPECT_NE(killed.status, 0);  // the shell reports the kill
    const std::string before = Bytes(Path("done.jsonl"));
    EXPECT_TRUE(before.empty() || before.back() == '\n');
    Write("done.jsonl", before + "{\"file\":\"" + Path("set.xsb") + "\",\"level\":4,\"met");

    // The rest is solved and appended as it finishes (the cut line is gone); standard
    // output has the new lines in level order.
    const Outcome rest = Cli("solve " + Path("set.xsb") + resume);
    EXPECT_EQ(rest.status, 1);
    const std::vector<std::string> kept = Lines(before), added = Lines(rest.out);
    EXPECT_EQ(kept.size() + added.size(), 6u);
    const std::string after = Bytes(Path("done.jsonl"));
    ASSERT_EQ(after.substr(0, before.size()), before);
    const std::vector<std::string> appended = Lines(after.substr(before.size()));
    EXPECT_EQ(std::multiset<std::string>(appended.begin(), appended.end()),
              std::multiset<std::string>(added.begin(), added.end()));
    // Every level once, each line whole and as one run of all levels gives it.
    std::multiset<std::string> all, expected;
    for (const std::string& line : Lines(Bytes(Path("done.jsonl")))) all.insert(Stable(line));
    for (const std::string& line : Lines(one.out)) expected.insert(Stable(line));
    EXPECT_EQ(all, expected);

    // A finished run solves nothing more; its status is that of the kept lines.
    const Outcome again = Cli("solve " + Path("set.xsb") + resume);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out, "");
    Write("other.jsonl", "not a solve line\n");
    EXPECT_EQ(Cli("solve " + Path("set.xsb") + " --json --resume " + Path("other.jsonl")).status,
              2);
    EXPECT_EQ(Cli("solve " + Path("set.xsb") + " --resume " + Path("x.jsonl")).status, 2);
}

TEST_F(BatchTest, ProgressLineOnlyOnATerminal) {
    EXPECT_EQ(Cli("solve " + Path("set.xsb") + " --jobs 2").err, "");
    EXPECT_EQ(Cli("solve " + Path("set.xsb")).err, "");
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no 'script'";
    // script(1) gives the command a terminal; its standard output goes to /dev/null.
    const Outcome shown = Shell("script -qec '" + std::string(HM_CLI_PATH) + " solve " +
                                Path("set.xsb") + " --jobs 2 >/dev/null' /dev/null");
    EXPECT_NE(shown.out.find("6 of 6 levels done, 5 solved, 1 failed"), std::string::npos)
        << shown.out;
}

TEST_F(BatchTest, TheParallelScriptMergesToWhatOneJobPrints) {
    if (std::system("command -v parallel >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "GNU parallel is not installed";
    const std::string script = std::string(HM_TEST_DATA) + "/../../scripts/solve-parallel";
    const Outcome run = Shell(script + " --jobs 3 --cli " + HM_CLI_PATH + " " + Path("out") + " " +
                              Path("set.xsb") + " -- --method push");
    EXPECT_EQ(run.status, 1) << run.err;  // level 3 has no solution
    const Outcome one = Cli("solve " + Path("set.xsb") + " --json --method push --jobs 1");
    EXPECT_EQ(Stable(Bytes(Path("out/results.jsonl"))), Stable(one.out));
    // Resumed, it runs nothing again and merges the same.
    EXPECT_EQ(Shell(script + " --resume --jobs 3 --cli " + HM_CLI_PATH + " " + Path("out") + " " +
                    Path("set.xsb") + " -- --method push")
                  .status,
              1);
    EXPECT_EQ(Lines(Bytes(Path("out/lines.tsv"))).size(), 6u);
    EXPECT_EQ(Stable(Bytes(Path("out/results.jsonl"))), Stable(one.out));
}

TEST_F(BatchTest, ListGivesEveryLevelAndJsonStaysUtf8) {
    Write("titled.xsb", "Title: caf\xc3\xa9 \xff\xfe\n" +
                            Bytes(std::string(HM_TEST_DATA) + "/microban1-002.xsb") +
                            "\n\n; second\n#####\n#@$.#\n#####\n");
    const Outcome text = Cli("list " + Path("titled.xsb"));
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out,
              "level=1 width=6 height=7 boxes=3 title=caf\xc3\xa9 \xff\xfe\n"
              "level=2 width=5 height=3 boxes=1 title=second\n");
    const Outcome json = Cli("list " + Path("titled.xsb") + " --json");
    EXPECT_TRUE(IsUtf8(json.out));
    EXPECT_NE(json.out.find("\"level\":1,\"title\":\"caf\xc3\xa9 \\ufffd\\ufffd\",\"width\":6,"
                            "\"height\":7,\"boxes\":3}"),
              std::string::npos)
        << json.out;

    // A file name that is not UTF-8; the Chinese messages stay as they are.
    Write("bad\xff.xsb", "######\n#@.$ #\n######\n");
    const Outcome solved = Cli("solve '" + Path("bad\xff.xsb") + "' --json --lang zh");
    EXPECT_EQ(solved.status, 1);
    EXPECT_TRUE(IsUtf8(solved.out));
    EXPECT_NE(solved.out.find("bad\\ufffd.xsb\""), std::string::npos) << solved.out;
    EXPECT_NE(solved.out.find("证明无解。"), std::string::npos) << solved.out;
}

TEST_F(BatchTest, LimitsAndOptionsMeanTheSameForEveryMethod) {
    const std::string easy = std::string(HM_TEST_DATA) + "/microban1-002.xsb";
    const std::string hard = std::string(HM_TEST_DATA) + "/microban1-153.xsb";
    for (const char* method : {"any", "push", "push-move", "move-push", "strong"}) {
        const std::string m = std::string(" --method ") + method;
        // 0 states is no limit; seconds take decimals.
        EXPECT_NE(Cli("solve " + easy + m + " --max-states 0 --time 1.5").out.find(" code=0 "),
                  std::string::npos)
            << method;
        // Tiny budgets end a long search at its limit with code 11.
        EXPECT_NE(Cli("solve " + hard + m + " --max-states 1").out.find(" code=11 "),
                  std::string::npos)
            << method;
        EXPECT_NE(Cli("solve " + hard + m + " --time 0.01").out.find(" code=11 "),
                  std::string::npos)
            << method;
        // The man cannot end on a wall or outside the level.
        for (const char* square : {"0,0", "59,59"})
            EXPECT_EQ(Cli("solve " + easy + m + " --end-man " + square).status, 2) << method;
        // any, push and strong: the man can walk there at the end; the move-counting
        // methods: the last push leaves him there.
        const bool walks = std::string(method) == "any" || std::string(method) == "push" ||
                           std::string(method) == "strong";
        EXPECT_EQ(Cli("solve " + easy + m + " --end-man 4,1").status, walks ? 0 : 1) << method;
    }
    // The jobs of --jobs solve under the same options: the method and the man's final
    // square reach every process.
    const Outcome jobs =
        Cli("solve " + easy + " " + easy + " --method move-push --end-man 4,1 --jobs 2");
    EXPECT_EQ(jobs.status, 1);
    const std::vector<std::string> lines = Lines(jobs.out);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); i += 2)
        EXPECT_NE(lines[i].find(" method=move-push code=10 "), std::string::npos) << lines[i];
    EXPECT_EQ(Cli("solve " + easy + " --method method1 --time 0.5").status, 0);
    EXPECT_EQ(Cli("solve " + easy + " --method method1 --max-states 0").status, 2);
    EXPECT_EQ(Cli("solve " + easy + " --method method1 --end-man 4,1").status, 2);
    for (const char* bad : {"-1", "1e3", ".5", "x"})
        EXPECT_EQ(Cli("solve " + easy + " --time " + bad).status, 2) << bad;
}

TEST_F(BatchTest, AFailedWriteToStandardOutputIsAnError) {
    for (const char* jobs : {"1", "3"}) {
        const Outcome full =
            Cli("solve " + Path("set.xsb") + " --jobs " + std::string(jobs) + " >/dev/full");
        EXPECT_EQ(full.status, 2) << jobs;
        EXPECT_NE(full.err.find("cannot write to standard output"), std::string::npos) << full.err;
    }
    EXPECT_EQ(Cli("list " + Path("set.xsb") + " >/dev/full").status, 2);
}

TEST_F(BatchTest, ReplayingALongAnswerKeepsOnePosition) {
    // 23 bytes that stand for 800003 pushes: a board per push would take gigabytes.
    Write("room.xsb", "#######\n#     #\n# @$  #\n#    .#\n#######\n");
    Write("long.txt", "400000(RurrdLulld)RRurD");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(HM_CLI_PATH, HM_CLI_PATH, "verify", Path("room.xsb").c_str(),
                Path("long.txt").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_LT(usage.ru_maxrss, 400 * 1024) << "kilobytes";
    EXPECT_EQ(Cli("verify " + Path("room.xsb") + " " + Path("long.txt")).out,
              "code=0 pushes=800003 moves=4000005 solved\n");

    // The same text, shorter, written out as an answer file state by state and read back.
    Write("short.txt", "3(RurrdLulld)RRurD");
    ASSERT_EQ(
        Cli("convert " + Path("short.txt") + " " + Path("a.Slv") + " --level " + Path("room.xsb"))
            .status,
        0);
    EXPECT_EQ(Cli("verify " + Path("room.xsb") + " " + Path("a.Slv")).out,
              "code=0 pushes=9 moves=35 solved\n");
    ASSERT_EQ(Cli("convert " + Path("a.Slv") + " " + Path("a.txt")).status, 0);
    EXPECT_EQ(Cli("verify " + Path("room.xsb") + " " + Path("a.txt")).out,
              "code=0 pushes=9 moves=35 solved\n");
}

TEST_F(BatchTest, WithAPhaseSkippedNoAnswerTextIsPrinted) {
    // A goal room behind the corridor at column 7: the answer of one phase does not
    // replay from the level's start, so it is not given out as one.
    Write("gate.xsb",
          "##############\n#     ##     #\n# $ $  #  .  #\n#  @ $    .  #\n#      #  .  #\n"
          "#      ##    #\n##############\n");
    for (const char* phase : {"1", "2"}) {
        const Outcome run = Cli("solve " + Path("gate.xsb") + " --skip-phase " + phase);
        EXPECT_EQ(run.status, 0) << phase;
        EXPECT_NE(run.out.find(" code=0 pushes=0 moves=0 "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\nlurd=\n"), std::string::npos) << run.out;
    }
    EXPECT_NE(Cli("solve " + Path("gate.xsb")).out.find(" code=0 pushes=23 "), std::string::npos);
}

// The streaming replay and reader against the ones that hold every board.
TEST(StreamingReplay, AgreesWithTheReplayThatKeepsEveryBoard) {
    std::ifstream in(std::string(HM_TEST_DATA) + "/microban1-001.xsb");
    hm::GBoard start;
    ASSERT_EQ(hm::ReadXsb(in, start), hm::XSB_OK);
    hm::TakeManFromCells(start);
    for (const hm::test::RunLengthCase& c : hm::test::RUN_LENGTH_CASES) {
        hm::BoardArray answer;
        const hm::ReplayResult kept = hm::ReplayLurdInput(answer, start, c.text);
        int pushes = 0;
        hm::BoardArray streamed;
        streamed.Add(start);
        const hm::ReplayResult check = hm::CheckLurdInput(start, c.text, [&](const hm::GBoard& b) {
            ++pushes;
            streamed.Add(b);
        });
        EXPECT_EQ(check.code, kept.code) << c.text;
        EXPECT_EQ(check.position, kept.position) << c.text;
        EXPECT_EQ(check.pushes, kept.pushes) << c.text;
        EXPECT_EQ(check.moves, kept.moves) << c.text;
        if (kept.code != hm::LURD_OK) continue;
        EXPECT_EQ(pushes, kept.pushes);
        // The answer file read state by state gives the text the whole answer gives.
        std::ostringstream file;
        hm::WriteAnswerFile(file, -1, -1, answer);
        std::istringstream back(file.str());
        const hm::AnswerFileText text = hm::ReadAnswerFileText(back);
        const hm::LurdText whole = hm::BuildLurd(answer, start.manX, start.manY);
        EXPECT_EQ(text.lurd.text, whole.text) << c.text;
        EXPECT_EQ(text.lurd.pushes, whole.pushes);
        EXPECT_EQ(text.lurd.badStep, 0);
    }
}

TEST(AnswerCheck, OnlyAnAnswerThatReplaysToSolvedIsHandedOut) {
    std::ifstream in(std::string(HM_TEST_DATA) + "/microban1-001.xsb");
    hm::GBoard start;
    ASSERT_EQ(hm::ReadXsb(in, start), hm::XSB_OK);
    hm::TakeManFromCells(start);
    std::string why;
    const std::string good = "dlUrrrdLullddrUluRuulDrddrruLdlUU";
    EXPECT_TRUE(hm::cli::AnswerReplays(start, good, why));
    // A builder that lost a step, and one that stopped short.
    EXPECT_FALSE(hm::cli::AnswerReplays(start, "dlUrrrdLullddrUluRuulDrdd" + good.substr(26), why));
    EXPECT_NE(why.find("Internal error"), std::string::npos) << why;
    EXPECT_FALSE(hm::cli::AnswerReplays(start, good.substr(0, 20), why));
    EXPECT_NE(why.find("Internal error"), std::string::npos) << why;
    // The man's final square of --end-man: he walks anywhere on the floor after the last
    // push, but not onto a box or a wall.
    struct EndCase {
        int x, y;
        bool reached;
    };
    for (const EndCase& c :
         {EndCase{4, 4, true}, EndCase{1, 1, true}, EndCase{2, 1, false}, EndCase{0, 0, false}}) {
        why.clear();
        EXPECT_EQ(hm::cli::AnswerReplays(start, good, why, c.x, c.y), c.reached)
            << c.x << ',' << c.y;
        EXPECT_EQ(why.find("Internal error") != std::string::npos, !c.reached) << why;
    }
}

}  // namespace
