#include "ProfileDataFile.h"

#include "FctStrEdit.h"
#include "FctStrNumbers.h"
#include "FileReadError.h"

#include <LargeBlock.h>
#include <PlainDecimal.h>
#include <QtText.h>
#include <RegularFile.h>
#include <TextFile.h>
#include <UsableCpus.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A number line's value as TextToRealView reads it; the plain decimals that
// nearly all of them are, without its checks and copy.
double LineReal(QStringView line) {
    const char16_t* first = line.utf16();
    const char16_t* last = first + line.size();
    double value = 0;
    const char16_t* end = platform::readPlainDecimal(first, last, value);
    if (end != nullptr && end == last)
        return value;
    return TextToRealView(line);
}

// Where the line from `from` on ends: at the first CR or LF, or at the end of
// the text. Eight units are compared at once while eight are left: the
// exchange file's lines are mostly that short.
std::size_t LineEnd(std::u16string_view text, std::size_t from) {
    const char16_t* const units = text.data();
    const std::size_t size = text.size();
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; from + 8 <= size; from += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from));
        const auto found = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi16(block, cr), _mm_cmpeq_epi16(block, lf))));
        if (found != 0)
            return from + std::size_t(std::countr_zero(found)) / 2;
    }
#endif
    while (from < size && units[from] != u'\r' && units[from] != u'\n')
        ++from;
    return from;
}

// The lines of a decoded text as views, in order; past the end every line is
// empty.
class LineCursor {
public:
    // From = where a line starts; Line = the lines before it.
    explicit LineCursor(std::u16string_view text, std::size_t From = 0, int Line = 0)
        : FText(text), FPos(From), FLine(Line) {}

    bool AtEnd() const { return FPos >= FText.size(); }
    // Where the next line starts, from the start of the text.
    std::size_t Offset() const { return FPos; }
    // A line past the end was asked for.
    bool PastEnd() const { return FPastEnd; }

    QStringView Next() {
        FPastEnd = FPastEnd || AtEnd();
        ++FLine;
        const std::size_t start = FPos;
        const std::size_t end = LineEnd(FText, start);
        FPos = end;
        if (FPos < FText.size()) {
            ++FPos;
            if (FText[end] == u'\r' && FPos < FText.size() && FText[FPos] == u'\n')
                ++FPos;
        }
        return QStringView(FText.data() + start, qsizetype(end - start));
    }

    void Skip() { Next(); }
    // Where the next line starts.
    const char16_t* Position() const { return FText.data() + FPos; }
    // The number of the line Next gave last, counted from 1.
    int Line() const { return FLine; }
    QString Text() { return Next().toString(); }
    double Real() { return LineReal(Next()); }
    bool Flag() { return Next().startsWith(u'1'); }

private:
    std::u16string_view FText;
    std::size_t FPos;
    int FLine;
    bool FPastEnd = false;
};

constexpr char16_t VarCfgLine[] = u"VAR_CFG";
constexpr char16_t ProfileLine[] = u"PROFILE";
constexpr char16_t EndLine[] = u"END";

ProfileDataJobValues ReadJobValues(LineCursor& lines) {
    ProfileDataJobValues values;
    values.IsDrawPages = lines.Flag();
    values.TipSelProf = TextToIntRangeView(lines.Next(), 0, 2, 2);
    values.PinsX = lines.Real();
    values.PinsY = lines.Real();
    values.AllValidBlkDecliv = lines.Text();
    values.AllValidBlkCartPL = lines.Text();
    values.AllValidBlkCartPT = lines.Text();
    values.FontCapTabPL = lines.Text();
    values.FontDateTabPL = lines.Text();
    values.FontMarkPL = lines.Text();
    values.FontCapTabPT = lines.Text();
    values.FontDateTabPT = lines.Text();
    values.TipLinSectProfPL = lines.Text();
    values.TipLinSectProfPT = lines.Text();
    values.TipLinCnxProfPT = lines.Text();
    values.AllGenLTscale = lines.Real();
    return values;
}

void ReadBlockHeader(LineCursor& lines, ProfileDataBlock& block) {
    block.Hnd = lines.Text();
    block.IsProfLong = lines.Flag();
    block.NrProfil = lines.Text();
    block.KMM = lines.Real();
    if (block.IsProfLong) {
        lines.Skip(); // how the distances were measured
        block.IsDrawObj = lines.Flag();
        block.HndPL1.clear();
        block.HndPL2.clear();
        block.IsConectedPT = false;
    } else {
        block.IsDrawObj = false;
        block.HndPL1 = lines.Text();
        block.HndPL2 = lines.Text();
        block.IsConectedPT = lines.Flag();
        lines.Skip(); // the index of the axis station
    }
    const QStringView zref = lines.Next();
    block.HasZref = !zref.isEmpty();
    const QStringView trimmed = TrimSpacesView(zref);
    block.StrZref = trimmed.toString();
    block.Zref = TextToRealView(trimmed);
}

// A line's text as the line's own: an empty one, as most section and object
// numbers are, without a call.
QString LineText(QStringView line) {
    static const QString empty = QStringView(u"").toString();
    return line.isEmpty() ? empty : line.toString();
}

// The point codes read last on a thread: a profile's rows carry a few codes
// again and again, which share one text each instead of making their own.
class RecentCodes {
public:
    QString Of(QStringView code) {
        if (code.isEmpty())
            return LineText(code);
        for (const QString& known : FCodes)
            if (known.size() == code.size() && QStringView(known) == code)
                return known;
        QString& added = FCodes[FNext];
        FNext = (FNext + 1) % FCodes.size();
        added = code.toString();
        return added;
    }

private:
    std::array<QString, 4> FCodes;
    std::size_t FNext = 0;
};

// The lines of one row after its first; false when a line "END" ends the
// block among them.
bool ReadRowRest(LineCursor& lines, bool isProfLong, ProfileDataRow& row) {
    const int restCount = isProfLong ? 7 : 4;
    QStringView rest[7];
    for (int i = 0; i < restCount; ++i) {
        rest[i] = lines.Next();
        if (rest[i] == EndLine)
            return false;
    }
    row.Dnext = LineReal(rest[0]);
    row.PtName = TStationName(rest[1]);
    thread_local RecentCodes codes;
    row.PtCod = codes.Of(rest[2]);
    if (isProfLong) {
        row.NrSect = LineText(rest[3]);
        row.IsObj = rest[4].startsWith(u'1');
        row.NrObj = LineText(rest[5]);
        row.ObjLevel = LineReal(rest[6]);
    } else {
        row.IsPntCnx = rest[3].startsWith(u'1');
    }
    return true;
}

enum class RowsEnd { End, FileEnd, CutRow };

// Rows until a line "END" or the end of the file. A row cut by the end of the
// file is left out; a line "END" inside a row ends the block there, with the
// rows before it.
RowsEnd ReadBlockRows(LineCursor& lines, ProfileDataBlock& block) {
    block.Rows.clear();
    block.EndReached = false;
    while (!lines.AtEnd()) {
        const QStringView first = lines.Next();
        if (first == EndLine) {
            block.EndReached = true;
            return RowsEnd::End;
        }
        // Read in place; a row that does not come whole is taken back.
        ProfileDataRow& row = block.Rows.emplace_back();
        if (!ReadRowRest(lines, block.IsProfLong, row)) {
            block.Rows.pop_back();
            block.EndReached = true;
            return RowsEnd::CutRow;
        }
        if (lines.PastEnd()) {
            block.Rows.pop_back();
            return RowsEnd::FileEnd;
        }
        row.Z = LineReal(first);
    }
    return RowsEnd::FileEnd;
}

// After a block cut inside a row: the line "END" that stands between blocks
// further on, the end that the block was written with when a text of it broke
// into lines. Blocks on the way are read as blocks (one cut inside a row
// too); a line "END" outside every block ends the search, the end of the file
// finds none. The cursor is left after that line.
bool FindStrayEnd(LineCursor& lines) {
    ProfileDataBlock block;
    while (!lines.AtEnd()) {
        const QStringView line = lines.Next();
        if (line == EndLine)
            return true;
        if (line != ProfileLine)
            continue;
        ReadBlockHeader(lines, block);
        ReadBlockRows(lines, block);
    }
    return false;
}

} // namespace

namespace {

// Gives the pages of the text's storage back to the system as the reading
// leaves them behind (it never reads them again), every few megabytes, so
// that the stations read into new memory take pages just given back.
class PassedText {
public:
    PassedText(void* Storage, std::size_t Bytes) : FStorage(Storage), FBytes(Bytes) {}

    void Passed(const char16_t* Position) {
        const auto* end = reinterpret_cast<const char*>(Position);
        if (end - FReleased < ReleaseStep)
            return;
        platform::releaseLargeBlockFront(FStorage, FBytes, end);
        FReleased = end;
    }

private:
    static constexpr std::ptrdiff_t ReleaseStep = std::ptrdiff_t(8) << 20;
    void* FStorage;
    std::size_t FBytes;
    const char* FReleased = static_cast<const char*>(FStorage);
};

// The blocks from the cursor on, each to Take(block) and the line of each
// block whose rest was passed over to Bad(line): up to the end of the text,
// or until the next line read outside every block and search would start at
// or after Bound. NoStrayEnd is known true once a search found no stray "END"
// up to the end of the file. With Passed, the storage of the text is given
// back as the reading passes.
template <typename TakeBlock, typename BadBlock>
void ReadBlocks(LineCursor& lines, std::size_t Bound, bool& NoStrayEnd, const TakeBlock& Take,
                const BadBlock& Bad, PassedText* Passed = nullptr) {
    ProfileDataBlock block;
    while (!lines.AtEnd() && lines.Offset() < Bound) {
        if (lines.Next() != ProfileLine)
            continue;
        const int blockLine = lines.Line();
        ReadBlockHeader(lines, block);
        const RowsEnd end = ReadBlockRows(lines, block);
        Take(block);
        if (Passed)
            Passed->Passed(lines.Position());
        if (end != RowsEnd::CutRow || NoStrayEnd)
            continue;
        // The rest of a block whose text broke into lines is no data: what
        // looks like blocks in it is passed over with it.
        LineCursor ahead = lines;
        if (FindStrayEnd(ahead)) {
            Bad(blockLine);
            lines = ahead;
        } else {
            NoStrayEnd = true;
        }
    }
}

// A large text is cut into stretches for this many threads each (small
// enough that no thread waits long for the last), of at least
// MinStretchUnits units.
constexpr std::size_t StretchesPerThread = 8;
constexpr std::size_t MinStretchUnits = std::size_t(1) << 16;

// Where the first line "PROFILE" that starts after From starts; the end of
// the text when there is none.
std::size_t NextProfileLine(std::u16string_view text, std::size_t From) {
    constexpr std::u16string_view profile = ProfileLine;
    for (std::size_t at = From;; ++at) {
        at = text.find(profile, at);
        if (at == std::u16string_view::npos)
            return text.size();
        const std::size_t after = at + profile.size();
        const bool startsLine = at > From && (text[at - 1] == u'\n' || text[at - 1] == u'\r');
        if (startsLine && (after == text.size() || text[after] == u'\r' || text[after] == u'\n'))
            return at;
    }
}

// One stretch of the text: read on some thread as if a block started at
// From, up to Bound (where the next stretch starts).
struct Stretch {
    std::size_t From = 0;
    std::size_t Bound = 0;
    std::unique_ptr<TProfileDataStretch> Work;
    // One entry for each block the work took, in order: 0, or for a block
    // whose rest was passed over the line of its "PROFILE" counted from From.
    std::vector<int> Blocks;
    std::size_t End = 0; // where the reading stopped
    int Lines = 0;       // the lines read from From to End
    bool NoStrayEnd = false;
    std::exception_ptr Error;
    std::atomic<bool> Done{false};
};

void ReadStretch(std::u16string_view text, Stretch& stretch) {
    try {
        LineCursor lines(text, stretch.From);
        ReadBlocks(
            lines, stretch.Bound, stretch.NoStrayEnd,
            [&stretch](const ProfileDataBlock& block) {
                stretch.Work->Block(block);
                stretch.Blocks.push_back(0);
            },
            [&stretch](int line) { stretch.Blocks.back() = line; });
        stretch.End = lines.Offset();
        stretch.Lines = lines.Line();
    } catch (...) {
        stretch.Error = std::current_exception();
    }
    try {
        stretch.Work->Finish();
    } catch (...) {
        if (!stretch.Error)
            stretch.Error = std::current_exception();
    }
    stretch.Done.store(true, std::memory_order_release);
    stretch.Done.notify_all();
}

// Reads the blocks from the cursor on in stretches on `threads` threads (this
// one among them) and hands them on in file order on this thread. A stretch
// counts only when the reading before it ends exactly where it starts, outside
// every block; otherwise that part is read again here. So the blocks, the
// lines of passed-over rests and the stray "END" searches come out as one
// reading from the start gives them. False, with nothing read, when the text
// is too short to be cut or the receiver takes no stretches.
bool ReadInStretches(std::u16string_view text, LineCursor& lines, TProfileDataReceiver& Receiver,
                     PassedText* Passed, unsigned threads) {
    const std::size_t first = lines.Offset();
    if (first >= text.size())
        return false;
    std::unique_ptr<TProfileDataStretch> firstWork = Receiver.NewStretch();
    if (!firstWork)
        return false;
    const std::size_t step =
        std::max(MinStretchUnits, (text.size() - first) / (threads * StretchesPerThread));
    std::vector<std::size_t> starts{first};
    for (std::size_t at = first + step; at < text.size();) {
        const std::size_t next = NextProfileLine(text, at);
        if (next >= text.size())
            break;
        starts.push_back(next);
        at = next + step;
    }
    if (starts.size() < 2)
        return false;
    const std::size_t count = starts.size();
    std::vector<Stretch> stretches(count);
    for (std::size_t k = 0; k < count; ++k) {
        stretches[k].From = starts[k];
        stretches[k].Bound = k + 1 < count ? starts[k + 1] : text.size();
        stretches[k].Work = k == 0 ? std::move(firstWork) : Receiver.NewStretch();
    }
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k = next++; k < count; k = next++)
            ReadStretch(text, stretches[k]);
    };
    // Declared after the stretches: joined before they go.
    std::vector<std::jthread> pool;
    try {
        for (unsigned t = 1; t < std::min<std::size_t>(threads, count); ++t)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those started, and this one, read on.
    }
    // Should handing on fail, the threads start no more stretches.
    struct StopOnLeave {
        std::atomic<std::size_t>& next;
        std::size_t count;
        ~StopOnLeave() { next = count; }
    } stop{next, count};

    std::size_t at = first; // where the reading handed on so far ended
    int lineBase = lines.Line();
    bool noStrayEnd = false;
    std::size_t taken = 0;
    const auto takeNext = [&] {
        Stretch& stretch = stretches[taken];
        if (at == stretch.From) {
            for (const int badLine : stretch.Blocks) {
                stretch.Work->TakeNext();
                if (badLine > 0)
                    Receiver.BadBlock(lineBase + badLine);
            }
            if (stretch.Error)
                std::rethrow_exception(stretch.Error);
            at = stretch.End;
            lineBase += stretch.Lines;
            noStrayEnd = noStrayEnd || stretch.NoStrayEnd;
        } else if (at < stretch.Bound) {
            // The stretch started inside a block or a passed-over rest.
            LineCursor again(text, at, lineBase);
            ReadBlocks(
                again, stretch.Bound, noStrayEnd,
                [&Receiver](const ProfileDataBlock& block) { Receiver.Block(block); },
                [&Receiver](int line) { Receiver.BadBlock(line); });
            at = again.Offset();
            lineBase = again.Line();
        }
        stretch.Work.reset();
        ++taken;
        // No reading comes back before `at`, nor before the next stretch's
        // start, where a thread may still read.
        if (Passed)
            Passed->Passed(text.data() + std::min(at, taken < count ? stretches[taken].From : at));
    };
    for (std::size_t k = next++; k < count; k = next++) {
        ReadStretch(text, stretches[k]);
        while (taken < count && stretches[taken].Done.load(std::memory_order_acquire))
            takeNext();
    }
    while (taken < count) {
        stretches[taken].Done.wait(false, std::memory_order_acquire);
        takeNext();
    }
    return true;
}

// With Passed, the storage of the text is given back as the reading passes.
ProfileDataResult ReadText(std::u16string_view text, TProfileDataReceiver& Receiver,
                           PassedText* Passed = nullptr) {
    LineCursor lines(text);
    if (lines.AtEnd())
        return ProfileDataResult::Empty;
    if (lines.Next() != ProfileDataHeader)
        return ProfileDataResult::WrongHeader;
    if (lines.Next() == VarCfgLine)
        Receiver.JobValues(ReadJobValues(lines));
    const unsigned threads = platform::usableCpuCount();
    if (threads > 1 && ReadInStretches(text, lines, Receiver, Passed, threads))
        return ProfileDataResult::Read;
    bool noStrayEnd = false;
    ReadBlocks(
        lines, text.size(), noStrayEnd,
        [&Receiver](const ProfileDataBlock& block) { Receiver.Block(block); },
        [&Receiver](int line) { Receiver.BadBlock(line); }, Passed);
    return ProfileDataResult::Read;
}

} // namespace

ProfileDataResult ReadProfileData(QByteArrayView Bytes, TProfileDataReceiver& Receiver) {
    return ReadText(platform::decodeText(std::string_view(Bytes.data(), std::size_t(Bytes.size()))),
                    Receiver);
}

ProfileDataResult ReadProfileDataFile(const QString& FileName, TProfileDataReceiver& Receiver,
                                      ProfileDataFileId* Id) {
    const std::optional<platform::RegularFile> file =
        platform::RegularFile::open(platform::toPath(FileName));
    if (!file && (errno == ENOENT || errno == ENOTDIR))
        return ProfileDataResult::Missing;
    if (!file)
        throw FileReadError(FileName);
    if (Id)
        *Id = {std::uint64_t(file->status().st_dev), std::uint64_t(file->status().st_ino)};
    const std::optional<platform::FileContent> read =
        platform::readBounded(*file, std::size_t(MaxProfileDataBytes));
    if (!read && errno == EFBIG)
        return ProfileDataResult::TooLarge;
    if (!read)
        throw FileReadError(FileName);
    std::size_t markLength = 0;
    if (platform::detectEncoding(read->view(), &markLength) == platform::TextEncoding::Utf16LE &&
        std::endian::native == std::endian::little) {
        // The units of the text where the file's bytes lie, past the mark.
        const auto* units = reinterpret_cast<const char16_t*>(read->block.get());
        PassedText passed(read->block.get(), read->block.get_deleter().bytes);
        return ReadText({units + 1, (read->size - markLength) / 2}, Receiver, &passed);
    }
    return ReadProfileData(QByteArrayView(read->block.get(), qsizetype(read->size)), Receiver);
}
