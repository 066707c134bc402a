#pragma once

#include "FctStrEscapes.h"
#include "LispTestHost.h"
#include "OutputTestFixture.h"

#include <QString>

#include <string>

// Runs the program's LISP texts in the stand-in CAD host, written as the LISP
// file carries them (characters from 128 up as \U+XXXX escapes), and reads
// back what they made.
class HostRunTest : public OutputTest {
protected:
    static std::string Lisp(const QString& text) {
        return EncodeUnicodeEscapes(text).toStdString();
    }
    // Runs text that must succeed.
    void Run(const QString& text) {
        const cadhost::lisp::RunResult result = host.run(Lisp(text));
        ASSERT_TRUE(result.ok) << host.describeFailure() << "\n" << Lisp(text);
    }
    // The prin1 text of the value of the last form, or "error: " and the message.
    std::string Eval(const QString& text) { return host.eval(Lisp(text)); }

    // The one entity of the type, as entget gives it.
    cadhost::GroupList Only(const char* type) {
        const auto entities = host.entities(type);
        EXPECT_EQ(entities.size(), 1u) << type;
        return entities.empty() ? cadhost::GroupList{} : entities.back().groups;
    }
    static std::string Str(const cadhost::GroupList& groups, int code) {
        const std::string* s = cadhost::findString(groups, code);
        return s ? *s : std::string("<none>");
    }
    static double Real(const cadhost::GroupList& groups, int code) {
        return cadhost::findReal(groups, code).value_or(-999);
    }
    static int Int(const cadhost::GroupList& groups, int code) {
        return cadhost::findInteger(groups, code).value_or(-999);
    }
    static cadhost::Point3 Pt(const cadhost::GroupList& groups, int code) {
        return cadhost::findPoint(groups, code).value_or(cadhost::Point3{-999, -999, -999});
    }
    static void ExpectPoint(const cadhost::Point3& p, double x, double y, double z) {
        EXPECT_NEAR(p.x, x, 1e-9);
        EXPECT_NEAR(p.y, y, 1e-9);
        EXPECT_NEAR(p.z, z, 1e-9);
    }

    cadhost::lisp::LispTestHost host;
};
