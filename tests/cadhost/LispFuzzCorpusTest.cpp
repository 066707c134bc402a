// Replays the seed corpus of the LISP fuzz target, and inputs that would run
// forever or exhaust memory or the stack without the session's limits.
#include "LispFuzzInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The length goes along with the bytes, so a zero byte inside the text does not end it. Nothing
// comes back to compare: a replay succeeds by returning.
void replay(const std::string& text) {
    cadhost::lisp::runFuzzInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(LispFuzzCorpus, EverySeedRuns) {
    const std::filesystem::path corpus =
        std::filesystem::path(CADHOST_TEST_DIR) / "../../cadhost/lisp/fuzz/corpus";
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        // Binary mode hands over the bytes as they are on disk, without newline translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        replay(text.str());
        ++seeds;
    }
    // Without a lower bound, an empty corpus folder would pass having replayed nothing. Adding
    // seeds needs no change here.
    EXPECT_GE(seeds, 8u);
}

// There is no assertion: the test passes when each input returns. The doubling inputs grow
// quickly; the two-character string would reach 2^31 characters after 30 rounds.
TEST(LispFuzzCorpus, HostileInputsEndWithinTheLimits) {
    for (const std::string& text : {
             std::string("(while t)"),
             std::string("(repeat 2000000000)"),
             std::string("(setq s \"ab\") (while t (setq s (strcat s s)))"),
             std::string("(setq l '(1)) (while t (setq l (append l l)))"),
             std::string("(defun f () (f)) (f)"),
             std::string("(defun f () (vl-catch-all-apply 'f nil)) (f)"),
             std::string("(defun f (x) (mapcar 'f (list x))) (f 1)"),
             std::string("(defun f (x) (car (vl-sort (list x x) 'f))) (f 1)"),
             std::string(100000, '(') + std::string(100000, ')'),
             std::string(100000, '\''),
             std::string("(setq l nil) (repeat 100000 (setq l (list l))) (equal l l) (princ l)"),
         }) {
        replay(text);
    }
}

} // namespace
