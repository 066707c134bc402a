/*
 * Fetches one file on a worker thread: the transfer feeds each block to both the hash and a
 * partial file, and the result is checked before the file gets its final name. Execute runs
 * download, then renames the partial file or removes it, and ends with at most one closing
 * callback. Progress figures and the stop flag pass between the threads as atomics.
 */
#include "Download.h"

#include "FileSystem.h"
#include "FisUtil.h"
#include "HttpTransfer.h"
#include "QtText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QObject>

#include <algorithm>
#include <limits>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcDownload, "sorvan.update.download")

quint32 clampProgress(qint64 value) {
    // An unknown size of -1 becomes 0, and anything above 4294967295 stays at that value.
    return quint32(std::clamp<qint64>(value, 0, std::numeric_limits<quint32>::max()));
}

} // namespace

TFileDownLoadThread::TFileDownLoadThread(const QString& aSrcURL, const QString& aSaveFileName,
                                         TDownLoadProcessEvent aProgressEvent,
                                         TDownLoadCompleteEvent aCompleteEvent,
                                         TDownLoadFailEvent aFailEvent, bool createSuspended,
                                         const TUpdateService& service)
    : FSourceURL(aSrcURL), FSaveFileName(aSaveFileName), FOnProcess(std::move(aProgressEvent)),
      FOnComplete(std::move(aCompleteEvent)), FOnFail(std::move(aFailEvent)), FService(service),
      FProgressTarget(std::make_unique<QObject>()) {
    // Starts by itself only with all three callbacks; a caller that has values for SetExpected
    // creates it suspended.
    if (!createSuspended && FOnProcess && FOnComplete && FOnFail)
        Start();
}

TFileDownLoadThread::~TFileDownLoadThread() {
    // The thread uses this object's fields, so it must end before they go. Destroying the object
    // inside OnComplete or OnFail would make that thread join itself.
    Terminate();
    WaitFor();
}

void TFileDownLoadThread::SetExpected(qint64 size, const QByteArray& sha256) {
    FExpectedSize = size;
    FExpectedSha256 = sha256;
}

void TFileDownLoadThread::Start() {
    if (Started())
        return;
    FThread = std::thread([this] { Execute(); });
}

void TFileDownLoadThread::WaitFor() {
    if (FThread.joinable())
        FThread.join();
}

TDownLoadFailure TFileDownLoadThread::download(const QString& partFile) {
    QFile file(partFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return TDownLoadFailure::FileError;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool writeFailed = false;
    update::TransferRequest request;
    request.url = FSourceURL;
    request.totalSeconds = FService.downloadSeconds;
    request.maxBytes = FExpectedSize >= 0 ? std::min(FExpectedSize, FService.maxDownloadBytes)
                                          : FService.maxDownloadBytes;
    request.abort = &FTerminated;
    request.sink = [&](const char* data, std::size_t size) {
        hash.addData(QByteArrayView(data, qsizetype(size)));
        // Returning false stops the transfer; the flag lets a failed write be told apart from a
        // broken transfer below.
        writeFailed = file.write(data, qint64(size)) != qint64(size);
        return !writeFailed;
    };
    request.progress = [this](qint64 received, qint64 total) {
        FProgress = clampProgress(received);
        FProgressMax = clampProgress(total > 0 ? total : FExpectedSize);
        // At most one call waits in the event loop: exchange returns true while one is queued, and
        // later figures just update the atomics.
        if (FOnProcess && !FProgressQueued.exchange(true))
            QMetaObject::invokeMethod(
                FProgressTarget.get(),
                [this] {
                    // Cleared before the figures are read, so that an update arriving after the
                    // read queues a call of its own.
                    FProgressQueued = false;
                    FOnProcess(this, FProgress, FProgressMax);
                },
                Qt::QueuedConnection);
    };
    const update::TransferResult result = update::transfer(request, FService);
    // The bytes are forced to the disk before the rename, else a power cut could leave the final
    // name on an incomplete file.
    const bool flushed = file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (writeFailed || !flushed)
        return TDownLoadFailure::FileError;
    if (FTerminated || result.failure == update::TransferFailure::Aborted)
        return TDownLoadFailure::Aborted;
    if (result.failure == update::TransferFailure::TooLarge)
        return TDownLoadFailure::TooLarge;
    if (result.failure != update::TransferFailure::None) {
        qCInfo(lcDownload, "download of %s failed: %s", qUtf8Printable(FSourceURL),
               qUtf8Printable(result.error));
        return TDownLoadFailure::Transfer;
    }
    const bool sizeMatches = FExpectedSize < 0 || QFileInfo(partFile).size() == FExpectedSize;
    const bool digestMatches = FExpectedSha256.isEmpty() || hash.result() == FExpectedSha256;
    if (!sizeMatches || !digestMatches)
        return TDownLoadFailure::Mismatch;
    // Zero, which no enumerator has, stands for success.
    return {};
}

void TFileDownLoadThread::Execute() {
    const QFileInfo target(FSaveFileName);
    // For setup.zip this is .setup.zip.part in the same folder.
    const QString partFile =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    QFile::remove(partFile);
    TDownLoadFailure failure = download(partFile);
    if (failure == TDownLoadFailure{}) {
        // The user's files stay: a name taken meanwhile moves to the next free one.
        QString name = FSaveFileName;
        for (int tries = 0; tries < 100 && !platform::renameNoReplace(platform::toPath(partFile),
                                                                      platform::toPath(name));
             ++tries)
            name = MakeUniqueFileName(FSaveFileName);
        // The loop ends alike on success and after 100 refusals; a partial file still there tells
        // that no rename was made.
        if (QFileInfo(partFile).exists())
            failure = TDownLoadFailure::FileError;
        else
            FSaveFileName = name;
    }
    if (failure != TDownLoadFailure{})
        QFile::remove(partFile);
    FFinished = true;
    if (failure == TDownLoadFailure{}) {
        if (FOnComplete)
            FOnComplete(this);
    } else if (FOnFail) {
        FOnFail(this, qint32(failure));
    }
}
