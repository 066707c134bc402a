// What a cross section's record links it to: the longitudinal profile whose
// vertex takes its number, and the object whose direction it follows.
#include "Alignment.h"
#include "EntityAccess.h"
#include "EntityLoaders.h"
#include "ExtendedData.h"
#include "SectionLinks.h"

namespace sorvan::plugin {

// The section stays the current entity until its extended data has been read, so both outcomes
// must pass through the release; an early return in between would leave it current.
bool ReadConnectedSection(const SdkName section, std::u16string_view alignmentHandle,
                          ProductObjectRecord& record) {
    SetCurrentEntity(section, 1);
    // The order matters: the record's fields are looked at only after the read returned 1, and the
    // last test lets TransferSectionNumbers pass the fourth integer on as a vertex index without
    // checking for negatives.
    const bool usable = HasAppFlag() == 1 &&
                        ReadProductObjectXdata(alignmentHandle, 1, record) == 1 &&
                        record.inactive == 0 && record.found == 1 && record.integers[2] == 1 &&
                        record.integers[3] >= 0;
    ReleaseCurrentEntity();
    return usable;
}

int AxisVertexOfSection(const SdkName section, int sectionVertex, const CAlignment& alignment) {
    CAlignment crossSection;
    LoadAlignmentFromEntity(section, 0, 0, 0, 0, crossSection);
    // Only the upper bound is tested, so the caller must pass an index of 0 or more; a section
    // without vertices gives -1 for each such index.
    if (sectionVertex >= crossSection.VertexCount()) {
        return -1;
    }
    return alignment.FindVertex(crossSection.vertices[std::size_t(sectionVertex)].point());
}

void TransferSectionNumbers(const SdkName selection, std::u16string_view alignmentHandle,
                            CAlignment& alignment) {
    std::int32_t count = 0;
    if (acedSSLength(selection, &count) != RTNORM) {
        return;
    }
    for (std::int32_t index = 0; index < count; ++index) {
        SdkName section = {0, 0};
        ProductObjectRecord record;
        if (acedSSName(selection, index, section) != RTNORM ||
            !ReadConnectedSection(section, alignmentHandle, record)) {
            continue;
        }
        const int vertex = AxisVertexOfSection(section, record.integers[3], alignment);
        if (vertex >= 0) {
            // When two sections share an axis vertex, the one later in the selection overwrites
            // the earlier number.
            std::u16string& number = alignment.vertices[std::size_t(vertex)].sectionNumber;
            number = record.firstText.substr(0, CAlignmentVertex::maxSectionNumber);
        }
    }
}

double ObjectDirection(double defaultDirection, int kind, int index, Point3D point,
                       const SdkName linkedEntity, int found, const SdkName insertEntity,
                       int anonymous) {
    // An anonymous block settles the direction by itself, before the link's found flag, kind and
    // index are looked at.
    if (anonymous == 1) {
        const ResultList insert(acdbEntGet(insertEntity));
        return GetListText(insert.get(), 0) == u"INSERT" ? GetListReal(insert.get(), 50)
                                                         : defaultDirection;
    }
    if (found != 1 || kind != 1 || index < 0) {
        return defaultDirection;
    }
    CAlignment linked;
    LoadAlignmentFromEntity(linkedEntity, 0, 0, 0, 0, linked);
    const int vertex = linked.FindVertex(point);
    return vertex >= 0 ? linked.SectionAngleAt(vertex) : defaultDirection;
}

} // namespace sorvan::plugin
