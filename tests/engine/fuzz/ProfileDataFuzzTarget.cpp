/*
 * Runs arbitrary bytes through the exchange-file reader and then through the profile job, and
 * aborts the process at the first broken rule. CheckingReceiver tests the values as the reader
 * hands them on and counts rows and blocks; the block count and the reader's result are then held
 * against what the job makes of the same bytes. FuzzProfileDataInit has to run before the first
 * input, as it creates the application object.
 */
#include "ProfileDataFuzzTarget.h"

#include "DrawAllProf.h"
#include "DrawProfModule.h"
#include "EngineMessages.h"
#include "ProfileDataFile.h"
#include "RealLimits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cmath>
#include <cstdlib>

namespace {

// Unlike assert, this also works in builds with NDEBUG, and libFuzzer reports the abort as a crash
// with its input.
void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkReal(double value) {
    check(std::isfinite(value) && value >= RealMinVal && value <= RealMaxVal);
}

void checkText(const QString& text) {
    check(!text.contains(u'\r') && !text.contains(u'\n'));
}

class CheckingReceiver : public TProfileDataReceiver {
public:
    void JobValues(const ProfileDataJobValues& Values) override {
        // The job's values may come once at most, and not after a row has been handed on.
        check(!FJobSeen && FRows == 0);
        FJobSeen = true;
        check(Values.TipSelProf >= 0 && Values.TipSelProf <= 2);
        for (double value : {Values.PinsX, Values.PinsY, Values.AllGenLTscale})
            checkReal(value);
        for (const QString* text :
             {&Values.AllValidBlkDecliv, &Values.AllValidBlkCartPL, &Values.AllValidBlkCartPT,
              &Values.FontCapTabPL, &Values.FontDateTabPL, &Values.FontMarkPL, &Values.FontCapTabPT,
              &Values.FontDateTabPT, &Values.TipLinSectProfPL, &Values.TipLinSectProfPT,
              &Values.TipLinCnxProfPT})
            checkText(*text);
    }

    void Block(const ProfileDataBlock& Block) override {
        checkReal(Block.KMM);
        checkReal(Block.Zref);
        for (const QString* text : {&Block.Hnd, &Block.NrProfil, &Block.HndPL1, &Block.HndPL2})
            checkText(*text);
        check(!Block.StrZref.startsWith(u' ') && !Block.StrZref.endsWith(u' '));
        // Without a reference level its text must be empty as well.
        check(Block.HasZref || Block.StrZref.isEmpty());
        // A longitudinal profile carries no first longitudinal handle and no connection; those
        // belong to the other kind of profile.
        check(!Block.IsProfLong || (Block.HndPL1.isEmpty() && !Block.IsConectedPT));
        for (const ProfileDataRow& row : Block.Rows) {
            for (double value : {row.Z, row.Dnext, row.ObjLevel})
                checkReal(value);
            for (const QString& text : {row.PtName.ToString(), row.PtCod, row.NrSect, row.NrObj}) {
                checkText(text);
                // A text equal to END must not come through as a row's data.
                check(text != u"END");
            }
            // Object rows and section numbers are allowed in longitudinal profiles only.
            check(Block.IsProfLong || (!row.IsObj && row.NrSect.isEmpty()));
        }
        FRows += Block.Rows.size();
        ++FBlocks;
    }

    std::size_t Rows() const { return FRows; }
    std::size_t Blocks() const { return FBlocks; }

private:
    bool FJobSeen = false;
    std::size_t FRows = 0;
    std::size_t FBlocks = 0;
};

// The job reads the exchange file by name: the input goes into a file of
// the process's own in the temporary folder.
QString WriteExchangeFile(const std::uint8_t* data, std::size_t size) {
    // The process id keeps fuzzers running side by side off each other's file. Within a process
    // the name repeats, and Truncate drops the previous input.
    const QString fileName =
        QDir::tempPath() +
        QStringLiteral("/sorvan-profile-data-fuzz-%1.lsp").arg(QCoreApplication::applicationPid());
    QFile file(fileName);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    return fileName;
}

// The profile job on the input as an exchange file: read (rows merged,
// longitudinal profiles split to a length) and written as a LISP program. A
// readable file is deleted, one with a wrong header stays; every profile
// kept has two stations or more and the program is written.
void RunProfileJob(const std::uint8_t* data, std::size_t size, ProfileDataResult result,
                   std::size_t blocks) {
    const QString exchange = WriteExchangeFile(data, size);
    TDrawAllProf job({}, {}, {});
    TCfgPLRec pl;
    // Turns splitting on, so that inputs with long profiles also reach that part of the job.
    pl.IsSplitLng = true;
    pl.DimSplitLng = 380;
    job.SetAllCfgPL(pl);
    job.SetAllCfgRub(TCfgRubRec());
    job.LoadAllProfFromFile(exchange, true, false, 0.03);
    // The job's own reading must agree with the direct one: the file may remain only if the header
    // was wrong, so an empty input is deleted too.
    check(QFile::exists(exchange) == (result == ProfileDataResult::WrongHeader));
    QFile::remove(exchange);
    const TLstDrawProf& profiles = job.AllDrawProf();
    for (int i = 0; i < profiles.Count(); ++i)
        check(profiles.GetItem(i)->LstDateProf().Count() >= 2);
    // No blocks means no profiles. The reverse does not hold, since the job may drop blocks it was
    // given.
    check(blocks > 0 || profiles.Count() == 0);
    const QString program = exchange + QStringLiteral(".out.lsp");
    check(job.SaveAllProfToLspFile(program, true, false));
    QFile::remove(program);
}

} // namespace

void FuzzProfileDataInit(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static, because the application must outlive this call and serve every later input. It keeps
    // a reference to the caller's argc, which has to live as long. The platform is picked during
    // construction, so the variable is set before.
    static QGuiApplication application(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    SetEngineMessageHook([](int, const QString&) {});
}

int FuzzProfileData(const std::uint8_t* data, std::size_t size) {
    CheckingReceiver receiver;
    const ProfileDataResult result = ReadProfileData(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), receiver);
    // Bytes in memory cannot be a missing file, so this result would be wrong for any input.
    check(result != ProfileDataResult::Missing);
    check(result != ProfileDataResult::Empty || size <= 3);
    // A row takes at least five lines, each but the last ended by at least
    // one byte.
    check(receiver.Rows() * 4 <= size);
    // Comes after the direct read, whose result and block count it takes as the expected values.
    RunProfileJob(data, size, result, receiver.Blocks());
    return 0;
}
