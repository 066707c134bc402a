#pragma once

#include "UpdateService.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;
class TFileDownLoadThread;

using TDownLoadProcessEvent =
    std::function<void(TFileDownLoadThread* sender, quint32 progress, quint32 progressMax)>;
using TDownLoadCompleteEvent = std::function<void(TFileDownLoadThread* sender)>;
using TDownLoadFailEvent = std::function<void(TFileDownLoadThread* sender, qint32 reason)>;

// Why a download failed (the Reason of OnFail).
enum class TDownLoadFailure : qint32 {
    Transfer = 1,  // the transfer broke off, was refused or timed out
    Aborted = 2,   // the thread was terminated
    TooLarge = 3,  // more bytes than the expected size or the limit
    Mismatch = 4,  // size or SHA-256 differ from the signed values
    FileError = 5, // the file could not be written
};

// Copies one https address to a file on a thread of its own. The bytes go
// to a hidden partial file beside SaveFileName; only when the size and the
// SHA-256 match the expected values is it renamed to SaveFileName, or, when
// a file of that name exists by then, to the next free " (n)" name, so no
// file of the user is ever replaced. Progress reaches the thread that made
// the object through its event loop, queued (progress waiting there is
// merged into one call with the latest figures), so the download never waits
// for the user interface; completion and failure run on the download thread.
class TFileDownLoadThread {
public:
    TFileDownLoadThread(const QString& aSrcURL, const QString& aSaveFileName,
                        TDownLoadProcessEvent aProgressEvent, TDownLoadCompleteEvent aCompleteEvent,
                        TDownLoadFailEvent aFailEvent, bool createSuspended,
                        const TUpdateService& service = UpdateService());
    ~TFileDownLoadThread();
    TFileDownLoadThread(const TFileDownLoadThread&) = delete;
    TFileDownLoadThread& operator=(const TFileDownLoadThread&) = delete;

    // The size in bytes and the SHA-256 (raw) the file must have; set before Start.
    void SetExpected(qint64 size, const QByteArray& sha256);

    void Start();
    void Terminate() { FTerminated = true; }
    void WaitFor();
    bool Started() const { return FThread.joinable() || FFinished; }

    QString SourceURL() const { return FSourceURL; }
    // The file written; after completion the name it was given.
    QString SaveFileName() const { return FSaveFileName; }
    quint32 Progress() const { return FProgress; }

private:
    void Execute();
    TDownLoadFailure download(const QString& partFile);

    QString FSourceURL;
    QString FSaveFileName;
    std::atomic<quint32> FProgress = 0;
    std::atomic<quint32> FProgressMax = 0;
    TDownLoadProcessEvent FOnProcess;
    TDownLoadCompleteEvent FOnComplete;
    TDownLoadFailEvent FOnFail;
    TUpdateService FService;
    qint64 FExpectedSize = -1;
    QByteArray FExpectedSha256;
    std::atomic<bool> FTerminated = false;
    std::atomic<bool> FFinished = false;
    // Lives in the making thread: progress is queued to it, and what is still
    // queued goes with it.
    std::unique_ptr<QObject> FProgressTarget;
    std::atomic<bool> FProgressQueued = false;
    std::thread FThread;
};
