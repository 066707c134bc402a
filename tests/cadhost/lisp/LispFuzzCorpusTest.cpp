// Inputs of the LISP fuzz target that would run forever or exhaust memory or
// the stack without the session's limits (its seed folder is replayed by the
// fuzz registration's test).
#include "LispFuzzInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void replay(const std::string& text) {
    cadhost::lisp::runFuzzInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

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
