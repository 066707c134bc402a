// The LISP program of a list of placed profiles.

#include "DrawProfList.h"

#include "EngineProgress.h"
#include "FisLsp.h"

bool TLstDrawProf::SaveToLspFile(const QString& ALspFile, bool UseAppend,
                                 const QString& AFontAndFileDefUni, TEngineProgress* Progress) {
    if (!LspContainer)
        return false;
    LspContainer->OpenLspFile(ALspFile, UseAppend);
    const qsizetype separator = AFontAndFileDefUni.indexOf(u';');
    LspContainer->MakeTextStyle(AFontAndFileDefUni.left(separator).trimmed(),
                                separator < 0 ? QString()
                                              : AFontAndFileDefUni.mid(separator + 1).trimmed());
    const int count = Count();
    if (count > 0) {
        if (Progress)
            Progress->Start(count);
        LspContainer->WriteLnText(QStringLiteral("(qvip %1)").arg(count));
        for (int i = count - 1; i >= 0; --i) {
            if (Progress)
                Progress->Step();
            TDrawProf& profile = *FItems[size_t(i)];
            profile.LspContainer = LspContainer;
            profile.IsLspContainer = true;
            profile.ViewMode = vmFull;
            profile.LoadObjToContainer(false);
            LspContainer->WriteLnText(QStringLiteral("(qvcp)"));
        }
        LspContainer->WriteLnText(QStringLiteral("(qvsp)"));
        if (Progress)
            Progress->Finish();
    }
    return LspContainer->CloseLspFile();
}
