// The exchange file of the profile job (qvwp), the survey export file of the
// cross sections (qvwm) and the point file of the survey points (qvwc).
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "LispHandlers.h"
#include "MainProgramSession.h"
#include "PointFiles.h"
#include "ProfileFileJobs.h"
#include "SurveyPoints.h"

namespace sorvan::plugin {

namespace {

// Point files of qvwc match inserts at this distance.
constexpr double kPointFileTolerance = 0.03;

// The code prefix and the list of codes; the filter takes them as read.
bool readCodeFilter(ArgumentReader& args, SurveyPointSource& source) {
    if (!args.text(source.codePrefix)) {
        return false;
    }
    // The prefix and codes go to two places: the job's own source, and the shared filter that the
    // callers empty with ResetCodeFilter before reading.
    SetCodePrefix(source.codePrefix);
    if (!args.textListOrNil(source.codes)) {
        return false;
    }
    // Empty strings stay in source.codes but add nothing to the shared filter; of ("A" "" "B") the
    // filter gets A and B.
    for (const std::u16string& code : source.codes) {
        if (!code.empty()) {
            AddFilterCode(code);
        }
    }
    return true;
}

// True when the host can tell the set's length. The length itself is not tested, so an empty set
// passes.
bool lengthKnown(const SdkName set) {
    std::int32_t length = 0;
    return acedSSLength(set, &length) == RTNORM;
}

// Reads the arguments in the order the LISP call passes them, so a field moved here changes the
// function's interface. The chain stops at the first bad argument and leaves the later fields as
// they were.
bool readExchangeJob(ArgumentReader& args, ExchangeJob& job) {
    if (!args.integer(job.correctBorders) || !args.longInteger(job.hostVersion) ||
        !args.switchValue(job.moveCadWindow) || !args.selectionSet(job.profiles) ||
        !args.selectionSet(job.sections) || !args.integer(job.profileSelection) ||
        !args.switchValue(job.drawPages) || !args.text(job.fileName) ||
        !args.real(job.insertionX) || !args.real(job.insertionY) ||
        !args.text(job.points.blockName) || !args.real(job.points.tolerance)) {
        return false;
    }
    for (std::u16string& text : job.jobTexts) {
        if (!args.text(text)) {
            return false;
        }
    }
    return readCodeFilter(args, job.points) && args.real(job.linetypeScale) &&
           args.real(job.lengthScale) && lengthKnown(job.profiles);
}

// Again the read order is the argument order; the layout and the code texts come before the block
// name, and the code filter before the length scale.
bool readSurveyExport(ArgumentReader& args, SurveyExport& job) {
    if (!args.text(job.fileName) || !args.selectionSet(job.sections) || !args.integer(job.layout)) {
        return false;
    }
    for (std::u16string& text : job.codeTexts) {
        if (!args.text(text)) {
            return false;
        }
    }
    return args.text(job.points.blockName) && args.real(job.points.tolerance) &&
           readCodeFilter(args, job.points) && args.real(job.lengthScale) &&
           lengthKnown(job.sections);
}

} // namespace

// Answers T only when the exchange file was written. A user break ends in RTERROR like a bad
// argument, while a file not written gives a plain nil.
int qvwp() {
    acedRetNil();
    // Comes before the reading, because readCodeFilter adds to the shared filter and codes of an
    // earlier call would otherwise still be in it.
    ResetCodeFilter();
    ArgumentReader args;
    ExchangeJob job;
    if (!readExchangeJob(args, job)) {
        return RTERROR;
    }
    switch (WriteExchangeFile(job)) {
    case ProfileFileResult::UserBreak:
        return RTERROR;
    case ProfileFileResult::NotWritten:
        // The main program must not start on a missing or stale file.
        return RTNORM;
    case ProfileFileResult::Written:
        break;
    }
    acedRetT();
    MainProgramSession& session = mainProgramSession();
    // Saves the CAD window's placement while none is held, so a repeated call does not overwrite
    // the first one with that of a window already moved. A save that returns 0 is tried again at
    // the next call.
    if (job.moveCadWindow && session.PlacementSaved == 0) {
        session.PlacementSaved = SaveCadWindowPlacement(job.correctBorders, job.hostVersion);
    }
    return RTNORM;
}

// The result stays nil after an export too; RTERROR tells of bad arguments alone.
int qvwm() {
    acedRetNil();
    ResetCodeFilter();
    ArgumentReader args;
    SurveyExport job;
    if (!readSurveyExport(args, job)) {
        return RTERROR;
    }
    WriteSurveyExport(job);
    return RTNORM;
}

// Answers the value WritePointFile returns, as a real. It works through the shared point list, so
// filter, loading, writing and clearing must keep this order.
int qvwc() {
    acedRetNil();
    ArgumentReader args;
    std::u16string fileName;
    std::int16_t layout = 0;
    std::u16string blockName;
    std::int16_t decimals = 0;
    std::int16_t swap = 0;
    bool forward = false;
    std::u16string separator;
    if (!args.text(fileName) || !args.integer(layout) || !args.text(blockName) ||
        !args.integer(decimals) || !args.integer(swap) || !args.switchValue(forward) ||
        !args.text(separator)) {
        return RTERROR;
    }
    // Must be set before the loading, which takes no arguments of its own.
    SetBlockNameFilter(blockName, kPointFileTolerance);
    LoadAllPointsFromInserts();
    // An empty separator argument becomes a single blank.
    const int written = WritePointFile(fileName, layout, separator.empty() ? u" " : separator, swap,
                                       decimals, forward ? 1 : 0);
    // Empties the shared list so that these points do not remain for a later function.
    ClearPointList();
    acedRetReal(double(written));
    return RTNORM;
}

} // namespace sorvan::plugin
