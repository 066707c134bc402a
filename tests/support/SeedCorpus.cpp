/*
 * Feeds the files of a folder one by one to a fuzz target. A file that cannot be opened ends the
 * replay, while a non-zero result is reported with the seed's name and the loop goes on.
 */
#include "SeedCorpus.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

void ReplaySeedCorpus(const QString& folder, FuzzTarget target) {
    const QDir corpus(folder);
    const QStringList seeds = corpus.entryList(QDir::Files);
    // Without this, an empty or missing folder would pass.
    ASSERT_FALSE(seeds.isEmpty()) << folder.toStdString();
    for (const QString& seed : seeds) {
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         std::size_t(bytes.size())),
                  0)
            << seed.toStdString();
    }
}
