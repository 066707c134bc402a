#pragma once

#include "PrinterBackend.h"

#include <optional>
#include <string>
#include <vector>

// A media size as the print server tells it: its self-describing name
// ("iso_a4_210x297mm_borderless") and, in hundredths of a millimetre, the
// paper's width and length and the printer's unprintable margins on it.
struct TServerMedia {
    std::string Name;
    int Width = 0;
    int Length = 0;
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// A paper read from a media size, with the media's name without its suffix
// (MediaPaper's key): papers of one key differ in their margins only.
struct TServerPaper {
    std::string Key;
    TPrinterPaper Paper; // numbered 0
};

// The paper of a media size; nothing for a range of sizes a printer takes
// ("custom_min_…", "roll_max_…"), which is no paper, and for a paper that
// cannot be (no positive size, a side longer than any printer takes, a
// negative margin, or less than a millimetre to print on between its
// margins). Its name and
// size are those its name tells (MediaPaper) when it tells them, the server's
// otherwise.
std::optional<TServerPaper> ReadServerMedia(const TServerMedia& media);

// A printer's papers read from its media sizes in their order: one of each
// key, the one with the widest margins, numbered by its key's first place
// among the papers counted from 1; ranges left out, and papers that cannot
// be left out and counted. These readings keep no static objects: a question
// left running may read while the program ends.
struct TServerPapers {
    std::vector<TServerPaper> Papers;
    int LeftOut = 0;
};
TServerPapers ReadServerPapers(const std::vector<TServerMedia>& media);
