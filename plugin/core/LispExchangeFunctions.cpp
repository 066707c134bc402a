// The exchange file of the profile job (qvwp), the survey export file of the
// cross sections (qvwm) and the point file of the survey points (qvwc). Each
// reads the drawing's survey points first, so that stations carry point
// names and codes.
#include "Alignment.h"
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "EntityLoaders.h"
#include "ExportFile.h"
#include "ExportFileWriter.h"
#include "ExtendedData.h"
#include "LispHandlers.h"
#include "MainProgramSession.h"
#include "PluginState.h"
#include "PointFiles.h"
#include "ScanHelpers.h"
#include "SurveyPoints.h"

#include <array>
#include <vector>

namespace sorvan::plugin {

using ::plugin::CAlignment;
using ::plugin::Point3D;

namespace {

// The host is asked for a user's break after every this many entities.
constexpr int kBreakInterval = 100;
// The exchange file's first line, and its encoding.
constexpr char16_t kExchangeHeader[] = u"SORVAN_V9";
constexpr char16_t kExchangeEncoding[] = u"UNICODE";
// Point files of qvwc match inserts at this distance.
constexpr double kPointFileTolerance = 0.03;

// Where the survey points come from and which codes the filter holds.
struct SurveyPointSource {
    std::u16string blockName;
    double tolerance = 0.0;
    std::u16string codePrefix;
    std::vector<std::u16string> codes;
};

bool readCodeFilter(ArgumentReader& args, SurveyPointSource& source) {
    if (!args.text(source.codePrefix)) {
        return false;
    }
    SetCodePrefix(source.codePrefix);
    if (!args.textListOrNil(source.codes)) {
        return false;
    }
    for (const std::u16string& code : source.codes) {
        if (!code.empty()) {
            AddFilterCode(code);
        }
    }
    return true;
}

void loadSurveyPoints(const SurveyPointSource& source) {
    pluginState().AlignmentMatchTolerance = source.tolerance;
    SetBlockNameFilter(source.blockName, source.tolerance);
    LoadAllPointsFromInserts();
    CollectCodedPoints();
    MainProgramSession& session = mainProgramSession();
    session.BreakCounter = 0;
    session.BreakLimit = kBreakInterval;
}

void forgetSurveyPoints() {
    ClearPointList();
    ClearCodedPoints();
    ClearCodeFilter();
}

bool setLength(const SdkName set, std::int32_t& length) {
    return acedSSLength(set, &length) == RTNORM;
}

// The product's record of a set's entity, with the entity's handle; false
// (nothing held) when the entity carries none.
bool readProfileRecord(const SdkName set, std::int32_t index, SdkName entity,
                       ProductObjectRecord& record, std::u16string& handle) {
    if (acedSSName(set, index, entity) != RTNORM) {
        return false;
    }
    SetCurrentEntity(entity, 1);
    const bool read = HasAppFlag() == 1 && ReadProductObjectXdata(u"", 0, record) == 1;
    handle = read ? GetText(5) : std::u16string();
    ReleaseCurrentEntity();
    return read;
}

// A cross section's vertex on the axis; (0, 0, 0) when it names none.
Point3D axisPoint(const CAlignment& section, int index) {
    return index >= 0 && index < section.VertexCount()
               ? section.vertices[std::size_t(index)].point()
               : Point3D{0, 0, 0};
}

double sectionDirection(const CAlignment& section, const ProductObjectRecord& record) {
    return ObjectDirection(section.ChordAngle(), record.integers[2], record.integers[3],
                           axisPoint(section, record.integers[3]), record.entity, record.found,
                           record.insert, record.anonymous);
}

// The arguments of qvwp.
struct ExchangeJob {
    std::int16_t correctBorders = 0;
    std::int32_t hostVersion = 0;
    bool moveCadWindow = false;
    SdkName profiles = {0, 0};
    SdkName sections = {0, 0};
    std::int16_t profileSelection = 0;
    bool drawPages = false;
    std::u16string fileName;
    double insertionX = 0.0;
    double insertionY = 0.0;
    SurveyPointSource points;
    // Job values 5 to 15 of the file.
    std::array<std::u16string, 11> jobTexts;
    double linetypeScale = 0.0;
    double lengthScale = 0.0;
};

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
           args.real(job.lengthScale);
}

void writeJobValues(const ExchangeJob& job) {
    ExportWriteLine(u"VAR_CFG");
    ExportWriteInt(job.drawPages ? 1 : 0);
    ExportWriteInt(job.profileSelection);
    ExportWriteReal(job.insertionX);
    ExportWriteReal(job.insertionY);
    for (const std::u16string& text : job.jobTexts) {
        ExportWriteLine(text);
    }
    ExportWriteReal(job.linetypeScale);
}

void writeBlockHeader(const std::u16string& handle, const ProductObjectRecord& record) {
    const bool longitudinal = record.inactive != 0;
    ExportWriteLine(u"PROFILE");
    ExportWriteLine(handle);
    ExportWriteInt(longitudinal ? 1 : 0);
    ExportWriteLine(record.firstText);
    ExportWriteReal(record.real);
    if (longitudinal) {
        ExportWriteInt(record.integers[0]);
        ExportWriteInt(record.integers[1]);
    } else {
        ExportWriteLine(record.firstHandle);
        ExportWriteLine(record.secondHandle);
        ExportWriteInt(record.integers[2]);
        ExportWriteInt(record.integers[3]);
    }
    ExportWriteLine(record.secondText);
}

// One profile block, when the entity carries the record and loads.
void writeProfileBlock(const ExchangeJob& job, std::int32_t index, CAlignment& alignment) {
    SdkName entity = {0, 0};
    ProductObjectRecord record;
    std::u16string handle;
    if (!readProfileRecord(job.profiles, index, entity, record, handle)) {
        return;
    }
    const bool longitudinal = record.inactive != 0;
    alignment.Clear();
    const int withObjects = longitudinal && record.integers[1] == 1 ? 1 : 0;
    if (LoadAlignmentFromEntity(entity, 1, 0, 0, withObjects, alignment) != 1) {
        return;
    }
    if (!longitudinal) {
        alignment.closed = 0;
    }
    writeBlockHeader(handle, record);
    ExportFileWriter out;
    if (longitudinal) {
        TransferSectionNumbers(job.sections, handle, alignment);
        if (record.integers[0] == 1) {
            alignment.WriteProfileVerticesAlongChord(out);
        } else {
            alignment.WriteProfileVertices(out);
        }
    } else {
        const double direction = sectionDirection(alignment, record);
        alignment.WriteSectionVertices(out, record.integers[2], record.integers[3],
                                       record.integers[4], direction);
    }
    ExportWriteLine(u"END");
}

// The arguments of qvwm.
struct SurveyExport {
    std::u16string fileName;
    SdkName sections = {0, 0};
    std::int16_t layout = 0;
    // Centre from, centre to, left from, left to, right from, right to.
    std::array<std::u16string, 6> codeTexts;
    SurveyPointSource points;
    double lengthScale = 0.0;
};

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
           readCodeFilter(args, job.points) && args.real(job.lengthScale);
}

constexpr int kOffsetElevationLayout = 2;

void writeSurveySection(const SurveyExport& job, std::int32_t index, CAlignment& alignment) {
    SdkName entity = {0, 0};
    ProductObjectRecord record;
    std::u16string handle;
    if (!readProfileRecord(job.sections, index, entity, record, handle) || record.inactive != 0 ||
        record.integers[2] != 1 || record.integers[3] < 0 ||
        LoadAlignmentFromEntity(entity, 1, 0, 0, 0, alignment) != 1) {
        return;
    }
    const int k = record.integers[3];
    if (k >= alignment.VertexCount()) {
        return;
    }
    alignment.closed = 0;
    const double direction = sectionDirection(alignment, record);
    ExportFileWriter out;
    if (job.layout == kOffsetElevationLayout) {
        const Point3D centre = axisPoint(alignment, k);
        ExportWriteNamedPoint(record.firstText, centre.x, centre.y, centre.z);
        alignment.WriteOffsetElevationPairs(out, record.integers[2], k, record.integers[4],
                                            direction);
    } else {
        const auto& c = job.codeTexts;
        alignment.Write26RORecords(out, record.integers[2], k, record.integers[4], direction,
                                   record.real, c[0], c[1], c[2], c[3], c[4], c[5],
                                   pluginState().UnnamedPointCounter);
    }
}

// A break leaves an export file of no bytes at all.
void emptySurveyExport(std::u16string_view fileName) {
    CloseExportFile(u"");
    OpenExportFile(fileName, u"", 0, u"");
    CloseExportFile(u"");
}

} // namespace

int qvwp() {
    acedRetNil();
    ResetCodeFilter();
    ArgumentReader args;
    ExchangeJob job;
    std::int32_t count = 0;
    if (!readExchangeJob(args, job) || !setLength(job.profiles, count)) {
        return RTERROR;
    }
    CAlignment alignment;
    alignment.Reset(job.lengthScale);
    loadSurveyPoints(job.points);
    if (OpenExportFile(job.fileName, kExchangeHeader, 0, kExchangeEncoding) != 1) {
        forgetSurveyPoints();
        return RTNORM;
    }
    SetRegisteredApp(productApplication);
    if (count > 0) {
        writeJobValues(job);
        ProgressStart(u"", count, 1);
    }
    for (std::int32_t index = 0; index < count; ++index) {
        ProgressStep();
        writeProfileBlock(job, index, alignment);
        if (UserBreakThrottled()) {
            CreateExportFile(job.fileName);
            ProgressEnd();
            forgetSurveyPoints();
            return RTERROR;
        }
    }
    ProgressEnd();
    const bool written = CloseExportFile(u"") == 1;
    forgetSurveyPoints();
    if (!written) {
        return RTNORM;
    }
    acedRetT();
    MainProgramSession& session = mainProgramSession();
    if (job.moveCadWindow && session.PlacementSaved == 0) {
        session.PlacementSaved = SaveCadWindowPlacement(job.correctBorders, job.hostVersion);
    }
    return RTNORM;
}

int qvwm() {
    acedRetNil();
    ResetCodeFilter();
    ArgumentReader args;
    SurveyExport job;
    std::int32_t count = 0;
    if (!readSurveyExport(args, job) || !setLength(job.sections, count)) {
        return RTERROR;
    }
    CAlignment alignment;
    alignment.Reset(job.lengthScale);
    loadSurveyPoints(job.points);
    SetRegisteredApp(productApplication);
    if (OpenExportFile(job.fileName, u"", 0, u"") == 1) {
        if (count > 0) {
            ProgressStart(u"", count, 1);
        }
        for (std::int32_t index = 0; index < count; ++index) {
            ProgressStep();
            writeSurveySection(job, index, alignment);
            if (UserBreakThrottled()) {
                emptySurveyExport(job.fileName);
                break;
            }
        }
        ProgressEnd();
        CloseExportFile(u"");
    }
    forgetSurveyPoints();
    return RTNORM;
}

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
    SetBlockNameFilter(blockName, kPointFileTolerance);
    LoadAllPointsFromInserts();
    const int written = WritePointFile(fileName, layout, separator.empty() ? u" " : separator, swap,
                                       decimals, forward ? 1 : 0);
    ClearPointList();
    acedRetReal(double(written));
    return RTNORM;
}

} // namespace sorvan::plugin
