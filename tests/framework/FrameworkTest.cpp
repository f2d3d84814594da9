#include <gtest/gtest.h>

#include <sstream>

#include "framework/Archive.h"
#include "framework/Headless.h"
#include "framework/Language.h"
#include "framework/Options.h"

namespace hm {
namespace {

TEST(Language, LocaleNamesThatSelectSimplifiedChinese) {
    struct Case {
        const char* locale;
        bool chinese;
    } cases[] = {
        {"zh_CN.UTF-8", true},  {"zh_SG", true},     {"zh_TW.UTF-8", false},
        {"en_US.GBK", true},    {"C.gb18030", true}, {"xx.GB2312@euro", true},
        {"en_US.UTF-8", false}, {"C", false},        {"zh_HK.UTF-8", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSimplifiedChineseLocale(c.locale), c.chinese) << c.locale;
}

TEST(Language, FirstSetVariableDecides) {
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "en_US.UTF-8", 1);
    ::setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_FALSE(DetectChineseFromEnvironment());
    ::unsetenv("LC_MESSAGES");
    EXPECT_TRUE(DetectChineseFromEnvironment());
    ::setenv("LC_ALL", "C", 1);
    EXPECT_FALSE(DetectChineseFromEnvironment());
    AppLanguage().m_bChinese = true;
    EXPECT_STREQ(Pick("Yes", "是"), "是");
    AppLanguage().m_bChinese = false;
    EXPECT_STREQ(Pick("Yes", "是"), "Yes");
}

TEST(Archive, LittleEndianRoundTripAndEndOfFile) {
    std::ostringstream out;
    CArchive writer(out);
    writer.WriteInt32(-2);
    writer.WriteInt32(0x01020304);
    writer.WriteByte(0xAB);
    writer.WriteString("Box");
    const std::string bytes = out.str();
    ASSERT_EQ(bytes, std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01\xAB\x03"
                                 "Box",
                                 13));

    std::istringstream in(bytes);
    CArchive reader(in);
    EXPECT_EQ(reader.ReadInt32(), -2);
    EXPECT_EQ(reader.ReadInt32(), 0x01020304);
    EXPECT_EQ(reader.ReadByte(), 0xAB);
    EXPECT_EQ(reader.ReadString(), "Box");
    try {
        reader.ReadByte();
        FAIL() << "read past the end";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::END_OF_FILE);
    }
    std::istringstream shortInt(std::string("\x01\x02", 2));
    CArchive shortReader(shortInt);
    EXPECT_THROW(shortReader.ReadInt32(), ArchiveError);
}

TEST(ProgressLog, KeepsTheLastFifteenNonEmptyLines) {
    ProgressLog log;
    for (int i = 1; i <= 20; ++i) log.AddLine(std::to_string(i));
    std::string expected;
    for (int i = 6; i <= 20; ++i) expected += std::to_string(i) + "\n";
    EXPECT_EQ(log.Text(), expected);
    log.AddLine("");
    log.AddLine("\nOptimizing 1-4 of 9.");
    EXPECT_TRUE(log.Text().ends_with("19\n20\n\nOptimizing 1-4 of 9.\n")) << log.Text();
    for (int i = 0; i < 15; ++i) log.AddLine("");
    EXPECT_EQ(log.Text(), "");
}

TEST(Headless, ProgressSinkIsHarmlessWithoutARunAndCancelIsReadOnce) {
    ProgressAddLine("nobody listens");
    ProgressPump();
    EXPECT_FALSE(ProgressCancelRequested());

    HeadlessServices services;
    services.OpenProgress("Now solving...");
    services.progress.cancelOnPump = [](int pump) { return pump == 2; };
    ProgressAddLine("a");
    ProgressPump();
    EXPECT_FALSE(ProgressCancelRequested());
    ProgressPump();
    EXPECT_TRUE(ProgressCancelRequested());
    EXPECT_FALSE(ProgressCancelRequested());
    services.CloseProgress();
    EXPECT_EQ(CurrentProgress(), nullptr);
    ASSERT_EQ(services.closedRuns.size(), 1u);
    EXPECT_EQ(services.closedRuns[0], std::vector<std::string>{"a"});
}

TEST(Headless, ScriptedAnswersAndDialogRangeChecks) {
    HeadlessServices services;
    services.yesNoAnswers = {true};
    EXPECT_TRUE(services.YesNoBox("Keep?"));
    EXPECT_FALSE(services.YesNoBox("Again?"));  // no answer left: No
    EXPECT_FALSE(services.OpenFileDialog({}).has_value());

    SizeDialogData size{6, 8};
    services.sizeDialog = [](SizeDialogData& d) {
        d.width = 61;
        return true;
    };
    EXPECT_FALSE(services.RunSizeDialog(size));
    EXPECT_EQ(size.width, 8);
    services.sizeDialog = [](SizeDialogData& d) {
        d.width = 60;
        d.height = 3;
        return true;
    };
    EXPECT_TRUE(services.RunSizeDialog(size));
    EXPECT_EQ(size.width, 60);

    OptimizeDialogData optimize;
    services.optimizeDialog = [](OptimizeDialogData& d) {
        d.numBoxes = 1;
        return true;
    };
    EXPECT_FALSE(services.RunOptimizeDialog(optimize));
    EXPECT_EQ(services.messages.size(), 4u);  // two questions, two range refusals
}

TEST(Options, DefaultsThenPersistedValues) {
    HeadlessServices services;
    Options options;
    options.Load(services);
    EXPECT_EQ(options.solver4MaxVolumeTime, 10);
    EXPECT_EQ(options.optimizerNumBoxChange, 4);
    EXPECT_FALSE(options.optimizerFullOptimize);
    EXPECT_FALSE(options.optimizerThorough);
    options.optimizerFullOptimize = true;
    options.optimizerMaxNodes = 1000000;
    options.optimizerThorough = true;
    options.Save(services);
    EXPECT_EQ(services.settings.at("Options/Optimizer_FullOptimize"), 1);
    EXPECT_EQ(services.settings.at("Options/Optimizer_Thorough"), 1);
    EXPECT_EQ(services.settings.size(), 8u);
    services.settings["Options/Optimizer_FullOptimize"] = 7;  // any non-zero reads as true
    Options reread;
    reread.Load(services);
    EXPECT_TRUE(reread.optimizerFullOptimize);
    EXPECT_EQ(reread.optimizerMaxNodes, 1000000);
    EXPECT_TRUE(reread.optimizerThorough);
}

}  // namespace
}  // namespace hm
