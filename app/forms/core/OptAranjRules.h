#pragma once

#include "FormLangTable.h"

#include <ArrangeRun.h>

#include <QString>

#include <array>

class TLangFile;

// The arrangement choice dialog without its widgets: its texts, what it shows
// for a profile and the dialog's placement.

inline constexpr int OptAranjItemCount = 5;

// The texts the dialog composes its items from (the design's, replaced by the
// language's lines), and the design texts of the two items that name all
// their variants.
struct TOptAranjTexts {
    QString FSContinue = QStringLiteral("Continua fara a schimba pozitia profilului");
    QString FSCutProf = QStringLiteral("Taie profil transv.");
    QString FSSplitProf = QStringLiteral("Imparte profil long.");
    QString FSIncBndProf = QStringLiteral("Incadr. profil long. pe o banda");
    QString FSManual = QStringLiteral("Pozitioneaza manual");
    QString FSNewPage = QStringLiteral("Pune in pag. noua");
    QString FSNewColumn = QStringLiteral("Pune in col. noua");
    QString FSNewRow = QStringLiteral("Pune pe rand. urm.");
    QString FProfCaption = QStringLiteral("Profilul:");
    QString DesignShorten = QStringLiteral("Taie profil transv. /  Imparte profil long.");
    QString DesignMoveOn =
        QStringLiteral("Pune in pag. noua / Pune in col. noua / Pune pe rand. urm.");

    // The texts of the language's lines that are not empty.
    void Load(const TLangFile& lang);
};

// What the dialog shows for one profile.
struct TOptAranjView {
    std::array<QString, OptAranjItemCount> Items;
    std::array<bool, OptAranjItemCount> Enabled{};
    // The selected item, -1 for none.
    int Selected = -1;
    QString ProfCaption;
    bool ApplyAllEnabled = false;
};

// The items' texts and states, the selection (a remembered choice the profile
// does not allow falls back to 0) and the profile's caption.
TOptAranjView OptAranjView(const TArrangeChoiceArgs& Args, const TOptAranjTexts& Texts, int OptIni);

// Only the first two choices can be applied to the following profiles.
bool OptAranjApplyAllEnabled(int itemIndex);

// Where the dialog opens; kept by its owner for the whole run, not in the
// settings file. (0, 0) until it is set.
struct TOptAranjSettings {
    int Left = 0;
    int Top = 0;
    bool HasPosition() const { return Left != 0 || Top != 0; }
};

FormLangTable OptAranjLangTable();
