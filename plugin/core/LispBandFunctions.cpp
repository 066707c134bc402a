// Band annotations of a profile table, in the drawing's plan coordinates (a
// profile's x is the station, its y the drawn level): level labels at
// stations, moved apart where they crowd, and runs of constant grade with
// their grade and length.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityAccess.h"
#include "EntityBuilders.h"
#include "EntityLoaders.h"
#include "LispHandlers.h"
#include "SlopeAnnotation.h"
#include "SharedSelection.h"

#include <LabelSpacer.h>
#include <Polyline2d.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace sorvan::plugin {

namespace {

// Stations this close are one.
constexpr double kSameStation = 1e-6;
// Label points this close are one.
constexpr double kSameLabel = 1e-8;
// Ticks closer than this are drawn once.
constexpr double kSameTick = 1e-8;
// How far the vertical search reaches beyond the levels.
constexpr double kSearchMargin = 10.0;
// The room left and right of the labels, in tick lengths.
constexpr double kMarginTicks = 30.0;

// Grades that differ by up to this are one grade.
constexpr double kSameGrade = 1e-10;

// A profile band: its edges and the texts written in it.
struct Band {
    double bottom = 0.0;
    double top = 0.0;
    std::u16string style;
    double height = 0.0;
    double widthFactor = 1.0;
};

// The stretch of a profile drawn as one slope annotation.
struct GradeRun {
    double startLevel = 0.0;
    double length = 0.0;
    double grade = 0.0;
};

// What qvcz's levels are measured from: the datum level of a LINE, or a
// reference polyline's level at each station.
struct LevelReference {
    std::optional<double> datum;
    CPolyline2d polyline;

    // False for an entity that is neither a LINE nor a polyline that loads.
    bool load(const SdkName entity) {
        SetCurrentEntity(entity, 0);
        const bool isLine = IsCurrentType(u"LINE") == 1;
        if (isLine) {
            datum = GetPointWcs(10).y;
        }
        const bool isPolyline =
            IsCurrentType(u"POLYLINE") == 1 || IsCurrentType(u"LWPOLYLINE") == 1;
        ReleaseCurrentEntity();
        if (isPolyline && LoadPolyline2dFromEntity(entity, polyline) == 1) {
            polyline.ComputeExtents();
            return true;
        }
        return isLine;
    }
};

// The level where the vertical line at x between the two levels meets the
// polyline first.
std::optional<double> levelAt(const CPolyline2d& polyline, double x, double low, double high) {
    Point2D crossing;
    if (polyline.IntersectSegment({x, low}, {x, high}, crossing) != 1) {
        return std::nullopt;
    }
    return crossing.y;
}

// The x of the vertical LINEs of the set, each once, one meter step per
// entity.
std::vector<double> stationsOfLines(const SdkName set, std::int32_t length) {
    std::vector<double> stations;
    ProgressStart(u"", length, 1);
    for (std::int32_t index = 0; index < length; ++index) {
        ProgressStep();
        SdkName entity = {0, 0};
        if (acedSSName(set, index, entity) != RTNORM) {
            continue;
        }
        SetCurrentEntity(entity, 0);
        if (IsCurrentType(u"LINE") == 1) {
            const double x = GetPointWcs(10).x;
            const bool vertical = std::fabs(x - GetPointWcs(11).x) <= kSameStation;
            const bool known = std::any_of(stations.begin(), stations.end(), [x](double s) {
                return std::fabs(s - x) <= kSameStation;
            });
            if (vertical && !known) {
                stations.push_back(x);
            }
        }
        ReleaseCurrentEntity();
    }
    ProgressEnd();
    return stations;
}

// Label points (station, profile level, reference level) at the stations
// where the profile, and a reference polyline, are met.
void collectAtStations(const std::vector<double>& stations, CPolyline2d& profile,
                       const LevelReference& reference, CLabelSpacer& spacer) {
    profile.ComputeExtents();
    const double low = profile.minY;
    const double high = profile.maxY;
    double from = 0.0;
    double to = 0.0;
    if (reference.datum) {
        const double y = *reference.datum;
        const double reach = std::fabs(high - y) + (high - low) + kSearchMargin;
        from = y - reach;
        to = high + reach;
    } else {
        from = std::min(low, reference.polyline.minY) - kSearchMargin;
        to = std::max(high, reference.polyline.maxY) + kSearchMargin;
    }
    for (const double x : stations) {
        const std::optional<double> level = levelAt(profile, x, from, to);
        const std::optional<double> base =
            reference.datum ? reference.datum : levelAt(reference.polyline, x, from, to);
        if (level && base) {
            spacer.AddPoint(x, *level, *base, kSameLabel);
        }
    }
}

// Label points of the given points, measured from the reference.
void collectGivenPoints(const std::vector<Point3D>& points, const LevelReference& reference,
                        CLabelSpacer& spacer) {
    if (reference.datum) {
        for (const Point3D& p : points) {
            spacer.AddPoint(p.x, p.y, *reference.datum, kSameLabel);
        }
        return;
    }
    const auto [lowest, highest] = std::minmax_element(
        points.begin(), points.end(), [](const Point3D& a, const Point3D& b) { return a.y < b.y; });
    const double from = std::min(lowest->y, reference.polyline.minY) - kSearchMargin;
    const double to = std::max(highest->y, reference.polyline.maxY) + kSearchMargin;
    for (const Point3D& p : points) {
        // A point whose station misses the reference gets no label.
        if (const std::optional<double> base = levelAt(reference.polyline, p.x, from, to)) {
            spacer.AddPoint(p.x, p.y, *base, kSameLabel);
        }
    }
}

bool differentGrades(double a, double b) {
    return std::fabs(a - b) > kSameGrade || (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0);
}

} // namespace

// (qvcz fromLines spread bandHeight bandCentre tick reference points|profile
// lines base divisor decimals style textHeight widthFactor): vertical level
// labels in the band at the stations, (level - reference) / divisor + base,
// with ticks on the band's edges.
int qvcz() {
    acedRetNil();
    ArgumentReader args;
    bool fromLines = false;
    bool spread = false;
    double bandHeight = 0.0;
    double centre = 0.0;
    double tick = 0.0;
    SdkName referenceEntity = {0, 0};
    if (!args.switchValue(fromLines) || !args.switchValue(spread) || !args.real(bandHeight) ||
        !args.real(centre) || !args.real(tick) || !args.entity(referenceEntity)) {
        return RTERROR;
    }
    SdkName profile = {0, 0};
    SdkName lines = {0, 0};
    std::vector<Point3D> points;
    if (fromLines ? !args.entity(profile) || !args.selectionSet(lines)
                  : !args.pointListOrNil(points)) {
        return RTERROR;
    }
    double base = 0.0;
    double divisor = 0.0;
    std::int16_t decimals = 0;
    Band band;
    if (!args.real(base) || !args.real(divisor) || !args.integer(decimals) ||
        !args.text(band.style) || !args.real(band.height) || !args.real(band.widthFactor) ||
        divisor == 0.0) {
        return RTERROR;
    }
    LevelReference reference;
    if (!reference.load(referenceEntity)) {
        return RTERROR;
    }
    CLabelSpacer spacer;
    spacer.Reset();
    if (fromLines) {
        const std::int32_t length = SelectionSetLength(lines);
        CPolyline2d profileLine;
        if (length == 0 || LoadPolyline2dFromEntity(profile, profileLine) != 1) {
            return RTERROR;
        }
        collectAtStations(stationsOfLines(lines, length), profileLine, reference, spacer);
    } else {
        if (points.empty()) {
            return RTERROR;
        }
        collectGivenPoints(points, reference, spacer);
    }
    if (spacer.Count() == 0) {
        return RTNORM;
    }
    spacer.spacing = band.height;
    spacer.leftMargin = kMarginTicks * tick;
    spacer.rightMargin = kMarginTicks * tick;
    spacer.SortByX();
    band.bottom = centre - bandHeight / 2.0;
    band.top = centre + bandHeight / 2.0;
    for (std::size_t i = 0; i < spacer.points.size(); ++i) {
        const double x = spacer.points[i].x;
        if (i == 0 || std::fabs(x - spacer.points[i - 1].x) > kSameTick) {
            DrawEndTicks(x, band.top, band.bottom, tick);
        }
    }
    if (spread) {
        spacer.Spread(0);
    }
    for (const Point3D& p : spacer.points) {
        const std::u16string label = RealToString((p.y - p.z) / divisor + base, decimals);
        const double widthFactor = FitWidthFactor(label, band.height, band.widthFactor, band.style,
                                                  bandHeight - 2.0 * tick);
        MakeText(band.style, -1, 1, 2, p.x, centre, 0.0, band.height, kPi / 2.0, widthFactor, label,
                 u"");
    }
    return RTNORM;
}

// (qvcd profile bandHeight bandCentre scale lengthDecimals style textHeight
// widthFactor perMille gradeDecimals): the profile's runs of one grade, each
// with its grade and length in the band.
int qvcd() {
    acedRetNil();
    ArgumentReader args;
    SdkName profile = {0, 0};
    double bandHeight = 0.0;
    double centre = 0.0;
    double scale = 0.0;
    std::int16_t lengthDecimals = 0;
    Band band;
    std::int16_t perMille = 0;
    std::int16_t gradeDecimals = 0;
    if (!args.entity(profile) || !args.real(bandHeight) || !args.real(centre) ||
        !args.real(scale) || !args.integer(lengthDecimals) || !args.text(band.style) ||
        !args.real(band.height) || !args.real(band.widthFactor) || !args.integer(perMille) ||
        !args.integer(gradeDecimals) || bandHeight == 0.0 || scale == 0.0) {
        return RTERROR;
    }
    CPolyline2d polyline;
    if (LoadPolyline2dFromEntity(profile, polyline) != 1) {
        return RTERROR;
    }
    band.bottom = centre - bandHeight / 2.0;
    band.top = centre + bandHeight / 2.0;
    const int mille = perMille != 0 ? 1 : 0;
    const auto& v = polyline.vertices;
    MakeLine(v.front().x, band.bottom, 0.0, v.front().x, band.top, 0.0, -1, u"", u"BYLAYER");

    const auto gradeOf = [&](double from, double to, double run) {
        return SlopeValue(from, to, run, scale, mille);
    };
    const auto drawRun = [&](const GradeRun& run, double endX, double endLevel) {
        DrawSlopeAnnotation(endX, gradeOf(run.startLevel, endLevel, run.length), run.length,
                            band.bottom, band.top, band.style, band.height, band.widthFactor,
                            lengthDecimals, mille, gradeDecimals);
    };
    GradeRun run{v[0].y, 0.0, gradeOf(v[0].y, v[1].y, v[1].x - v[0].x)};
    double endX = v[0].x;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        const double dx = v[i + 1].x - v[i].x;
        const double grade = gradeOf(v[i].y, v[i + 1].y, dx);
        if (differentGrades(grade, run.grade)) {
            drawRun(run, endX, v[i].y);
            run = {v[i].y, 0.0, grade};
        }
        run.length += dx;
        endX += dx;
    }
    drawRun(run, endX, v.back().y);
    return RTNORM;
}

} // namespace sorvan::plugin
