#pragma once

#include "FormLangTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TLangFile;

// The profile preview form without its widgets: its texts, where it stands
// below the CAD window, the rules of a new reference level and the lines it
// hands to the CAD side.

struct TPrevProfTexts {
    QString Title = QStringLiteral("Previzualizare profile");
    QString FSprevPL = QStringLiteral("Profil longitudinal");
    QString FSprevPT = QStringLiteral("Profil transversal");
    QString FSintZref = QStringLiteral("Zref nou");
    QString ChangeZref = QStringLiteral("Schimba Zref");
    QString SetToZmin = QStringLiteral("Seteaza Zref la Zmin");
    // The tree's group captions: cross sections of longitudinal profiles not
    // in the job, and cross sections of none.
    QString GroupPL = QStringLiteral("Profile longitudinale");
    QString GroupPT = QStringLiteral("Profile transversale");

    // The texts of the language's lines that are not empty.
    void Load(const TLangFile& lang);
};

// The left panel's width: designed, and the range it is kept in.
inline constexpr int PrevProfDesignListWidth = 240;
inline constexpr int PrevProfMinListWidth = 240;
inline constexpr int PrevProfMaxListWidth = 440;
inline constexpr int PrevProfMinPreviewWidth = 520;
inline constexpr int PrevProfMinHeight = 280;

// The list's width at the first activation: widened so that its widest entry
// (Needed, the list's frame and scroll bar included) shows whole, up to
// MaxWidth; a list already wide enough keeps its width.
int ListWidthForEntries(int Current, int Needed, int MaxWidth);

// A screen rectangle; right and bottom lie just outside.
struct TPrevProfRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TPrevProfRect&) const = default;
};

// What PlaceBelowCadWindow knows of the CAD window and the form.
struct TCadWindowPlacement {
    TPrevProfRect CadRect;
    int CadClientWidth = 0;
    // The host draws its frame inside its window rectangle (the border fix).
    bool UseCadClientBorderFix = false;
    // The work area of the monitor that holds the CAD window.
    TPrevProfRect WorkArea;
    // The form's frame is drawn by the system style: its frame width is
    // (FormWidth - FormClientWidth) / 2.
    bool SystemStyle = false;
    int FormFrameWidth = 0;
    // The form's least outer height, at which its list still shows several rows.
    int LeastHeight = 0;
};

// The form's bounds directly below the CAD window, as wide as it, down to
// the bottom of the work area, then kept inside the work area and at least
// LeastHeight high (it rises over the CAD window's lower part when the room
// below is lower); none when the CAD window's rectangle is empty (the form
// keeps its designed place).
std::optional<TPrevProfRect> PlaceBelowCadWindow(const TCadWindowPlacement& Cad);

// What a text typed as the new reference level does.
enum class TZrefInput {
    NotNumber, // error 126, nothing changes
    AboveZmin, // error 112, nothing changes
    SameValue, // within 1e-8 of the current value: nothing happens
    Accept,    // the new value is applied
};
inline constexpr int ErrZrefAboveZmin = 112;
inline constexpr int ErrZrefNotNumber = 126;
// The text (trimmed of blanks) against the profile's lowest level and its
// current reference level; Value receives the number of an accepted text.
TZrefInput CheckZrefInput(const QString& Text, double Zmin, double Current, double& Value);

// One changed profile for the exchange file: its entity handle and its new
// reference level as text (empty: set back to its lowest level).
struct TZrefChange {
    QString Handle;
    QString StrZref;
};
// The lines "<handle>;<level>" in order.
QStringList ZrefExchangeLines(const std::vector<TZrefChange>& Changes);
// The file's bytes: the lines in the system's ANSI code page, each ended by
// CR LF, no byte-order mark.
QByteArray ZrefExchangeBytes(const QStringList& Lines);

// The CAD command that hands the changes to the CAD side.
inline const QString CmdSetZref = QStringLiteral("SetZref ");
// The zoom-out a cross section gets after the zoom to its entity.
inline const QString CmdZoomScaleHalf = QStringLiteral("_.ZOOM _Scale 0.5X\r");

// The Zref menu: Change with a profile, Set to Zmin when it has a Zref text.
struct TZrefMenu {
    bool ChangeEnabled = false;
    bool SetToZminEnabled = false;
};
TZrefMenu ZrefMenuState(bool TreeEmpty, bool HasProfile, bool HasZrefText);

FormLangTable PrevProfLangTable();
