// qvse: the main program's command line from its arguments, the poll
// interval of the start, and the calls it refuses without starting anything.
#include "LinkTestHost.h"
#include "SdkText.h"

#include <FileSystem.h>
#include <ProgramFolder.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <string>

namespace {

using cadhost::sdk::toSdkText;

class MainProgramLinkCommandLine : public LinkTestHost {
protected:
    std::u16string handleDigits() const { return toSdkText(std::to_string(adsw_acadMainWnd())); }
    std::string handleText() const { return std::to_string(adsw_acadMainWnd()); }
};

TEST_F(MainProgramLinkCommandLine, BuildsProgramModeHandleAndFurtherStrings) {
    const struct {
        const char* name;
        std::string call;
        std::u16string expected; // {H} stands for the handle digits
        bool modal;
    } cases[] = {
        {"program only", "(probe T \"prog\")", u"prog \"{H}\"", true},
        {"mode and further strings",
         "(probe T \"/opt/sorvan/Sorvan\" \"QDR\" \"/fonts/\" \"0\" \"240000\")",
         u"/opt/sorvan/Sorvan \"QDR\" \"{H}\" \"/fonts/\" \"0\" \"240000\"", true},
        {"quoted program taken unchanged", "(probe nil \"\\\"/opt/my dir/Sorvan\\\"\" \"PRV\")",
         u"\"/opt/my dir/Sorvan\" \"PRV\" \"{H}\"", false},
        {"further strings end at the first other value",
         "(probe nil \"prog\" \"DPT\" \"a\" 5 \"b\")", u"prog \"DPT\" \"{H}\" \"a\"", false},
        {"a mode that is no string is left out", "(probe T \"prog\" 5 \"x\")", u"prog \"{H}\"",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t started = launcher_.started().size();
        const std::size_t detached = launcher_.startedDetached().size();
        EXPECT_EQ(eval(c.call), "nil");
        EXPECT_EQ(lastResult(), RTNORM);
        std::u16string expected = c.expected;
        expected.replace(expected.find(u"{H}"), 3, handleDigits());
        const auto& list = c.modal ? launcher_.started() : launcher_.startedDetached();
        ASSERT_EQ(list.size(), (c.modal ? started : detached) + 1);
        EXPECT_EQ(list.back(), expected);
        EXPECT_EQ(session().ModalWait, c.modal ? 1 : 0);
        EXPECT_EQ(session().PollInterval, 50);
    }
}

// Each refused call gives RTERROR (nil to LISP), starts nothing and leaves
// no modal wait behind.
TEST_F(MainProgramLinkCommandLine, RefusedCallsStartNothing) {
    const std::string prefix = "prog \"QDR\" \"" + handleText() + "\"";
    // Further strings that make the line 511 units long, and one more.
    const std::string fits(511 - prefix.size() - 3, 'x');
    const std::string tooLong = fits + "x";
    EXPECT_EQ(eval("(probe T \"prog\" \"QDR\" \"" + fits + "\")"), "nil");
    ASSERT_EQ(launcher_.started().size(), 1u);
    EXPECT_EQ(launcher_.started().back().size(), 511u);

    const struct {
        const char* name;
        std::string call;
    } cases[] = {
        {"no arguments", "(probe)"},
        {"first neither T nor nil", "(probe \"T\" \"prog\")"},
        {"first an integer", "(probe 1 \"prog\")"},
        {"no program", "(probe T)"},
        {"program no string", "(probe T 5 \"QDR\")"},
        {"empty program", "(probe T \"\" \"QDR\")"},
        {"empty mode", "(probe nil \"prog\" \"\")"},
        {"quote in the mode", "(probe T \"prog\" \"Q\\\"DR\")"},
        {"quote in a further string", "(probe nil \"prog\" \"QDR\" \"a\\\"b\")"},
        {"command line of 512 units", "(probe T \"prog\" \"QDR\" \"" + tooLong + "\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session().ModalWait = 1;
        EXPECT_EQ(eval(c.call), "nil");
        EXPECT_EQ(lastResult(), RTERROR);
        EXPECT_EQ(session().ModalWait, 0);
    }
    EXPECT_EQ(launcher_.started().size(), 1u);
    EXPECT_TRUE(launcher_.startedDetached().empty());
    EXPECT_EQ(session().Nesting, 0);
    EXPECT_FALSE(subclassed());
}

// The folder of the program a start names is the program folder from then
// on, where only its owner saves; a program named without a folder names
// none.
TEST_F(MainProgramLinkCommandLine, TheStartedProgramsFolderIsTheProgramFolder) {
    std::string pattern = (std::filesystem::temp_directory_path() / "sorvan-l-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const platform::Descriptor opened(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(opened.valid());
    EXPECT_EQ(eval("(probe T \"" + (folder / "Sorvan").string() + "\" \"QDR\")"), "nil");
    EXPECT_TRUE(platform::liesInProgramFolder(opened.get()));
    EXPECT_EQ(eval("(probe T \"prog\" \"QDR\")"), "nil");
    EXPECT_FALSE(platform::liesInProgramFolder(opened.get()));
    std::filesystem::remove(folder);
}

// Only the exact mode "INI" polls every 5 ms, and only for its own start.
TEST_F(MainProgramLinkCommandLine, OnlyTheStartupCheckPollsFaster) {
    const struct {
        const char* mode;
        int interval;
    } cases[] = {{"INI", 5}, {"INIT", 50}, {"IN", 50}, {"ini", 50}, {"QDR", 50}};
    launcher_.setBehaviour({false, 0, 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::size_t before = clock_.sleeps().size();
        EXPECT_EQ(eval(std::string("(probe T \"prog\" \"") + c.mode + "\")"), "nil");
        ASSERT_GT(clock_.sleeps().size(), before);
        for (std::size_t i = before; i < clock_.sleeps().size(); ++i) {
            EXPECT_EQ(clock_.sleeps()[i], std::chrono::milliseconds(c.interval));
        }
        EXPECT_EQ(session().PollInterval, 50);
    }
}

// A start that fails still gives RTNORM: the caller sees nil either way.
TEST_F(MainProgramLinkCommandLine, AFailedStartIsNoBadArgument) {
    launcher_.setBehaviour({true, 0, 1});
    EXPECT_EQ(eval("(probe T \"prog\" \"QDR\")"), "nil");
    EXPECT_EQ(lastResult(), RTNORM);
    EXPECT_EQ(launcher_.started().size(), 1u);
}

} // namespace
