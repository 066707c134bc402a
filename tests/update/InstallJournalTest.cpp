#include <update/InstallJournal.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray seed(const QString& name) {
    QFile file(QStringLiteral(SORVAN_INSTALL_JOURNAL_SEEDS) + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Journals of the versions that record the files of their steps are read,
// with the device their files share where they record one; those of earlier
// versions and each broken one are refused (the seeds of the reader's fuzz
// harness, in the staging folder ".update-fuzz").
TEST(InstallJournalTest, EveryVersionWrittenIsReadAndABrokenOneRefused) {
    const QString staging = QStringLiteral(".update-fuzz");
    const struct {
        const char* seed;
        std::size_t moves;
        std::uint64_t device;
    } written[] = {{"version4.json", 6, 2049}, {"version5.json", 4, 2049}};
    for (const auto& w : written) {
        SCOPED_TRACE(w.seed);
        const std::optional<TInstallJournal> journal =
            ParseInstallJournal(seed(QString::fromLatin1(w.seed)), staging);
        ASSERT_TRUE(journal.has_value());
        EXPECT_EQ(journal->moves.size(), w.moves);
        EXPECT_EQ(journal->device, w.device);
    }
    const QStringList broken =
        QDir(QStringLiteral(SORVAN_INSTALL_JOURNAL_SEEDS))
            .entryList({QStringLiteral("broken_*"), QStringLiteral("version[123].json")});
    ASSERT_FALSE(broken.isEmpty());
    for (const QString& name : broken)
        EXPECT_FALSE(ParseInstallJournal(seed(name), staging).has_value()) << name.toStdString();
}

} // namespace
