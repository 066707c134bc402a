// The cadhost program: arguments, running files and expressions in order,
// reporting a LISP error, saving the drawing.
#include "LispHostProgram.h"

#include "DxfFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cadhost::lisp;

namespace {

// Drives the host program through parseHostArguments and runHostProgram and judges it by its exit
// code, its two captured streams and the drawings it leaves on disk. run() turns an argument list
// into options and refills out_ and err_, so both describe the latest run alone; lines() loads a
// written drawing again and counts what is in it. Tests chain several runs, and what one run hands
// to the next goes through files in the scratch folder, which lives as long as the fixture.
// Parsing is also tested by itself, without the fixture.
class LispHostProgramTest : public ::testing::Test {
protected:
    LispHostProgramTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process get the same name in turn and rely on the destructor
        // having emptied it.
        folder_ = std::filesystem::temp_directory_path() /
                  ("lisp-host-program-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    ~LispHostProgramTest() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        // Binary mode keeps the \r\n endings of a test program as written. The temporary stream
        // closes at the end of the statement, so the file is complete before a run reads it.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // Arguments that don't parse give 2 besides a test failure, a code no test here expects, so a
    // refused command line can't pass for a run that failed with 1.
    int run(const std::vector<std::string>& arguments) {
        std::string error;
        const std::optional<HostProgramOptions> options = parseHostArguments(arguments, error);
        EXPECT_TRUE(options) << error;
        out_.str("");
        err_.str("");
        return options ? runHostProgram(*options, out_, err_) : 2;
    }
    // Counts every entry of the drawing order, whatever its type. A drawing that can't be read
    // counts as 0 and fails the test as well.
    std::size_t lines(const std::string& dxf) const {
        const cadhost::DxfReadResult read = cadhost::loadDxfFile(dxf);
        EXPECT_TRUE(read.ok()) << read.error;
        return read.ok() ? read.drawing->drawingOrder().size() : 0;
    }

    std::filesystem::path folder_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST(LispHostProgramArguments, ReadsOptionsInOrder) {
    std::string error;
    const auto options =
        parseHostArguments({"in.dxf", "--support", "s1", "--load", "a.lsp", "--eval", "(f)",
                            "--load", "b.lsp", "--out", "out.dxf"},
                           error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->drawing, "in.dxf");
    EXPECT_EQ(options->supportFolders, std::vector<std::string>{"s1"});
    // Files and expressions share one list in command line order, so the expression (f) sits at
    // index 1, between a.lsp and b.lsp.
    ASSERT_EQ(options->steps.size(), 3u);
    EXPECT_TRUE(options->steps[0].isFile);
    EXPECT_EQ(options->steps[1].argument, "(f)");
    EXPECT_EQ(options->out, "out.dxf");

    EXPECT_FALSE(options->save);
    EXPECT_EQ(options->maxSteps, HostProgramOptions::defaultMaxSteps);
    EXPECT_EQ(options->maxAllocation, HostProgramOptions::defaultMaxAllocation);
    // The product is 0 as soon as one of the two limits is 0, so one check covers both defaults.
    EXPECT_NE(options->maxSteps * options->maxAllocation, 0u) << "bounded unless told otherwise";

    const auto limited = parseHostArguments(
        {"in.dxf", "--save", "--max-steps", "0", "--max-allocation", "77"}, error);
    ASSERT_TRUE(limited) << error;
    EXPECT_TRUE(limited->save);
    // An explicit 0 has to come through as 0 and not be replaced by the default.
    EXPECT_EQ(limited->maxSteps, 0u);
    EXPECT_EQ(limited->maxAllocation, 77u);

    // In order: an option without its value, two drawings, an unknown option, --save with no
    // drawing to save to, --save together with --out, and two limits that are not plain
    // non-negative numbers.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--load"},
                                                {"a.dxf", "b.dxf"},
                                                {"--frobnicate"},
                                                {"--save"},
                                                {"a.dxf", "--save", "--out", "b.dxf"},
                                                {"--max-steps", "many"},
                                                {"--max-allocation", "-1"}}) {
        EXPECT_FALSE(parseHostArguments(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(LispHostProgramTest, RunsFilesAndExpressionsAndSaves) {
    write("prog.lsp", "(defun draw (x) (entmake (list '(0 . \"LINE\") '(10 0.0 0.0 0.0)"
                      " (list 11 x 0.0 0.0))))\r\n(princ \"loaded\")\r\n(princ)\r\n");
    // prog.lsp is named without its folder, so it is the support folder that lets it be found.
    EXPECT_EQ(run({path("new.dxf"), "--support", folder_.string(), "--load", "prog.lsp", "--eval",
                   "(draw 5.0) (draw 6.0) (length (list 1 2))", "--save"}),
              0)
        << err_.str();
    // "loaded" comes from the file, and "2" is the value of the last expression of the --eval
    // text. The values of the two draw calls before it are not printed.
    EXPECT_EQ(out_.str(), "loaded2\n");
    EXPECT_NE(err_.str().find("starting a new drawing"), std::string::npos);
    EXPECT_EQ(lines(path("new.dxf")), 2u);

    EXPECT_EQ(run({path("new.dxf"), "--eval", "(draw 1.0)", "--out", path("more.dxf")}), 1)
        << "functions of an earlier run are gone";
    EXPECT_EQ(run({path("new.dxf"), "--load", path("prog.lsp"), "--eval", "(draw 1.0)", "--save"}),
              0);
    // Two lines from the first run and one from this run. The failed run in between had more.dxf
    // as its target, so it added nothing here.
    EXPECT_EQ(lines(path("new.dxf")), 3u) << "saved back in place";
}

TEST_F(LispHostProgramTest, ReportsTheErrorAndKeepsTheOpenedDrawing) {
    ASSERT_EQ(run({path("base.dxf"), "--eval",
                   "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))", "--save"}),
              0);
    write("bad.lsp", "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 2.0 0.0 0.0)))\n"
                     "(defun f (a) (+ a \"x\"))\n(f 1)\n(princ \"not reached\")\n");
    EXPECT_EQ(
        run({path("base.dxf"), "--load", path("bad.lsp"), "--eval", "(princ \"no\")", "--save"}),
        1);
    // The exact comparison also shows that the error ends the whole run: neither the rest of
    // bad.lsp nor the --eval step after it printed anything.
    EXPECT_EQ(out_.str(), "; error: bad argument type: numberp: \"x\"\n");
    EXPECT_NE(err_.str().find("LISP error: bad argument type: numberp: \"x\""), std::string::npos);
    // The reader turns symbols into upper case, so the parameter a is reported as A.
    EXPECT_NE(err_.str().find("in (+ A \"x\")"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("bad.lsp line 3"), std::string::npos) << err_.str();
    EXPECT_EQ(lines(path("base.dxf")), 1u) << "not overwritten after the error";

    EXPECT_EQ(run({path("base.dxf"), "--load", path("bad.lsp"), "--out", path("partial.dxf")}), 1);
    // One line from base.dxf and one drawn before the error. A target other than the opened
    // drawing is still written, although the exit code is 1.
    EXPECT_EQ(lines(path("partial.dxf")), 2u) << "what was drawn before the error is kept";

    EXPECT_EQ(run({"--eval", "(+ 1"}), 1);
    EXPECT_NE(err_.str().find("malformed list on input"), std::string::npos);
    EXPECT_EQ(run({"--load", path("missing.lsp")}), 1);
    EXPECT_NE(err_.str().find("LOAD failed"), std::string::npos);
}

TEST_F(LispHostProgramTest, WritesADrawingOnlyWhereItIsTold) {
    const std::string line = "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))";
    ASSERT_EQ(run({path("base.dxf"), "--eval", line, "--save"}), 0) << err_.str();
    EXPECT_EQ(run({path("base.dxf"), "--eval", line}), 0);
    EXPECT_EQ(lines(path("base.dxf")), 1u) << "neither --out nor --save";
    EXPECT_EQ(run({path("fresh.dxf"), "--eval", line}), 0);
    // A drawing that doesn't exist yet is started in memory only; without --save or --out no file
    // appears.
    EXPECT_FALSE(std::filesystem::exists(path("fresh.dxf")));
    EXPECT_EQ(run({path("base.dxf"), "--eval", line, "--out", path("copy.dxf")}), 0);
    EXPECT_EQ(lines(path("copy.dxf")), 2u);
    EXPECT_EQ(lines(path("base.dxf")), 1u);
}

TEST_F(LispHostProgramTest, AFailedRunNeverReplacesTheOpenedDrawing) {
    ASSERT_EQ(run({path("base.dxf"), "--eval",
                   "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))", "--save"}),
              0);
    std::filesystem::create_directory(path("sub"));
    std::filesystem::create_symlink(path("base.dxf"), path("link.dxf"));
    // Draws a line before failing, so an overwritten base.dxf would hold 2 lines instead of 1.
    const std::string failing =
        "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 2.0 0.0 0.0))) (+ 1 \"x\")";
    // Four ways to name the opened drawing as the target. The last two differ from its path as
    // text, so comparing strings would miss them; sub must exist for sub/.. to resolve.
    const struct {
        const char* name;
        std::vector<std::string> target;
    } cases[] = {
        {"--save", {"--save"}},
        {"--out with the same name", {"--out", path("base.dxf")}},
        {"--out through another folder", {"--out", path("sub/../base.dxf")}},
        {"--out through a link", {"--out", path("link.dxf")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {path("base.dxf"), "--eval", failing};
        arguments.insert(arguments.end(), c.target.begin(), c.target.end());
        EXPECT_EQ(run(arguments), 1);
        EXPECT_NE(err_.str().find("left unchanged after the error"), std::string::npos)
            << err_.str();
        EXPECT_EQ(lines(path("base.dxf")), 1u);
        // Replacing the link with a regular file would leave base.dxf intact and pass the count
        // above, so the link itself is checked too.
        EXPECT_TRUE(std::filesystem::is_symlink(path("link.dxf")));
    }
}

TEST_F(LispHostProgramTest, AReadOnlyOrUnwritableTargetIsRefusedAndLeavesNoTemporaryFile) {
    write("locked.dxf", "keep");
    std::filesystem::permissions(path("locked.dxf"), std::filesystem::perms::owner_read);
    // A folder with something in it can't be replaced by moving a file over its name.
    std::filesystem::create_directories(path("taken.dxf/inside"));
    for (const char* target : {"locked.dxf", "taken.dxf"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(run({"--eval", "(princ)", "--out", path(target)}), 1);
        EXPECT_NE(err_.str().find("cannot write " + path(target)), std::string::npos) << err_.str();
    }
    std::ifstream kept(path("locked.dxf"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    // The iterator doesn't descend, so locked.dxf and taken.dxf are the two entries; a third would
    // be a temporary file left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(LispHostProgramTest, ProgramsRunBounded) {
    const struct {
        const char* program;
        const char* limit;
        const char* error;
    } cases[] = {
        {"(while t)", "--max-steps", "evaluation step limit reached"},
        {"(setq l '(1)) (while t (setq l (append l l)))", "--max-allocation",
         "insufficient memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(run({"--eval", c.program, c.limit, "20000"}), 1);
        EXPECT_NE(err_.str().find(c.error), std::string::npos) << err_.str();
    }
}

// A FIFO is refused at once: the host never waits for a writer to open it.
TEST_F(LispHostProgramTest, DrawingsThatAreNoDxfFilesGetTheirOwnErrors) {
    write("empty.dxf", "");
    std::filesystem::create_directory(path("folder.dxf"));
    ASSERT_EQ(::mkfifo(path("fifo.dxf").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"empty.dxf", "is empty"},
        {"folder.dxf", "is a folder"},
        {"fifo.dxf", "is no regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run({path(c.name), "--eval", "(princ)", "--save"}), 1);
        EXPECT_NE(err_.str().find(path(c.name) + " " + c.error), std::string::npos) << err_.str();
    }
    // --save was given, so this also shows that a refused drawing is not written back.
    EXPECT_TRUE(std::filesystem::is_empty(path("empty.dxf")));
}

// A drawing larger than the memory at hand ends the run with an error and
// exit code 1, not with the process: a sparse file of 16 GiB, read in a child
// whose address space has room for much less.
TEST_F(LispHostProgramTest, ADrawingLargerThanTheMemoryIsAnError) {
    write("huge.dxf", "  0\nSECTION\n");
    // Growing the file adds zeros without storing them, and the DXF text at its start keeps it
    // from being refused as empty.
    std::filesystem::resize_file(path("huge.dxf"), std::uintmax_t(16) << 30);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for what the process maps now and 1 GiB more.
        long pages = 0;
        // The first number in statm is the mapped size in pages. With 4096-byte pages, 50000 pages
        // make 204800000 bytes, to which 1 GiB is added.
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
        const struct rlimit limit { room, room };
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(3);
        const int code = run({path("huge.dxf"), "--eval", "(princ)"});
        // Test failures recorded in the child don't reach the parent, so the exit code carries the
        // result: 0 as expected, 2 for another outcome, 3 if the limit couldn't be set. _exit also
        // skips the fixture's destructor, which would delete the folder under the parent.
        const bool said =
            err_.str().find(path("huge.dxf") + " is too large to open") != std::string::npos;
        ::_exit(code == 1 && said ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit; a child killed for lack of memory
    // shows up here with its signal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
