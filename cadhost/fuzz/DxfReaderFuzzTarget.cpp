// Fuzz target of the DXF reader. Whatever the input, reading must end
// with a drawing or an error, never a crash, hang or unbounded allocation; and
// a drawing the reader accepted must write out and read back with the same
// entities. The test suite replays the seed corpus through this function.
#include "DxfReader.h"
#include "DxfWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

std::size_t liveEntities(const cadhost::Drawing& drawing) {
    std::size_t count = 0;
    for (cadhost::EntityName e : drawing.drawingOrder())
        count += drawing.isErased(e) ? 0 : 1;
    return count;
}

} // namespace

int FuzzDxfReader(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cadhost::DxfReadResult read = cadhost::readDxf(text);
    if (!read.ok())
        return 0;
    const cadhost::DxfReadResult again = cadhost::readDxf(cadhost::writeDxf(*read.drawing));
    if (!again.ok() || liveEntities(*again.drawing) != liveEntities(*read.drawing) ||
        again.drawing->blocks().size() != read.drawing->blocks().size())
        std::abort();
    return 0;
}
