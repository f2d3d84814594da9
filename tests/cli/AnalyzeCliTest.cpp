// haulmark-cli analyze, run as a program: exit status, output and error messages.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/Json.h"

namespace hm::cli {
namespace {

struct CliRun {
    int status = -1;
    std::string out;  // standard output and standard error together
};

CliRun RunCli(const std::string& args) {
    CliRun run;
    std::string command = std::string(HM_CLI_PATH) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class AnalyzeCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("hm_analyze_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::filesystem::path dir;
};

constexpr const char* GOAL_CORRIDOR =
    "##########\n"
    "#    #####\n"
    "# $$$ ...#\n"
    "#  @ #####\n"
    "##########\n";

TEST_F(AnalyzeCli, PictureOfALevel) {
    CliRun run = RunCli("analyze " + Write("corridor.xsb", GOAL_CORRIDOR));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("#x$$$G...#"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("goal room: gate (5,2), goal room to the right"), std::string::npos);
    EXPECT_NE(run.out.find("goal classes: 3"), std::string::npos);
    EXPECT_NE(run.out.find("Static analysis end."), std::string::npos);
}

TEST_F(AnalyzeCli, CollectionLevelAsJson) {
    std::string file = Write("set.txt",
                             "; two levels\n\n"
                             "#####\n#@$.#\n#####\n"
                             "Title: first\n\n" +
                                 std::string(GOAL_CORRIDOR) + "Title: second\n");
    CliRun run = RunCli("analyze " + file + " --level 2 --json");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("{\"file\":"), 0u) << run.out;
    EXPECT_NE(run.out.find("\"level\":2,"), std::string::npos);
    EXPECT_NE(run.out.find("\"gate\":{\"square\":[5,2],\"dir\":\"right\"}"), std::string::npos);
    EXPECT_NE(run.out.find("\"goalClasses\":[[[6,2]],[[7,2]],[[8,2]]]"), std::string::npos);
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);  // one object, one line
}

TEST_F(AnalyzeCli, InvalidLevelAndInputErrors) {
    CliRun bad = RunCli("analyze " + Write("open.xsb", "#####\n#@$. \n#####\n"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("The game field is not enclosed by wall."), std::string::npos);

    struct Case {
        std::string args;
        const char* says;
    } cases[] = {
        {"analyze " + (dir / "missing.xsb").string(), "missing.xsb"},
        {"analyze", "no LEVEL"},
        {"analyze a.xsb b.xsb", "exactly one LEVEL"},
        {"analyze " + Write("one.xsb", GOAL_CORRIDOR) + " --level 0", "--level"},
        {"analyze " + Write("two.xsb", GOAL_CORRIDOR) + " --level 2", "not 2"},
        {"analyze " + Write("three.xsb", GOAL_CORRIDOR) + " --depth 3", "--depth"},
        {"analyze " + Write("empty.xsb", ""), "no level"},
    };
    for (const auto& c : cases) {
        CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
    }
}

TEST(Json, StringEscapes) {
    EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonString("\n\t\r\b\f"), "\"\\n\\t\\r\\b\\f\"");
    EXPECT_EQ(JsonString(std::string("\x01\x1f", 2)), "\"\\u0001\\u001f\"");
    EXPECT_EQ(JsonString("静态"), "\"静态\"");
}

}  // namespace
}  // namespace hm::cli
