#include "PointsGridServices.h"

Q_LOGGING_CATEGORY(lcPointsGrid, "sorvan.pointsgrid")

TPointsGridServices& PointsGridServices() {
    static TPointsGridServices Services;
    return Services;
}
