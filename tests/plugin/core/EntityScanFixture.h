// A drawing in the host whose entities the tests read back as LISP prints
// them, and a BoxList of survey points to draw through.
#pragma once

#include "CoreTestDrawing.h"
#include "PlaneTypes.h"
#include "PluginState.h"

#include <string>
#include <vector>

class EntityScanFixture : public CoreTestDrawing {
protected:
    void SetUp() override {
        CoreTestDrawing::SetUp();
        eval("(defun sv-ents (/ e r) (setq e (entnext)) "
             "(while e (setq r (cons (entget e) r) e (entnext e))) (reverse r))");
    }

    // Group `code` of the drawing's entity number n, as LISP prints it (reals to
    // six digits).
    static std::string group(int n, int code) {
        return eval("(cdr (assoc " + std::to_string(code) + " (nth " + std::to_string(n) +
                    " (sv-ents))))");
    }
    static int entityCount() { return std::stoi(eval("(length (sv-ents))")); }
    static double number(const std::string& text) { return std::stod(text); }

    static void setBox(const std::vector<sorvan::plugin::Point3D>& points) {
        std::vector<sorvan::plugin::CPointRecord>& box = sorvan::plugin::pluginState().BoxList;
        box.clear();
        for (const sorvan::plugin::Point3D& p : points) {
            sorvan::plugin::CPointRecord record;
            record.X = p.x;
            record.Y = p.y;
            record.Z = p.z;
            box.push_back(record);
        }
    }
};
