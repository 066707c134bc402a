// The LISP program of a list of placed profiles.

#include "DrawProfList.h"

#include "FisLsp.h"
#include "LspPartsInOrder.h"
#include "WorkProgress.h"

#include <UsableCpus.h>

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// A piece of a split profile stands beside the first piece, away from the
// insertion point's X.
constexpr double PieceOffsetTolerance = 1e-8;

} // namespace

void MakeFontTextStyle(TLspContainer& Lsp, const QString& FontAndFile) {
    const qsizetype separator = FontAndFile.indexOf(u';');
    Lsp.MakeTextStyle(FontAndFile.left(separator).trimmed(),
                      separator < 0 ? QString() : FontAndFile.mid(separator + 1).trimmed());
}

bool TLstDrawProf::SaveToLspFile(const QString& ALspFile, bool UseAppend,
                                 const QStringList& AFontsAndFiles, WorkProgress* Progress) {
    if (!LspContainer)
        return false;
    LspContainer->OpenLspFile(ALspFile, UseAppend);
    QSet<QString> made;
    for (const QString& font : AFontsAndFiles) {
        const QString name = font.section(u';', 0, 0).trimmed().toUpper();
        if (name.isEmpty() || made.contains(name))
            continue;
        made.insert(name);
        MakeFontTextStyle(*LspContainer, font);
    }
    WriteProfilesToLsp(Progress, nullptr);
    return LspContainer->CloseLspFile();
}

namespace {

// Fewer profiles are drawn on the calling thread.
constexpr int MinProfilesForThreads = 8;

} // namespace

void TLstDrawProf::WriteProfilesToLsp(WorkProgress* Progress, const TLspStacking* Stacking) {
    const int count = Count();
    if (count == 0 || !LspContainer)
        return;
    if (Progress)
        Progress->start(count);
    LspContainer->WriteText(QStringLiteral("(qvip %1)").arg(count), false);
    double y = Stacking ? Stacking->PinsY : 0;
    double step = 0; // the tallest piece of the split profile being written
    // After profile's lines: "(qvcp)" and the height of the next one.
    const auto written = [&](const TDrawProf& profile) {
        LspContainer->WriteText(QStringLiteral("(qvcp)"), false);
        if (!Stacking)
            return;
        step = std::max(step, profile.Ymax - profile.Ymin);
        if (std::abs(profile.PinsX - Stacking->PinsX) < PieceOffsetTolerance) {
            y += step + profile.DistProfV;
            step = 0;
        }
    };
    const auto prepare = [&](TDrawProf& profile, TLspContainer& lines) {
        profile.LspContainer = &lines;
        profile.IsLspContainer = true;
        profile.ViewMode = vmFull;
    };
    const unsigned threads = !Stacking || count < MinProfilesForThreads ? 1
                             : LspThreads > 0                           ? LspThreads
                                              : platform::usableCpuCount();
    const bool allBlocks = std::all_of(FItems.begin(), FItems.end(),
                                       [](const auto& profile) { return profile->IsDrawBlkAnon; });
    if (threads > 1 && allBlocks) {
        // Profiles drawn as blocks do not depend on their insertion points:
        // they are drawn on several threads, and each block's insert is added
        // here, in turn, at the height the profiles before it give.
        DrawLspPartsInOrder(
            count, threads,
            [&](int k, TLspContainer& lines) {
                TDrawProf& profile = *FItems[size_t(count - 1 - k)];
                prepare(profile, lines);
                return profile.LoadLspBlockToContainer();
            },
            [&](int k, TLspContainer& lines, bool drew) {
                if (Progress)
                    Progress->step();
                TDrawProf& profile = *FItems[size_t(count - 1 - k)];
                LspContainer->AppendLinesOf(lines);
                profile.LspContainer = LspContainer;
                if (Stacking)
                    profile.PinsY = y;
                if (drew)
                    profile.AddLspBlockInsert();
                written(profile);
            });
    } else {
        for (int i = count - 1; i >= 0; --i) {
            if (Progress)
                Progress->step();
            TDrawProf& profile = *FItems[size_t(i)];
            prepare(profile, *LspContainer);
            if (Stacking)
                profile.PinsY = y;
            profile.LoadObjToContainer(false);
            written(profile);
        }
    }
    LspContainer->WriteText(QStringLiteral("(qvsp)"), false);
    if (Progress)
        Progress->finish();
}
