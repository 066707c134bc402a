/*
 * Walks a selection set, loads each entity that carries the product's record into one reused
 * CAlignment and writes its vertices to the export file. The survey points live in shared plug-in
 * state: they are loaded before the file is opened and forgotten on every way out of the two
 * public functions. readProfileRecord leaves an accepted entity held for LoadAlignmentFromEntity,
 * so nothing may replace the held entity between the two. After a user's break the partial output
 * is replaced rather than kept.
 */
#include "ProfileFileJobs.h"

#include "Alignment.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "EntityLoaders.h"
#include "ExportFile.h"
#include "ExportFileWriter.h"
#include "ExtendedData.h"
#include "HostServices.h"
#include "MainProgramSession.h"
#include "PluginState.h"
#include "PointFiles.h"
#include "SectionLinks.h"
#include "SharedSelection.h"
#include "SurveyPoints.h"

namespace sorvan::plugin {

namespace {

// The exchange file's first line, and its encoding.
constexpr char16_t kExchangeHeader[] = u"SORVAN_V9";
constexpr char16_t kExchangeEncoding[] = u"UNICODE";
constexpr int kOffsetElevationLayout = 2;

// Takes only the block name and the tolerance from the source. The codes must already be in the
// code filter, and since forgetSurveyPoints clears that filter, each job needs it filled again.
void loadSurveyPoints(const SurveyPointSource& source) {
    pluginState().AlignmentMatchTolerance = source.tolerance;
    SetBlockNameFilter(source.blockName, source.tolerance);
    LoadAllPointsFromInserts();
    CollectCodedPoints();
    ResetUserBreakTest(kBreakInterval);
}

void forgetSurveyPoints() {
    ClearPointList();
    ClearCodedPoints();
    ClearCodeFilter();
}

// The product's record of a set's entity, with the entity's handle. The
// entity's list stays held for its loader when it carries the record, else
// nothing is held and the result is false.
bool readProfileRecord(const SdkName set, std::int32_t index, SdkName entity,
                       ProductObjectRecord& record, std::u16string& handle) {
    if (acedSSName(set, index, entity) != RTNORM) {
        return false;
    }
    SetCurrentEntity(entity, 1);
    const bool read = HasAppFlag() == 1 && ReadProductObjectXdata(u"", 0, record) == 1;
    // The handle comes from group 5 of the held list, so it must be read before the release below.
    handle = read ? GetText(5) : std::u16string();
    if (!read) {
        ReleaseCurrentEntity();
    }
    return read;
}

// A cross section's vertex on the axis; (0, 0, 0) when it names none.
Point3D axisPoint(const CAlignment& section, int index) {
    // The index comes from the entity's extended data and may not fit the line as it is now, hence
    // both bounds are tested.
    return index >= 0 && index < section.VertexCount()
               ? section.vertices[std::size_t(index)].point()
               : Point3D{0, 0, 0};
}

// The third integer is the kind of connection and the fourth the index of the axis vertex. The
// section's own chord angle serves as the default when the link gives no direction.
double sectionDirection(const CAlignment& section, const ProductObjectRecord& record) {
    return ObjectDirection(section.ChordAngle(), record.integers[2], record.integers[3],
                           axisPoint(section, record.integers[3]), record.entity, record.found,
                           record.insert, record.anonymous);
}

void writeJobValues(const ExchangeJob& job) {
    ExportWriteLine(u"VAR_CFG");
    ExportWriteInt(job.drawPages ? 1 : 0);
    ExportWriteInt(job.profileSelection);
    ExportWriteReal(job.insertionX);
    ExportWriteReal(job.insertionY);
    // Four values come before these eleven texts, so the linetype scale after them is the
    // sixteenth.
    for (const std::u16string& text : job.jobTexts) {
        ExportWriteLine(text);
    }
    ExportWriteReal(job.linetypeScale);
}

void writeBlockHeader(const std::u16string& handle, const ProductObjectRecord& record) {
    // A nonzero inactive marks a longitudinal profile here, and 0 a cross section.
    const bool longitudinal = record.inactive != 0;
    ExportWriteLine(u"PROFILE");
    ExportWriteLine(handle);
    ExportWriteInt(longitudinal ? 1 : 0);
    ExportWriteLine(record.firstText);
    ExportWriteReal(record.real);
    // The two kinds of header differ in length: two integers for a longitudinal profile, two
    // handles and two integers for a cross section. The 1 or 0 written above tells which one
    // follows.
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
    const int withObjects = longitudinal && record.integers[1] == 1 ? 1 : 0;
    // Loading comes before the header is written, so an entity that fails to load leaves no part
    // of a block in the file.
    if (LoadAlignmentFromEntity(entity, 1, 0, 0, withObjects, alignment) != 1) {
        return;
    }
    // A cross section is written as an open line even when its entity is closed.
    if (!longitudinal) {
        alignment.closed = 0;
    }
    writeBlockHeader(handle, record);
    ExportFileWriter out;
    if (longitudinal) {
        // The numbers go into the loaded vertices, so this must run after the load and before the
        // vertices are written.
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

// The records of one connected cross section whose axis vertex exists.
void writeSurveySection(const SurveyExport& job, std::int32_t index, CAlignment& alignment) {
    SdkName entity = {0, 0};
    ProductObjectRecord record;
    std::u16string handle;
    if (!readProfileRecord(job.sections, index, entity, record, handle)) {
        return;
    }
    // Only a cross section of kind 1 with an axis vertex is written. The entity is still held from
    // the successful read, so leaving without a load must release it.
    if (record.inactive != 0 || record.integers[2] != 1 || record.integers[3] < 0) {
        ReleaseCurrentEntity();
        return;
    }
    if (LoadAlignmentFromEntity(entity, 1, 0, 0, 0, alignment) != 1) {
        return;
    }
    // The upper bound can be tested only now, because the number of vertices is unknown until the
    // line is loaded.
    const int k = record.integers[3];
    if (k >= alignment.VertexCount()) {
        return;
    }
    alignment.closed = 0;
    const double direction = sectionDirection(alignment, record);
    ExportFileWriter out;
    // This layout writes a line with the section's first text and its axis point, then the pairs
    // measured from that axis.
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

// Runs write for each entity of the set with the meter and the throttled
// test for a user's break; false after a break.
template <typename Write> bool eachEntity(const SdkName set, Write write) {
    // An empty set starts no meter and counts as completed.
    const std::int32_t count = SelectionSetLength(set);
    if (count > 0) {
        ProgressStart(u"", count, 1);
    }
    for (std::int32_t index = 0; index < count; ++index) {
        ProgressStep();
        write(index);
        // Tested after write, so the entity in hand is always finished first. A break noticed
        // after the last entity still counts as a break.
        if (UserBreakThrottled()) {
            ProgressEnd();
            return false;
        }
    }
    ProgressEnd();
    return true;
}

} // namespace

ProfileFileResult WriteExchangeFile(const ExchangeJob& job) {
    CAlignment alignment;
    alignment.Reset(job.lengthScale);
    // The points are loaded before the file is opened, so a failed open has to forget them as
    // well.
    loadSurveyPoints(job.points);
    if (OpenExportFile(job.fileName, kExchangeHeader, 0, kExchangeEncoding) != 1) {
        forgetSurveyPoints();
        return ProfileFileResult::NotWritten;
    }
    // The records are read from the extended data of the registered application, so it must be set
    // before the walk.
    SetRegisteredApp(productApplication);
    if (SelectionSetLength(job.profiles) > 0) {
        writeJobValues(job);
    }
    const bool completed = eachEntity(
        job.profiles, [&](std::int32_t index) { writeProfileBlock(job, index, alignment); });
    // Starts the same file again, which drops the header and the blocks written so far. The file
    // still has to be closed below.
    if (!completed) {
        CreateExportFile(job.fileName);
    }
    const bool written = CloseExportFile(u"") == 1;
    forgetSurveyPoints();
    // A break is reported as such even when closing the file failed.
    return !completed ? ProfileFileResult::UserBreak
                      : (written ? ProfileFileResult::Written : ProfileFileResult::NotWritten);
}

// Follows the steps of WriteExchangeFile, but without a header or job values, so a set with no
// usable section gives an empty file.
ProfileFileResult WriteSurveyExport(const SurveyExport& job) {
    CAlignment alignment;
    alignment.Reset(job.lengthScale);
    loadSurveyPoints(job.points);
    SetRegisteredApp(productApplication);
    if (OpenExportFile(job.fileName, u"", 0, u"") != 1) {
        forgetSurveyPoints();
        return ProfileFileResult::NotWritten;
    }
    const bool completed = eachEntity(
        job.sections, [&](std::int32_t index) { writeSurveySection(job, index, alignment); });
    if (!completed) {
        // A new file without an encoding holds no byte at all.
        OpenExportFile(job.fileName, u"", 0, u"");
    }
    const bool written = CloseExportFile(u"") == 1;
    forgetSurveyPoints();
    return !completed ? ProfileFileResult::UserBreak
                      : (written ? ProfileFileResult::Written : ProfileFileResult::NotWritten);
}

} // namespace sorvan::plugin
