#include <FisLay.h>
#include <FuzzCheck.h>
#include <core/CfgGeneralPage.h>

#include <QByteArrayView>

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The layer names the exchange file hands to the multiple-join list: whatever
// its bytes, every item is a non-empty valid layer name and the items are
// sorted.
int FuzzJoinLayers(const std::uint8_t* data, std::size_t size) {
    const QStringList items = JoinLayerItemsFromBytes(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& item : items)
        FuzzCheck(!item.isEmpty() && NormalizeLayerName(item) == item);
    FuzzCheck(std::is_sorted(items.cbegin(), items.cend()));
    return 0;
}
