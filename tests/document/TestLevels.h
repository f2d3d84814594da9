#pragma once
// Small levels and a fresh process state for the document tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "board/Board.h"
#include "board/Xsb.h"
#include "document/Commands.h"
#include "document/Document.h"
#include "framework/Headless.h"
#include "framework/Language.h"
#include "framework/Options.h"
#include "solver4/SolverState.h"

namespace hm::test {

// Two boxes; the man must walk around to push the second one home.
constexpr const char* TWO_BOXES =
    "########\n"
    "#@$  . #\n"
    "#  $   #\n"
    "#   .  #\n"
    "########";

// A level in editing form; sets the level size.
inline GBoard Level(const std::string& xsb) {
    std::istringstream in(xsb);
    GBoard board;
    int code = ReadXsb(in, board);
    EXPECT_EQ(code, XSB_OK) << xsb;
    TakeManFromCells(board);
    return board;
}

// The position as XSB rows joined by line feeds.
inline std::string Rows(const GBoard& board) {
    std::ostringstream out;
    WriteXsb(out, board);
    std::string text = out.str();
    for (size_t at; (at = text.find('\r')) != std::string::npos;) text.erase(at, 1);
    return text;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Every test starts from the initial level size, English, Method1 off, default options,
// headless services it can script, a fresh document and an empty temporary folder.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBoardSize();
        AppLanguage().m_bChinese = false;
        g_bMethod1Enabled = false;
        PersistedOptions() = Options{};
        ResetSolverSettings();
        SetFramework(&fw);
        doc = std::make_unique<CTolvaneDoc>();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("hm-doc-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        doc.reset();
        SetFramework(nullptr);
        ResetBoardSize();
        AppLanguage().m_bChinese = false;
        g_bMethod1Enabled = false;
        PersistedOptions() = Options{};
        ResetSolverSettings();
        std::filesystem::remove_all(dir);
    }

    // Opens a level text through the XSB open command.
    void OpenXsb(const std::string& xsb, const std::string& title = "level") {
        auto path = dir / (title + ".xsb");
        WriteBytes(path, xsb);
        fw.openChoices.push_back(FileChoice{path.string(), title});
        ASSERT_TRUE(doc->Execute(ID_OPEN_XSB));
    }

    // Loads a LURD text through the load command.
    void LoadLurd(const std::string& text) {
        fw.lurdInputDialog = [text](LurdInputDialogData& data) {
            data.text = text;
            return true;
        };
        ASSERT_TRUE(doc->Execute(ID_LOAD_LURD));
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    HeadlessServices fw;
    std::unique_ptr<CTolvaneDoc> doc;
    std::filesystem::path dir;
};

// A room with the man left of a box and a goal further right:
//   #######
//   #@$ . #
//   #     #
//   #######
inline const char* ROOM = "#######\n#@$ . #\n#     #\n#######";

}  // namespace hm::test
