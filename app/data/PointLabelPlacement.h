#pragma once

#include <functional>
#include <vector>

// Placement of point labels without overlap, on plain arrays. Coordinates are
// in a frame in which the text runs along the easting axis: x is the northing,
// y the easting, directions are azimuths from the northing axis towards the
// easting axis.

// The sizes of a label layout, in drawing units.
struct LabelLayout {
    double H = 0;           // text height
    double D = 0;           // half the point symbol
    double R = 0;           // distance of the default anchor from its point
    double U = 0;           // direction of the default anchor
    double BH = 0;          // label height above its anchor
    double Drop = 0;        // label depth below its anchor
    double Step = 0;        // between the distances tried
    double Margin = 0;      // widens the window in which neighbours are sought
    double WidthMargin = 0; // added to the width of every label text
};

// The layout of a label kind: 0, 1, 3 and 4 to the right of the point, 2 up
// and to the right, any other kind on the point. Htxt and Dpct are paper
// sizes, scale the drawing units per paper unit; the unit-dependent sizes must
// be set.
LabelLayout MakeLabelLayout(int tipplan, double Htxt, double Dpct, double scale);

struct LabelPoint {
    double x = 0;
    double y = 0;
    double W = 0;        // label width
    int gcod = 0;        // code group: group 1 is placed first
    bool placed = false; // has a label, which later labels avoid
    double xs = 0;       // label anchor
    double ys = 0;
    bool overlap = false; // no free place was found
};

// How the neighbours of a point are found: a scan of every point, or a grid
// that finds the same neighbours in the same order.
enum class NeighbourSearch { Scan, Grid };

// Places the labels. With optimise and H > 0 the points of groups 1 ...
// maxGroup, group by group in list order, get the first free anchor around
// their point (or their default anchor and overlap when none is free); every
// other point gets its default anchor after them. Without, every point gets its
// default anchor and overlap false. At the end the anchor of a label west of
// its point is moved to the label's eastern end. Every point ends placed.
// step(i) runs before point i is placed; when it answers false the placement
// stops at once and false is returned. The placements are worked out by
// `threads` threads (0: one per core) and are, bit for bit, those of one
// thread placing the points one by one; every thread has ended on return.
bool PlaceLabels(std::vector<LabelPoint>& points, const LabelLayout& layout, bool optimise,
                 int maxGroup, NeighbourSearch search, const std::function<bool(int)>& step,
                 int threads = 0);
