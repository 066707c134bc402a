#include "SafeSaveFile.h"

#include <AtomicFile.h>
#include <QtText.h>

bool SafeSaveFile::open(OpenMode mode) {
    return platform::saveTarget(platform::toPath(fileName())) && QSaveFile::open(mode);
}
