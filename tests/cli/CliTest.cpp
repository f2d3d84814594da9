// End-to-end checks of haulmark-cli verify and convert: the program is run as a user
// runs it, and its one line of output and exit status are checked.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/RunLengthCases.h"

namespace {

// Runs the command-line program through a shell and compares its standard output, exit status and
// written files with expected values, for verify, convert, optimize and solve. Each test writes
// its inputs into a scratch folder of its own, starts the program through one helper and reads
// results back as raw bytes. Answers produced by solve, and the one optimize writes out, are fed
// back to verify, so they are judged by a replay as well as by their text. Throughout, status 0
// means success, 1 means the input was read but gave no solution, and 2 means bad usage or
// unreadable input.
struct CliRun {
    int status = -1;
    std::string out;
};

// The arguments go into a shell command unquoted, so a path holding a space would split in two.
// Standard error is discarded, which is why tests of failing runs can expect empty output. If the
// pipe cannot be opened, the status stays -1, a value no expectation uses.
CliRun Cli(const std::string& arguments) {
    CliRun run;
    std::string command = std::string(HM_CLI_PATH) + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
    // The loop above has read to end of file, so the child is not cut off while still writing.
    // pclose waits for it and returns a wait status, not the exit code itself, hence the macros
    // below.
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Data(const std::string& name) {
    return std::string(HM_TEST_DATA) + "/" + name;
}

// Binary mode keeps the carriage returns and zero bytes that the format checks compare. A file
// that cannot be opened yields an empty string, not an error.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests can reuse file names such as closed.xsb
        // without meeting each other's files.
        dir = std::filesystem::temp_directory_path() /
              (std::string("hm-cli-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run left behind if it ended before TearDown; a stale file could
        // otherwise satisfy a check.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program is started. An existing file is replaced, so loops can reuse
        // one name.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::filesystem::path dir;
};

TEST_F(CliTest, VerifyReplaysMicrobanAnswersSolved) {
    struct Case {
        const char* level;
        const char* line;
    } cases[] = {
        {"microban1-001", "code=0 pushes=8 moves=33 solved\n"},
        {"microban1-002", "code=0 pushes=3 moves=16 solved\n"},
        {"microban1-003", "code=0 pushes=13 moves=41 solved\n"},
    };
    for (const auto& c : cases) {
        CliRun run = Cli("verify " + Data(std::string(c.level) + ".xsb") + " " +
                         Data(std::string(c.level) + ".sol"));
        EXPECT_EQ(run.status, 0) << c.level;
        EXPECT_EQ(run.out, c.line) << c.level;
    }
}

TEST_F(CliTest, VerifyExitStatusForUnsolvedRefusedAndMalformedAnswers) {
    // The count applies to the letter after it: dlu3rdl is d l u r r r d l, the 8 moves expected
    // below.
    Write("short.txt", "dlu3rdl");
    // Three letters are played before the x, so the counts read moves=3 and the refusal names
    // character 4, counting from 1.
    Write("bad.txt", "dlux");
    // A group that is never closed and, in the next file, a count with no letter after it are
    // malformed text: status 2 and no result line, unlike a readable answer that fails in play.
    Write("open.txt", "2(dl");
    Write("count.txt", "dl3");
    struct Case {
        const char* answer;
        int status;
        const char* out;
    } cases[] = {
        {"short.txt", 1, "code=2 pushes=2 moves=8 unsolved\n"},
        {"bad.txt", 1, "code=1 pushes=1 moves=3 refused at character 4\n"},
        {"open.txt", 2, ""},
        {"count.txt", 2, ""},
        {"missing.txt", 2, ""},
    };
    for (const auto& c : cases) {
        CliRun run = Cli("verify " + Data("microban1-001.xsb") + " " + Path(c.answer));
        EXPECT_EQ(run.status, c.status) << c.answer;
        EXPECT_EQ(run.out, c.out) << c.answer;
    }
    EXPECT_EQ(Cli("verify " + Data("microban1-001.xsb")).status, 2);
    EXPECT_EQ(
        Cli("verify " + Data("microban1-001.xsb") + " " + Path("short.txt") + " --level 2").status,
        2);
}

TEST_F(CliTest, VerifyReadsPlainAndRunLengthTextAsTheApplicationDoes) {
    for (const hm::test::RunLengthCase& c : hm::test::RUN_LENGTH_CASES) {
        Write("answer.txt", c.text);
        CliRun run = Cli("verify " + Data("microban1-001.xsb") + " " + Path("answer.txt"));
        // Malformed text produces no result line, so there are no counts to compare and the rest
        // of the loop body is skipped.
        if (c.malformed) {
            EXPECT_EQ(run.status, 2) << c.text;
            EXPECT_EQ(run.out, "") << c.text;
            continue;
        }
        std::string outcome = c.code == 0   ? "solved"
                              : c.code == 2 ? "unsolved"
                                            : "refused at character " + std::to_string(c.position);
        EXPECT_EQ(run.out, "code=" + std::to_string(c.code) +
                               " pushes=" + std::to_string(c.pushes) +
                               " moves=" + std::to_string(c.moves) + " " + outcome + "\n")
            << c.text;
        EXPECT_EQ(run.status, c.code == 0 ? 0 : 1) << c.text;
    }
}

TEST_F(CliTest, ConvertRoundTripsLevelsAndAnswers) {
    // XSB -> native -> XSB: the level text comes back with the same squares.
    ASSERT_EQ(Cli("convert " + Data("microban1-002.xsb") + " " + Path("a.hmd")).status, 0);
    // A 6 x 7 level: 12 + 16 + 42 bytes, starting with the magic.
    std::string native = Bytes(Path("a.hmd"));
    // The 12 bytes are the magic and two 32-bit destination coordinates; the 16 are height, width
    // and the man's x and y; the 42 are one byte per square.
    ASSERT_EQ(native.size(), 70u);
    EXPECT_EQ(native.substr(0, 4), "KRVA");
    ASSERT_EQ(Cli("convert " + Path("a.hmd") + " " + Path("b.xsb")).status, 0);
    ASSERT_EQ(Cli("convert " + Path("b.xsb") + " " + Path("c.hmd")).status, 0);
    // Equal bytes after passing through text show that the text form loses nothing of this level.
    EXPECT_EQ(Bytes(Path("c.hmd")), native);
    EXPECT_EQ(Bytes(Path("b.xsb")),
              "######\r\n#    #\r\n# #@ #\r\n# $* #\r\n# .* #\r\n#    #\r\n######");

    // LURD (run-length) -> answer file -> LURD: the answer text verifies solved.
    ASSERT_EQ(Cli("convert " + Data("microban1-001.sol") + " " + Path("s.Slv") + " --level " +
                  Data("microban1-001.xsb"))
                  .status,
              0);
    ASSERT_EQ(Cli("convert " + Path("s.Slv") + " " + Path("s.txt")).status, 0);
    // The run-length source comes back fully spelled out: 33 letters, 8 of them capitals, matching
    // the moves=33 pushes=8 that verify reports.
    EXPECT_EQ(Bytes(Path("s.txt")), "dlUrrrdLullddrUluRuulDrddrruLdlUU");
    EXPECT_EQ(Cli("verify " + Data("microban1-001.xsb") + " " + Path("s.Slv")).out,
              "code=0 pushes=8 moves=33 solved\n");
    ASSERT_EQ(Cli("convert " + Path("s.txt") + " " + Path("t.Slv") + " --level " +
                  Data("microban1-001.xsb"))
                  .status,
              0);
    EXPECT_EQ(Bytes(Path("t.Slv")), Bytes(Path("s.Slv")));
}

TEST_F(CliTest, ConvertRefusesBadInputAndKeepsTheTarget) {
    Write("keep.txt", "old");
    // The text differs from the real header only in its last letter. The length byte is a separate
    // literal because the B after it is a hex digit and would be taken into the escape.
    Write("bad.Slv", std::string("\x0e") + "BOX_SOLVE_FILX" + std::string(12, '\0'));
    EXPECT_EQ(Cli("convert " + Path("bad.Slv") + " " + Path("keep.txt")).status, 2);
    EXPECT_EQ(Cli("convert " + Data("microban1-001.sol") + " " + Path("keep.txt")).status, 2);
    // Checked after both refusals: neither may have truncated or replaced the existing target.
    EXPECT_EQ(Bytes(Path("keep.txt")), "old");
    EXPECT_EQ(Cli("convert " + Path("missing.xsb") + " " + Path("x.hmd")).status, 2);
    EXPECT_FALSE(std::filesystem::exists(Path("x.hmd")));
}

}  // namespace

TEST_F(CliTest, OptimizeShortensAnAnswerAndWritesItOut) {
    Write("level.xsb", "########\n#@ $  .#\n#      #\n########");
    // The detour pushes the box right, walks round it, pushes it back and starts again: 14 letters
    // with 5 pushes. The box stands three squares left of the goal, so one step and three pushes,
    // rRRR, are enough.
    Write("wasteful.txt", "rRdrruLdlluRRR");
    CliRun run = Cli("optimize " + Path("level.xsb") + " " + Path("wasteful.txt") +
                     " --mode move-push --out " + Path("short.txt"));
    EXPECT_EQ(run.status, 0);
    // The elapsed time varies from run to run, so the comparison stops just before it.
    EXPECT_EQ(run.out.substr(0, run.out.find(" seconds=")),
              "pushes_before=5 moves_before=14 pushes_after=3 moves_after=4");
    EXPECT_EQ(Bytes(dir / "short.txt"), "rRRR");
    EXPECT_EQ(Cli("verify " + Path("level.xsb") + " " + Path("short.txt")).status, 0);

    // The thorough mode gives the same shortest answer; its budget needs --thorough.
    CliRun thorough = Cli("optimize " + Path("level.xsb") + " " + Path("wasteful.txt") +
                          " --mode move-push --thorough --time 0.5");
    EXPECT_EQ(thorough.status, 0);
    // The trailing space keeps a longer number such as 40 from matching. With no --out given, the
    // answer is looked for in the output as a lurd line.
    EXPECT_NE(thorough.out.find("moves_after=4 "), std::string::npos) << thorough.out;
    EXPECT_NE(thorough.out.find("\nlurd=rRRR\n"), std::string::npos) << thorough.out;
    EXPECT_EQ(
        Cli("optimize " + Path("level.xsb") + " " + Path("wasteful.txt") + " --time 5").status, 2);
    // The budget is plain decimal seconds from 0.1 on.
    for (const char* budget : {"0", "0.05", ".5", "5.", "1e3", "-1", "2..5", "90000", "x"})
        EXPECT_EQ(Cli("optimize " + Path("level.xsb") + " " + Path("wasteful.txt") +
                      " --thorough --time " + budget)
                      .status,
                  2)
            << budget;

    // An answer that does not solve the level, and usage errors.
    Write("unsolved.txt", "rR");
    EXPECT_EQ(Cli("optimize " + Path("level.xsb") + " " + Path("unsolved.txt")).status, 1);
    EXPECT_EQ(
        Cli("optimize " + Path("level.xsb") + " " + Path("wasteful.txt") + " --boxes 1").status, 2);
    EXPECT_EQ(
        Cli("optimize " + Path("level.xsb") + " " + Path("wasteful.txt") + " --mode fast").status,
        2);
    EXPECT_EQ(Cli("optimize " + Path("level.xsb")).status, 2);
}

TEST_F(CliTest, SolvePrintsOneLinePerLevelAndItsAnswerVerifies) {
    for (const char* method : {"any", "push", "push-move", "move-push", "method1", "strong"}) {
        CliRun run = Cli("solve " + Data("microban1-002.xsb") + " --method " + method);
        EXPECT_EQ(run.status, 0) << method;
        ASSERT_NE(run.out.find(" code=0 "), std::string::npos) << run.out;
        auto lurd = run.out.find("\nlurd=");
        ASSERT_NE(lurd, std::string::npos);
        Write("answer.txt", run.out.substr(lurd + 6, run.out.size() - lurd - 7));
        CliRun check = Cli("verify " + Data("microban1-002.xsb") + " " + Path("answer.txt"));
        EXPECT_EQ(check.status, 0) << method << ": " << check.out;
    }
    // The known solution pushes 3 times; no optimal method may do worse.
    CliRun push = Cli("solve " + Data("microban1-002.xsb") + " --method push --json");
    EXPECT_NE(push.out.find("\"pushes\":3,"), std::string::npos) << push.out;

    // --optimize hands the found answer to the thorough optimizer: the line gives both
    // lengths, and the answer handed out still solves the level.
    CliRun optimized = Cli("solve " + Data("microban1-003.xsb") + " --optimize --json");
    EXPECT_EQ(optimized.status, 0);
    auto number = [&optimized](const std::string& field) {
        auto at = optimized.out.find("\"" + field + "\":");
        return at == std::string::npos ? -1
                                       : std::atoi(optimized.out.c_str() + at + field.size() + 3);
    };
    EXPECT_GT(number("found_moves"), 0) << optimized.out;
    EXPECT_LE(number("moves"), number("found_moves"));
    auto lurdAt = optimized.out.find("\"lurd\":\"");
    ASSERT_NE(lurdAt, std::string::npos);
    std::string lurd = optimized.out.substr(lurdAt + 8);
    Write("optimized.txt", lurd.substr(0, lurd.find('"')));
    EXPECT_EQ(Cli("verify " + Data("microban1-003.xsb") + " " + Path("optimized.txt")).status, 0);
    EXPECT_EQ(Cli("solve " + Data("microban1-003.xsb") + " --optimize-time 5").status, 2);

    Write("closed.xsb", "######\n#@.$ #\n######");
    CliRun unsolvable = Cli("solve " + Path("closed.xsb") + " --lang zh");
    EXPECT_EQ(unsolvable.status, 1);
    EXPECT_NE(unsolvable.out.find("证明无解。"), std::string::npos) << unsolvable.out;
    EXPECT_EQ(Cli("solve " + Path("missing.xsb")).status, 2);
    EXPECT_EQ(Cli("solve " + Data("microban1-002.xsb") + " --method fastest").status, 2);
    EXPECT_EQ(Cli("solve " + Data("microban1-002.xsb") + " --max-states x").status, 2);
    // The strong solver's own options go with it alone.
    EXPECT_EQ(Cli("solve " + Data("microban1-002.xsb") + " --threads 2").status, 2);
    EXPECT_EQ(Cli("solve " + Data("microban1-002.xsb") + " --method strong --threads 3").status, 2);
    EXPECT_EQ(Cli("solve " + Data("microban1-002.xsb") + " --strategy fess").status, 2);
    EXPECT_EQ(Cli("solve " + Data("microban1-002.xsb") + " --method strong --strategy x").status,
              2);
    EXPECT_EQ(Cli("solve " + Data("microban1-002.xsb") + " --method strong --strategy fess").status,
              0);
    EXPECT_EQ(Cli("solve " + Path("closed.xsb") + " --method strong --time 5").status, 1);
}

TEST_F(CliTest, SolveWithMethod1ReportsItsOwnCodesAndMessages) {
    // One push to the right would solve this level, so only its 13 columns stand in the way; the
    // refusal is reported with status 1, not as a usage error.
    Write("wide.xsb", "#############\n#@$.        #\n#############");
    CliRun wide = Cli("solve " + Path("wide.xsb") + " --method method1 --json");
    EXPECT_EQ(wide.status, 1);
    EXPECT_NE(wide.out.find("\"method\":\"method1\",\"code\":99,\"message\":\"The width is too "
                            "large.\""),
              std::string::npos)
        << wide.out;
    Write("closed.xsb", "######\n#@.$ #\n######");
    CliRun closed = Cli("solve " + Path("closed.xsb") + " --method method1 --lang zh");
    EXPECT_EQ(closed.status, 1);
    EXPECT_NE(closed.out.find(" code=3 "), std::string::npos) << closed.out;
    EXPECT_NE(closed.out.find("证明无解。"), std::string::npos) << closed.out;
}
