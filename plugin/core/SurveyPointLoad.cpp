// Loading the survey points from the drawing's inserts and pairing the
// prefix points that share a position.
#include "EntityAccess.h"
#include "PluginState.h"
#include "SurveyPoints.h"

#include <PlaneScalars.h>
#include <WideCodePage.h>
#include <WideEdit.h>
#include <WideNumber.h>

#include <cmath>
#include <cstdint>

namespace sorvan::plugin {

namespace {

constexpr double kElevationTolerance = 1e-6;

// A prefix point waiting for a partner, with its own copy of the record, so that it can be
// compared even while PointList does not hold it.
struct PairingCandidate {
    CPointRecord record;
    int unpaired = 1;
    // The record's place in PointList; -1 while it is not in it.
    std::ptrdiff_t index = -1;
};

// A filter that is switched on but has neither codes nor a prefix counts as inactive, so it leaves
// no point out.
bool filterActive(const PluginState& state) {
    return state.CodeFilterOn == 1 &&
           (state.CodeFilter.CodeCount() > 0 || !state.CodeFilter.Prefix().empty());
}

// The record of one insert: its insertion point in world coordinates, then
// name, Z and code from the attributes that follow it.
CPointRecord readInsert(const SdkName insert, bool& nameRead) {
    nameRead = false;
    CPointRecord record;
    const ResultList list(acdbEntGet(insert));
    const Point3D p = GetPointFromList(list.get(), 10, 1);
    record.X = p.x;
    record.Y = p.y;
    record.Z = p.z;
    SdkName current = {insert[0], insert[1]};
    // Attributes are taken by position, not by tag, and the first following entity that is no
    // ATTRIB ends the reading; fields not reached keep their defaults, and Z that of the insertion
    // point.
    for (int field = 0; field < 3; ++field) {
        SdkName next = {0, 0};
        if (acdbEntNext(current, next) != RTNORM) {
            break;
        }
        const ResultList attribute(acdbEntGet(next));
        if (!attribute || GetListText(attribute.get(), 0) != u"ATTRIB") {
            break;
        }
        const std::u16string text = GetListText(attribute.get(), 1);
        if (field == 0) {
            record.name = WideLeft(text, CPointRecord::maxName);
        } else if (field == 1) {
            // Text that is no number leaves the insertion point's Z in place.
            record.Z = WideToRealOr(text, record.Z);
        } else {
            record.code = WideLeft(text, CPointRecord::maxCode);
        }
        current[0] = next[0];
        current[1] = next[1];
        nameRead = true;
    }
    return record;
}

// The lower point of a pair: into PointList when it is not there yet, and
// its code marked.
void markPaired(PairingCandidate& candidate) {
    PluginState& state = pluginState();
    candidate.unpaired = 0;
    // A point held back by the filter is appended only now, so it comes after the points loaded
    // directly. The reference below must be taken after this push, which may move the list's
    // storage.
    if (candidate.index < 0) {
        state.PointList.push_back(candidate.record);
        candidate.index = std::ptrdiff_t(state.PointList.size()) - 1;
    }
    CPointRecord& record = state.PointList[std::size_t(candidate.index)];
    record.code =
        WideLeft(state.CodeFilter.MarkPrefixedParts(record.code, u"."), CPointRecord::maxCode);
}

// Each unpaired candidate looks only at later ones and takes the nearest closer than the
// tolerance, so a tolerance of 0 pairs nothing. Only the lower point is marked as paired; the
// higher one stays available. With Z 1, 2 and 3 at one position, in that order, the first two are
// marked and the third is not.
void pairCandidates(std::vector<PairingCandidate>& candidates, double tolerance) {
    for (std::size_t i = 0; i + 1 < candidates.size(); ++i) {
        if (!candidates[i].unpaired) {
            continue;
        }
        const CPointRecord& a = candidates[i].record;
        std::size_t partner = candidates.size();
        double nearest = tolerance;
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            const CPointRecord& b = candidates[j].record;
            const double distance = std::hypot(b.X - a.X, b.Y - a.Y);
            // Points at the same elevation are no pair, since neither would be the lower one.
            if (candidates[j].unpaired && distance < nearest &&
                !RealEqual(a.Z, b.Z, kElevationTolerance)) {
                partner = j;
                nearest = distance;
            }
        }
        if (partner < candidates.size()) {
            markPaired(candidates[a.Z > candidates[partner].record.Z ? partner : i]);
        }
    }
}

} // namespace

void LoadPointsFromInserts(int filterMode) {
    PluginState& state = pluginState();
    state.CodePageFlag = 0;
    const bool filtered = filterMode == 1 && filterActive(state);
    GroupList filter;
    filter.text(0, u"INSERT").text(2, state.BlockNameFilter);
    // The list is emptied before the search, so a drawing without matching inserts leaves it
    // empty, not with the previous load's points.
    state.PointList.clear();
    SdkName set = {0, 0};
    if (acedSSGet(u"X", nullptr, nullptr, filter.get(), set) != RTNORM) {
        return;
    }
    std::int32_t length = 0;
    acedSSLength(set, &length);
    std::vector<PairingCandidate> candidates;
    for (std::int32_t i = 0; i < length; ++i) {
        SdkName insert = {0, 0};
        if (acedSSName(set, i, insert) != RTNORM) {
            continue;
        }
        bool nameRead = false;
        CPointRecord record = readInsert(insert, nameRead);
        // One character above 255 in a name or code sets the flag for the whole load, and later
        // points are then not tested.
        if (nameRead && state.CodePageFlag == 0 &&
            (HasCharAbove255(record.name) || HasCharAbove255(record.code))) {
            state.CodePageFlag = 1;
        }
        // This must be worked out before the record is moved away below.
        const bool prefixPoint =
            state.CodeFilterOn == 1 && state.CodeFilter.MatchesPrefix(record.code);
        if (filtered) {
            // A matching point is dropped here unless it has the prefix; then it waits as a
            // candidate and reaches PointList only if markPaired picks it.
            if (!state.CodeFilter.Matches(record.code)) {
                state.PointList.push_back(std::move(record));
            } else if (prefixPoint) {
                candidates.push_back({std::move(record), 1, -1});
            }
        } else {
            // The list gets a copy because the candidate takes the record itself, along with the
            // index of that copy, so that marking changes the entry and adds no second one.
            state.PointList.push_back(record);
            if (prefixPoint) {
                candidates.push_back(
                    {std::move(record), 1, std::ptrdiff_t(state.PointList.size()) - 1});
            }
        }
    }
    if (candidates.size() >= 2) {
        pairCandidates(candidates, state.PointTolerance);
    }
    acedSSFree(set);
}

void LoadAllPointsFromInserts() {
    LoadPointsFromInserts(0);
}

} // namespace sorvan::plugin
