/*
 * Feeds arbitrary bytes to the TCoo loaders and aborts at the first broken rule. Each target
 * builds a list, loads the input into it, checks the records it kept, saves them and loads the
 * saved bytes into a second list built the same way. Load and Save wrap the list's own calls, so
 * the progress reports are checked during every pass. The text target compares the second list
 * with the first, the XML target only bounds its size, and the instrument target checks its
 * records alone. That last target depends on the shared InstrList, which it fills before loading
 * and clears at the end.
 */
#include "FisCooFuzzTargets.h"
#include "SurveyTextFuzzTargets.h"

#include "FisCoo.h"
#include "FisInstr.h"

#include <QByteArray>

#include <TextFile.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// std::abort still acts in builds where NDEBUG removes assert, and libFuzzer records the abort as
// a crash with its input.
void Check(bool rule) {
    if (!rule)
        std::abort();
}

// Watches the progress reports of one operation: a start, at most one
// report per percent with rising values, then an end.
class ProgressRules {
public:
    // The callback holds this object's address, so the list may report only while the object
    // lives. Load and Save each make their own just before the operation they watch.
    explicit ProgressRules(TCoo& list) {
        list.setOnProgress([this](const void*, TProgressStage stage, std::uint8_t percent) {
            // A start is accepted only as the very first report and at 0 percent; any other stage
            // needs a report before it.
            Check(stage == psStarting ? FReports == 0 && percent == 0 : FReports > 0);
            Check(!FEnded);
            if (stage == psRunning) {
                // The last percent begins at 0, so a running report of 0 already traps. Reports of
                // 1, 2, 50 pass, while 50, 50 does not.
                Check(percent > FLastPercent && percent <= 100);
                FLastPercent = percent;
            }
            FEnded = stage == psEnding;
            ++FReports;
        });
    }
    // A load that read something reported from start to end.
    void CheckComplete() const { Check(FEnded && FReports >= 2); }

private:
    int FReports = 0;
    int FLastPercent = 0;
    bool FEnded = false;
};

// Looks only for blanks at the ends, so an empty text passes, and so does one that ends in a tab.
bool IsTrimmed(const QString& text) {
    return !text.startsWith(u' ') && !text.endsWith(u' ');
}

void CheckRecords(const TCoo& list, bool infoLines) {
    for (int i = 0; i < list.Size(); ++i) {
        const TRecCoo rec = list.GetE(i);
        Check(rec.codOn && !rec.codSuprap && rec.xs == 0 && rec.ys == 0);
        Check(IsTrimmed(rec.cod1));
        if (rec.codIsInfoLine) {
            // An information line may appear only when the list was told to record them, and it
            // has no coordinates of its own.
            Check(infoLines && rec.cod1 == InfoLineCode && rec.x == 0 && rec.y == 0 && rec.z == 0);
            Check(!rec.InfoLine.isEmpty() || list.TipFile() == CooTipXml);
        } else {
            // A blank-separated line may name its point by an empty quote.
            Check((!rec.dp.isEmpty() || list.TipFile() == CooTipBlank ||
                   list.TipFile() == CooTipTab) &&
                  rec.InfoLine.isEmpty());
        }
    }
}

int Load(TCoo& list, const QByteArray& bytes) {
    ProgressRules progress(list);
    const int result = int(list.LoadFromBytes(bytes));
    Check(result == CooLoaded || result == CooNothingLoaded || result == CooXmlKindIncompatible);
    // The result and the size must agree both ways: a load that keeps no record may not claim
    // success, and one that reports another result may not leave records behind.
    Check((result == CooLoaded) == (list.Size() > 0));
    // Other results may come before any progress was reported, so only a successful load must show
    // a full sequence. The callback still checks the order of whatever was reported.
    if (result == CooLoaded)
        progress.CheckComplete();
    return result;
}

bool Save(TCoo& list, QByteArray& bytes) {
    ProgressRules progress(list);
    const bool saved = list.SaveToBytes(bytes, list.DefaultEncoding());
    // Unlike a load, a save must report from start to end even when it fails.
    progress.CheckComplete();
    return saved;
}

std::unique_ptr<TCoo> NewList(int tipFile, QChar chCsv, int tipNEZ, bool infoLines) {
    auto list =
        std::make_unique<TCoo>(QString(), chCsv, tipFile, tipNEZ, 3, 0, 2, 0, puMeter, true, false);
    list->setRecordInfoLine(infoLines);
    return list;
}

} // namespace

int FuzzCooTextFile(const std::uint8_t* data, std::size_t size) {
    // fromRawData does not copy: the array refers to the fuzzer's buffer, which stays valid until
    // this function returns.
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const struct {
        int tipFile;
        QChar chCsv;
        int tipNEZ;
    } layouts[] = {
        {CooTipCsv, u';', 0},
        {CooTipCsv, u'|', 1},
        {CooTipBlank, u' ', 1},
        {CooTipTab, u' ', 0},
    };
    for (const auto& layout : layouts) {
        for (const bool infoLines : {false, true}) {
            const std::unique_ptr<TCoo> list =
                NewList(layout.tipFile, layout.chCsv, layout.tipNEZ, infoLines);
            if (Load(*list, input) != CooLoaded)
                continue;
            CheckRecords(*list, infoLines);

            // With information lines every line written comes back as a
            // record, and an information line as the same one.
            QByteArray saved;
            Check(Save(*list, saved));
            const std::unique_ptr<TCoo> again =
                NewList(layout.tipFile, layout.chCsv, layout.tipNEZ, infoLines);
            // The result is not judged yet, because a change of encoding, tested below, can alter
            // what is read back.
            const int resultAgain = Load(*again, saved);
            CheckRecords(*again, infoLines);
            // An ANSI file whose first line begins with the characters of a
            // byte-order mark, or whose bytes all form UTF-8, reads back in
            // another encoding.
            if (!infoLines || platform::detectEncoding(
                                  std::string_view(saved.constData(), std::size_t(saved.size()))) !=
                                  list->DefaultEncoding())
                continue;
            Check(resultAgain == CooLoaded && again->Size() == list->Size());
            for (int i = 0; i < list->Size(); ++i) {
                const TRecCoo rec = list->GetE(i);
                // Only the text of information lines is compared; for points, the equal count is
                // the whole demand.
                Check(!rec.codIsInfoLine || again->GetE(i).InfoLine == rec.InfoLine);
            }
        }
    }
    return 0;
}

int FuzzCooXmlFile(const std::uint8_t* data, std::size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const TPlainUnits units : {puMeter, puIntlFoot}) {
        for (const bool infoLines : {false, true}) {
            TCoo list(QString(), u' ', CooTipXml, 1, 3, 3, 3, 3, units, false, false);
            list.setRecordInfoLine(infoLines);
            if (Load(list, input) != CooLoaded)
                continue;
            CheckRecords(list, infoLines);
            QByteArray saved;
            Check(Save(list, saved));
            TCoo again(QString(), u' ', CooTipXml, 1, 3, 3, 3, 3, units, false, false);
            again.setRecordInfoLine(infoLines);
            const int resultAgain = Load(again, saved);
            // The second load may keep fewer records or none, but never more than were saved.
            Check(resultAgain != CooXmlKindIncompatible && again.Size() <= list.Size());
            CheckRecords(again, infoLines);
        }
    }
    return 0;
}

int FuzzCooInstrFile(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Without a newline, find gives npos and min turns it into the input size. "AB\nCD" gives
    // split 2, format "AB" and body "CD"; "AB" also gives split 2, and the second min keeps substr
    // from starting past the end, so the body is empty.
    const std::size_t split = std::min(input.find('\n'), input.size());
    // The first byte serves twice, as the flags and as the first character of the format.
    InstallFuzzInstrument(input.substr(0, split), size > 0 ? data[0] : 0);
    const std::string_view body = input.substr(std::min(split + 1, input.size()));
    const std::unique_ptr<TCoo> list = NewList(0, u' ', 0, false);
    if (Load(*list, QByteArray(body.data(), qsizetype(body.size()))) == CooLoaded) {
        CheckRecords(*list, false);
        // A save that cannot fit a value writes nothing.
        QByteArray saved;
        if (!Save(*list, saved)) {
            Check(saved.isEmpty());
        } else {
            const std::unique_ptr<TCoo> again = NewList(0, u' ', 0, false);
            // The result is ignored because the saved text need not load again; the checks inside
            // Load still apply.
            Load(*again, saved);
            CheckRecords(*again, false);
        }
    }
    // InstrList outlives this call, so the format is removed before the next input runs.
    InstrList().clear();
    return 0;
}
