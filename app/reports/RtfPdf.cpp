/*
 * Converts RTF bytes to a PDF by running LibreOffice inside a temporary folder. Each stage returns
 * its own failure message, and nothing is saved under the target name until the converter has
 * ended normally and its result begins like a PDF. The folder is removed when the function
 * returns, so the result is read into memory and saved from there.
 */
#include "RtfPdf.h"

#include <MessageSink.h>
#include <SafeSaveFile.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <string_view>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

TPdfOutcome notAvailable(const QString& reason) {
    return {false, QStringLiteral("PDF output is not available: ") + reason};
}

bool writeWhole(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    // The flush is part of the test: QFile buffers writes, so a full disk may show only then.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

TPdfOutcome ConvertRtfToPdf(const QByteArray& rtf, const QString& pdfFileName,
                            const PdfConverter& converter) {
    const QString program = QDir::isAbsolutePath(converter.program)
                                ? converter.program
                                : QStandardPaths::findExecutable(converter.program);
    if (program.isEmpty())
        return notAvailable(
            QStringLiteral("LibreOffice (%1) is not installed").arg(converter.program));
    // Made readable for its owner only.
    const QTemporaryDir work;
    if (!work.isValid())
        return notAvailable(QStringLiteral("no temporary folder (%1)").arg(work.errorString()));
    const QString source = work.filePath(QStringLiteral("document.rtf"));
    const QString outFolder = work.filePath(QStringLiteral("out"));
    // A profile of its own keeps the run apart from a LibreOffice the user already has open, which
    // would otherwise hold the same profile.
    const QString profile = work.filePath(QStringLiteral("profile"));
    if (!writeWhole(source, rtf) || !QDir().mkpath(outFolder))
        return notAvailable(QStringLiteral("cannot write the temporary document"));

    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"),
                          QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                          QStringLiteral("--outdir"), outFolder, source});
    process.setWorkingDirectory(work.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The converter's own processes (LibreOffice's launcher starts the real
    // one) share a process group of their own, so a stop reaches them all.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return notAvailable(
            QStringLiteral("%1 could not be started (%2)").arg(program, process.errorString()));
    if (!process.waitForFinished(converter.timeLimitMs)) {
        // The group's leader is not reaped yet, so its id still names the group.
        ::kill(-pid_t(process.processId()), SIGKILL);
        // The signal went to the negative id, which addresses the whole group; this wait then
        // collects the killed leader before the QProcess is destroyed.
        process.waitForFinished();
        return notAvailable(QStringLiteral("the conversion took longer than %1 s")
                                .arg(converter.timeLimitMs / 1000.0));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return notAvailable(
            QStringLiteral("the conversion failed (exit code %1)").arg(process.exitCode()));

    // LibreOffice keeps the base name of its source, so document.rtf comes out as document.pdf.
    QFile pdf(QDir(outFolder).filePath(QStringLiteral("document.pdf")));
    const QByteArray bytes = pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray();
    // An exit code of 0 does not prove a result: a missing or unreadable file leaves the bytes
    // empty and fails here too.
    if (!bytes.startsWith("%PDF"))
        return notAvailable(QStringLiteral("the conversion wrote no PDF"));
    if (!SaveFileContent(pdfFileName, std::string_view(bytes.constData(), bytes.size()))) {
        // The user is told here, and the true in the outcome marks the file as unsaved, so a
        // caller can tell this case from a failed conversion.
        CurrentMessageSink().showCannotSave(pdfFileName);
        return {false, QStringLiteral("%1 cannot be written").arg(pdfFileName), true};
    }
    return {true, QString()};
}
