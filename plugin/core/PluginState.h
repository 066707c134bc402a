// The plug-in's module state: one object, created when the plug-in is
// initialised and destroyed when it is unloaded, shared by every LISP
// function. pluginState() makes a fresh one when none exists, so code run
// outside a loaded plug-in (the tests) sees the same state.
#pragma once

#include "AcDbPolyline.h"
#include "Alignment.h"
#include "CadSdk.h"
#include "CodeFilter.h"
#include "PlaneTypes.h"
#include "PointRecord.h"
#include "Surface.h"
#include "TextStream.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvan::plugin {

// A result-buffer list built at its end.
class GroupList {
public:
    // One group each; texts are copied.
    GroupList& text(int code, std::u16string_view value);
    GroupList& shortInt(int code, int value);
    GroupList& longInt(int code, std::int32_t value);
    GroupList& real(int code, double value);
    GroupList& point(int code, double x, double y, double z);
    // An entity or selection-set name (RTENAME, RTPICKS).
    GroupList& name(int code, const SdkName value);
    // A group without a value: RTLB, RTLE, RTT or RTNIL.
    GroupList& bare(int type);
    // The extended-data marker -3.
    GroupList& marker();

    const ResultBuffer* get() const { return head_.get(); }
    bool empty() const { return !head_; }
    void clear() {
        head_.reset();
        tail_ = nullptr;
    }

private:
    GroupList& append(ResultBuffer* item);

    ResultList head_;
    ResultBuffer* tail_ = nullptr;
};

struct ProgressState {
    double accumulated = 0.0;
    double increment = 0.0;
    double percentPerStep = 0.0;
    int shownSteps = 0;
};

struct PluginState {
    // The current entity: its name, the data list read for it (held until
    // released) and the copy of its group 0 (nothing when forgotten).
    SdkName CurrentEntityName = {0, 0};
    ResultList CurrentEntityData;
    std::optional<std::u16string> CurrentEntityType;

    // Object coordinate system of the current entity.
    int OcsActive = 0;
    Point3D OcsNormal{0, 0, 1};
    Point3D OcsAxisX{1, 0, 0};
    Point3D OcsAxisY{0, 1, 0};
    Point3D OcsAxisZ{0, 0, 1};

    // The application whose extended data SetCurrentEntity reads.
    std::u16string RegisteredApp;

    std::vector<CPointRecord> PointList;
    std::vector<CPointRecord> BoxList;
    std::vector<CPointRecord> CodedPointList;
    CCodeFilter CodeFilter;
    int CodeFilterOn = 0;
    double PointTolerance = 0.001;
    std::u16string BlockNameFilter;
    double AlignmentMatchTolerance = 0.03;
    int CodePageFlag = 0;
    // Names the points without a name that the 26RO records write; counts on
    // for as long as the plug-in is loaded.
    int UnnamedPointCounter = 1;

    // Entity building.
    int BuildError = 0;
    int BlockOpen = 0;
    GroupList LwPolylineList;
    GroupList SplineList;
    double SplineZ = 0.0;
    std::unique_ptr<AcDbPolyline> TempPolyline;

    ProgressState progress;

    // The menu lists of the last menu-definition file: names and help texts.
    std::vector<std::u16string> MenuList1;
    std::vector<std::u16string> MenuList2;
    // The export file; freeing the state closes it.
    int ExportFileOpen = 0;
    std::unique_ptr<TextStream> ExportFile;

    // The LISP functions' shared output file; freeing the state closes it.
    int OutputFileOpen = 0;
    std::unique_ptr<TextStream> OutputFile;

    // The zoom box stored by qvzp: 1 while stored, its corners.
    int ZoomBoxStored = 0;
    Point3D ZoomBoxMin{0, 0, 0};
    Point3D ZoomBoxMax{0, 0, 0};

    // The shared selection set of the LISP functions ({0, 0}: none).
    SdkName SharedSelectionSet = {0, 0};

    // The current alignment that qvfp measures against: 1 while one is
    // loaded; chainages along its chord, and in space rather than in plan.
    CAlignment CurrentAlignment;
    int CurrentAlignmentSet = 0;
    int AlongChord = 0;
    int SlopeLengths = 0;

    // The terrain surface, emptied whenever a drawing is loaded or unloaded.
    CSurface Surface;
};

PluginState& pluginState();
// A fresh state in place of the old one (initialisation and tests).
void resetPluginState();
// Frees the state (unloading); the next pluginState() makes a fresh one.
void destroyPluginState();

} // namespace sorvan::plugin
