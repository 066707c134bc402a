// Band annotations of a profile table, in the drawing's plan coordinates (a
// profile's x is the station, its y the drawn level): runs of constant grade
// with their grade and length.
#include "ArgumentReader.h"
#include "CadSdk.h"
#include "EntityBuilders.h"
#include "EntityLoaders.h"
#include "LispHandlers.h"
#include "ScanHelpers.h"

#include <Polyline2d.h>

#include <cmath>

namespace sorvan::plugin {

namespace {

using ::plugin::CPolyline2d;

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

bool differentGrades(double a, double b) {
    return std::fabs(a - b) > kSameGrade || (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0);
}

} // namespace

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
