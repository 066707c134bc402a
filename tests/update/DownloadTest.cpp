/*
 * Runs the download thread against a local update server and checks what it reports and what it
 * leaves on disk. DownloadRun gives the thread its callbacks and the expected size and digest,
 * then starts it and waits; the end callbacks fill in the outcome, while progress comes through
 * the event queue of the main thread. The cases cover a matching file, a name already taken,
 * downloads that must be refused and one stopped midway.
 */
#include "UpdateTestFixture.h"

#include <update/Download.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>

namespace {

// Runs one download to its end and records its events.
class DownloadRun {
public:
    DownloadRun(const QString& url, const QString& file, const TUpdateService& service, qint64 size,
                const QByteArray& sha256)
        : thread(
              url, file,
              [this](TFileDownLoadThread*, quint32 progress, quint32) {
                  std::lock_guard lock(mutex);
                  lastProgress = progress;
                  // Once false it stays false, so one call on a wrong thread is enough to fail the
                  // check.
                  progressOnMainThread =
                      progressOnMainThread && QThread::currentThread() == qApp->thread();
              },
              [this](TFileDownLoadThread*) { finish(0); },
              [this](TFileDownLoadThread*, qint32 reason) { finish(reason); }, true, service) {
        thread.SetExpected(size, sha256);
    }

    void finish(qint32 reason) {
        std::lock_guard lock(mutex);
        failure = reason;
        done = true;
    }
    // Waits for the end; the failure reason (0 after success). The progress
    // still queued arrives.
    qint32 run() {
        thread.Start();
        thread.WaitFor();
        // Progress is posted to the main thread's event queue, so lastProgress is final only after
        // this.
        QCoreApplication::processEvents();
        EXPECT_TRUE(done);
        return failure;
    }
    bool progressedOrDone() {
        std::lock_guard lock(mutex);
        // done also ends a caller's wait when the download fails before any progress.
        return lastProgress > 0 || done;
    }

    std::mutex mutex;
    quint32 lastProgress = 0;
    bool progressOnMainThread = true;
    bool done = false;
    // -1 stands for no end reported, apart from 0 for success.
    qint32 failure = -1;
    // Declared last: built after the mutex and fields its callbacks use, and destroyed before
    // them.
    TFileDownLoadThread thread;
};

class DownloadTest : public UpdateServerTest {
protected:
    DownloadTest() { server.answer("/dl/patch.zip", UpdateTestServer::Answer::content(content)); }
    QString url(const char* path) const { return server.origin() + QString::fromLatin1(path); }
    // Hidden files count too, so a partial file under a dot name would be noticed.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder;
    QByteArray content = QByteArray(300000, 'p');
};

TEST_F(DownloadTest, AMatchingDownloadGetsItsName) {
    DownloadRun run(url("/dl/patch.zip"), folder.filePath(QStringLiteral("patch.zip")),
                    server.service(), content.size(), TestSha256(content));
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.thread.SaveFileName(), folder.filePath(QStringLiteral("patch.zip")));
    // Progress counts bytes: the last value is the full 300000.
    EXPECT_EQ(run.lastProgress, quint32(content.size()));
    EXPECT_TRUE(run.progressOnMainThread) << "progress is queued to the thread that made it";
    QFile file(run.thread.SaveFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
}

TEST_F(DownloadTest, TheUsersFileOfTheSameNameStays) {
    QFile mine(folder.filePath(QStringLiteral("kit.exe")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    DownloadRun run(url("/dl/patch.zip"), folder.filePath(QStringLiteral("kit.exe")),
                    server.service(), content.size(), TestSha256(content));
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.thread.SaveFileName(), folder.filePath(QStringLiteral("kit (1).exe")));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
}

TEST_F(DownloadTest, BadDownloadsLeaveNoFile) {
    server.answer("/dl/to-http.zip",
                  UpdateTestServer::Answer::redirect(302, "http://127.0.0.1:1/dl/patch.zip"));
    QByteArray truncated = content.left(1000);
    server.answer("/dl/short.zip", UpdateTestServer::Answer::content(truncated));
    QByteArray changed = content;
    changed[5] = 'q';
    // Each case names the one failure it must end with. "bigger than signed" pairs the size 1000
    // with the digest of just those first 1000 bytes, so a file cut there would pass the digest;
    // it must fail as too large instead. In "another digest" the size fits and only byte 5
    // differs.
    const struct {
        const char* name;
        const char* path;
        qint64 size;
        QByteArray sha256;
        TDownLoadFailure failure;
    } cases[] = {
        {"redirect to http", "/dl/to-http.zip", content.size(), TestSha256(content),
         TDownLoadFailure::Transfer},
        {"missing", "/dl/none.zip", content.size(), TestSha256(content),
         TDownLoadFailure::Transfer},
        {"bigger than signed", "/dl/patch.zip", 1000, TestSha256(truncated),
         TDownLoadFailure::TooLarge},
        {"truncated", "/dl/short.zip", content.size(), TestSha256(content),
         TDownLoadFailure::Mismatch},
        {"another digest", "/dl/patch.zip", content.size(), TestSha256(changed),
         TDownLoadFailure::Mismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadRun run(url(c.path), folder.filePath(QStringLiteral("patch.zip")), server.service(),
                        c.size, c.sha256);
        EXPECT_EQ(run.run(), qint32(c.failure));
        EXPECT_TRUE(files().isEmpty()) << files().join(u' ').toStdString();
    }
}

TEST_F(DownloadTest, TerminatingStopsTheDownloadAsAFailure) {
    server.answer("/dl/slow.zip", UpdateTestServer::Answer::slow(content, 1000, 20));
    DownloadRun run(url("/dl/slow.zip"), folder.filePath(QStringLiteral("slow.zip")),
                    server.service(), content.size(), TestSha256(content));
    run.thread.Start();
    // Processing events is what lets queued progress arrive; without it lastProgress would stay 0
    // and only the download's end would stop the loop.
    while (!run.progressedOrDone())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    run.thread.Terminate();
    run.thread.WaitFor();
    // No events run after WaitFor here, so the failure must have been reported by then.
    EXPECT_EQ(run.failure, qint32(TDownLoadFailure::Aborted));
    EXPECT_TRUE(files().isEmpty());
}

TEST(DownloadThreadTest, WithoutAllEventsItWaitsForStart) {
    // The last argument is false here, where DownloadRun passes true; the constructor alone must
    // then not start the thread.
    TFileDownLoadThread thread(QStringLiteral("https://127.0.0.1:1/x"),
                               QStringLiteral("/nonexistent/x"), nullptr, nullptr, nullptr, false);
    EXPECT_FALSE(thread.Started());
}

} // namespace
