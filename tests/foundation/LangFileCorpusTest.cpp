#include "LangFileFuzzTarget.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The seed corpus of the language-file fuzzer, replayed in every test run.
TEST(LangFileCorpusTest, EverySeedLoadsAndServesWellFormedTexts) {
    const QDir corpus(QStringLiteral(SORVAN_LANG_FILE_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files);
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString& seed : seeds) {
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(FuzzLangFile(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               std::size_t(bytes.size())),
                  0)
            << seed.toStdString();
    }
}
