/*
 * Translates between command-line keywords and modes, and tells the start-up which steps a mode
 * takes. One table serves both directions: searched by keyword, indexed by mode. The predicates
 * are separate fixed lists, so a new mode needs a table row and a decision in each of them; a mode
 * left out gets false.
 */
#include "ProgramModes.h"

#include <array>

namespace {

struct ModeRow {
    ProgramMode mode;
    const char* keyword;
};

// Rows must follow the enum's order, because ModeKeyword uses the enum value as index: Env has
// value 15 and takes the sixteenth row.
constexpr std::array<ModeRow, 16> ModeTable{{
    {ProgramMode::Cfg, "CFG"},
    {ProgramMode::Dpt, "DPT"},
    {ProgramMode::Qdr, "QDR"},
    {ProgramMode::Prv, "PRV"},
    {ProgramMode::Pdr, "PDR"},
    {ProgramMode::Txl, "TXL"},
    {ProgramMode::Tcs, "TCS"},
    {ProgramMode::Ini, "INI"},
    {ProgramMode::Abo, "ABO"},
    {ProgramMode::Msg, "MSG"},
    {ProgramMode::Lay, "LAY"},
    {ProgramMode::Upd, "UPD"},
    {ProgramMode::Help, "/H"},
    {ProgramMode::UpdateLang, "/UP"},
    {ProgramMode::Backup, "/BK"},
    {ProgramMode::Env, "ENV"},
}};

template <typename... Modes> bool isOneOf(ProgramMode mode, Modes... modes) {
    return ((mode == modes) || ...);
}

} // namespace

std::optional<ProgramMode> ModeFromKeyword(const QString& keyword) {
    // Case is ignored but spaces are not: "/h" finds Help, " CFG" finds nothing.
    const QString upper = keyword.toUpper();
    for (const ModeRow& row : ModeTable) {
        if (upper == QLatin1String(row.keyword))
            return row.mode;
    }
    return std::nullopt;
}

QString ModeKeyword(ProgramMode mode) {
    return QLatin1String(ModeTable[static_cast<std::size_t>(mode)].keyword);
}

bool ModeReadsCadWindow(ProgramMode mode) {
    using enum ProgramMode;
    return isOneOf(mode, Cfg, Dpt, Qdr, Prv, Pdr, Txl, Tcs, Ini, Abo, Msg, Lay);
}

bool ModeReadsCadFonts(ProgramMode mode) {
    using enum ProgramMode;
    // Must stay a subset of ModeReadsCadWindow: runMode calls readCadArguments, which loads the
    // fonts, only for modes in that list.
    return isOneOf(mode, Cfg, Dpt, Qdr, Prv, Pdr, Txl, Tcs, Ini);
}

bool ModeSendsEnableWindow(ProgramMode mode) {
    using enum ProgramMode;
    return isOneOf(mode, Cfg, Dpt, Qdr, Pdr, Ini, Abo, Msg, Lay);
}

bool ModeIsBatchJob(ProgramMode mode) {
    using enum ProgramMode;
    return isOneOf(mode, Qdr, Txl, Tcs);
}

bool ModeRunsWithoutDisplay(ProgramMode mode) {
    using enum ProgramMode;
    return isOneOf(mode, Qdr, Txl, Tcs, Env);
}

bool ModeReadsStyle(ProgramMode mode) {
    using enum ProgramMode;
    return isOneOf(mode, Ini, Abo, Msg, Lay, Upd, Help, UpdateLang);
}

bool ModeUsesDataModule(ProgramMode mode) {
    using enum ProgramMode;
    return isOneOf(mode, Cfg, Dpt, Prv, Pdr, Lay);
}

bool ModeKeepsTaskbarButton(ProgramMode mode) {
    using enum ProgramMode;
    return isOneOf(mode, Prv, Msg, Upd);
}
