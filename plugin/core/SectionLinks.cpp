// What a cross section's record links it to: the longitudinal profile whose
// vertex takes its number, and the object whose direction it follows.
#include "Alignment.h"
#include "EntityAccess.h"
#include "EntityLoaders.h"
#include "ExtendedData.h"
#include "ScanHelpers.h"

namespace sorvan::plugin {

using ::plugin::CAlignment;
using ::plugin::CAlignmentVertex;
using ::plugin::Point3D;

namespace {

// The cross section's record when it is connected to the alignment through
// one of its links and names its axis vertex.
bool readConnectedSection(const SdkName section, std::u16string_view alignmentHandle,
                          ProductObjectRecord& record) {
    SetCurrentEntity(section, 1);
    const bool usable = HasAppFlag() == 1 &&
                        ReadProductObjectXdata(alignmentHandle, 1, record) == 1 &&
                        record.inactive == 0 && record.found == 1 && record.integers[2] == 1 &&
                        record.integers[3] >= 0;
    ReleaseCurrentEntity();
    return usable;
}

} // namespace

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
            !readConnectedSection(section, alignmentHandle, record)) {
            continue;
        }
        CAlignment crossSection;
        LoadAlignmentFromEntity(section, 0, 0, 0, 0, crossSection);
        const int axis = record.integers[3];
        if (axis >= crossSection.VertexCount()) {
            continue;
        }
        const int vertex = alignment.FindVertex(crossSection.vertices[std::size_t(axis)].point());
        if (vertex >= 0) {
            std::u16string& number = alignment.vertices[std::size_t(vertex)].sectionNumber;
            number = record.firstText.substr(0, CAlignmentVertex::maxSectionNumber);
        }
    }
}

double ObjectDirection(double defaultDirection, int kind, int index, Point3D point,
                       const SdkName linkedEntity, int found, const SdkName insertEntity,
                       int anonymous) {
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
