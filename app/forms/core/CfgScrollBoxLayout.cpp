/*
 * Scales sizes designed at 96 pixels per inch to the form's density and keeps the panel widths
 * left over from falling below zero.
 */
#include "CfgScrollBoxLayout.h"

#include <MulDiv.h>

#include <algorithm>

int SectionIndent(int ppi) {
    return MulDiv(8, ppi, 96);
}

int HeadingPanelWidth(int clientWidth, int ppi) {
    return std::max(0, clientWidth - MulDiv(16, ppi, 96));
}

bool StretchPicture(int clientWidth, int pictureWidth) {
    return clientWidth >= pictureWidth;
}

int BandGridPanelWidth(int sectionWidth, int indent) {
    return std::max(0, sectionWidth - 2 * indent);
}
