#include <core/CfgProfFields.h>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The omitted-code list as a configuration file holds it: whatever the text,
// its items written back and split again are the same items.
int FuzzOmittedCodes(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList items = SplitDelimitedItems(text);
    if (SplitDelimitedItems(JoinDelimitedItems(items)) != items)
        std::abort();
    return 0;
}
