// A builder that draws nothing and a writer that writes nothing: the
// alignment's outputs where only its work matters (the fuzz harness), and
// bases for the tests' recording ones.
#pragma once

#include "EntityBuilder.h"
#include "ExportWriter.h"

#include <string>
#include <string_view>
#include <vector>

namespace sorvan::plugin {

// Each override drops its arguments and keeps no state, so one builder can take several drawings
// in a row, as the two Draw calls of the fuzz target do. Queries answer with constants, and a
// derived class overrides just the calls it wants to record.
class NullEntityBuilder : public EntityBuilder {
public:
    void BeginPolyline(const std::u16string&, const std::u16string&, double, int, double, double,
                       double, int, int, int, int) override {}
    void MakeVertex(double, double, double, double, double, int) override {}
    void MakeSeqEnd() override {}
    void BeginLwPolyline(int, const std::u16string&, const std::u16string&, double, int, double,
                         double, double, int, int) override {}
    void AddLwPolylineVertex(double, double, double, double) override {}
    void EndLwPolyline() override {}
    void MakeLine(double, double, double, double, double, double, int, const std::u16string&,
                  const std::u16string&) override {}
    void MakeCircle(double, double, double, double, int, const std::u16string&,
                    const std::u16string&) override {}
    void MakeText(const std::u16string&, int, int, int, double, double, double, double, double,
                  double, const std::u16string&, const std::u16string&) override {}
    void BeginAnonymousBlock() override {}
    void EndBlockAndInsert(double, double, double, double, const std::u16string&, int,
                           const std::u16string&, const std::u16string&) override {}
    // The answer does not depend on the calls before it, so code that branches on it takes the
    // same path each time.
    int GetBuildError() const override { return 0; }
    std::u16string GetLastEntityHandle() override { return {}; }
    // Every text is zero wide whatever the arguments, so a test of text placement needs an
    // override with real widths.
    double GetTextWidth(const std::u16string&, double, double, const std::u16string&) override {
        return 0.0;
    }
    std::u16string RealToString(double, int) override { return {}; }
    void ProgressStart(const std::u16string&, int, int) override {}
    void ProgressStep() override {}
    void ProgressEnd() override {}
    int GrDrawVector(double, double, double, double, int, int) override { return 0; }
    // The last argument stays as the caller passed it: after this false, whatever it holds is not
    // an offset of the first.
    bool OffsetPolyline(const std::vector<BulgeVertex>&, bool, double,
                        std::vector<BulgeVertex>&) override {
        return false;
    }
};

// Calls may come in any number and order, since nothing is counted or kept; one writer serves all
// five writing operations of FuzzAlignment in turn.
class NullExportWriter : public ExportWriter {
public:
    void WriteReal(double) override {}
    void WriteInt(int) override {}
    void WriteLine(std::u16string_view) override {}
    void WriteNewLine() override {}
    void WritePair(double, double) override {}
    void Write26RO(std::u16string_view, std::u16string_view, double, double, double, double, double,
                   int) override {}
};

} // namespace sorvan::plugin
