// The example's profile job in the stand-in host, up to its exchange file.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Runs examples/profile_job.lsp in the stand-in host with the plug-in on the
// example road, the program being `sorvan`; the program's start and the wait
// for its reply are left out, so the exchange file stays beside the program.
// The job's drawing is written to `drawing`.
inline void RunExampleJobUpToItsExchangeFile(const QString& sorvan, const QString& drawing) {
    const QString examples = QStringLiteral(SORVAN_EXAMPLES);
    QProcess job;
    job.setProcessChannelMode(QProcess::ForwardedChannels);
    job.start(QStringLiteral(CADHOST_EXE),
              {examples + QStringLiteral("/road.dxf"), QStringLiteral("--plugin"),
               QStringLiteral(SORVAN_PLUGIN), QStringLiteral("--eval"),
               QStringLiteral("(setq *sorvan* \"%1\")").arg(sorvan), QStringLiteral("--eval"),
               QStringLiteral("(defun qvse (a b c d e f) nil)"), QStringLiteral("--eval"),
               QStringLiteral("(defun qvec () nil)"), QStringLiteral("--load"),
               examples + QStringLiteral("/profile_job.lsp"), QStringLiteral("--out"), drawing});
    ASSERT_TRUE(job.waitForFinished(120000));
    ASSERT_EQ(job.exitCode(), 0);
}
