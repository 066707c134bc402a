// A fixture for the drawing functions: the plug-in loaded into a new drawing,
// the drawings of tests/plugin/data/drawing loaded as LISP, and readers of
// what the functions drew.
#pragma once

#include "FunctionTestHost.h"

#include <string>

class DrawingFunctionsTestHost : public FunctionTestHost {
protected:
    void SetUp() override {
        FunctionTestHost::SetUp();
        eval("(regapp \"SORVAN\")");
        // The plan vertices of a lightweight polyline.
        eval("(defun lw-vertices (e / found) (foreach g (entget e) (if (= (car g) 10) "
             "(setq found (cons (cdr g) found)))) (reverse found))");
    }

    // Loads a LISP file of tests/plugin/data/drawing.
    static void loadDrawing(const std::string& name) {
        const std::filesystem::path file =
            std::filesystem::path(PLUGIN_TEST_DATA) / "drawing" / name;
        const std::string loaded = eval("(load " + quoted(file) + ")");
        ASSERT_EQ(loaded.rfind("error", 0), std::string::npos) << name << ": " << loaded;
    }

    // A lightweight polyline through the plan points, e.g. "(10 0.0 0.0) (10 5.0 0.0)",
    // with more groups before them.
    static void makeLwPolyline(const std::string& points, const std::string& groups = "") {
        make("(0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") " + groups +
             " (100 . \"AcDbPolyline\") (70 . 0) " + points);
    }

    // The last entity's name kept in the LISP variable.
    static void keepLast(const std::string& variable) { eval("(setq " + variable + " (entlast))"); }

    // The number of entities of the type in the drawing.
    static std::string count(const std::string& type) {
        return eval("(if (setq s (ssget \"X\" '((0 . \"" + type + "\")))) (sslength s) 0)");
    }
};
