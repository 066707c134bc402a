// The LISP program of a list of placed profiles.

#include "DrawProfList.h"

#include "FisLsp.h"
#include "WorkProgress.h"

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

void TLstDrawProf::WriteProfilesToLsp(WorkProgress* Progress, const TLspStacking* Stacking) {
    const int count = Count();
    if (count == 0 || !LspContainer)
        return;
    if (Progress)
        Progress->start(count);
    LspContainer->WriteText(QStringLiteral("(qvip %1)").arg(count), false);
    double y = Stacking ? Stacking->PinsY : 0;
    double step = 0; // the tallest piece of the split profile being written
    for (int i = count - 1; i >= 0; --i) {
        if (Progress)
            Progress->step();
        TDrawProf& profile = *FItems[size_t(i)];
        profile.LspContainer = LspContainer;
        profile.IsLspContainer = true;
        profile.ViewMode = vmFull;
        if (Stacking)
            profile.PinsY = y;
        profile.LoadObjToContainer(false);
        LspContainer->WriteText(QStringLiteral("(qvcp)"), false);
        if (!Stacking)
            continue;
        step = std::max(step, profile.Ymax - profile.Ymin);
        if (std::abs(profile.PinsX - Stacking->PinsX) < PieceOffsetTolerance) {
            y += step + profile.DistProfV;
            step = 0;
        }
    }
    LspContainer->WriteText(QStringLiteral("(qvsp)"), false);
    if (Progress)
        Progress->finish();
}
