#pragma once

#include <QString>

#include <array>

// Texts and fonts that dialogs and units of the whole program read when they
// are created: English until the language set-up (LangSetup) replaces them
// from the language file, the fonts empty (the dialog's design font) until
// SetFontInUsualForms sets them.

// The about box.
struct TAboutBoxTexts {
    QString caption = QStringLiteral("About ..."); // "..." becomes the program's name
    QString software = QStringLiteral("Software");
    QString platform = QStringLiteral("Platform");
    QString website = QStringLiteral("Website");
    QString otherProducts = QStringLiteral("Other products");
    QString noticeCaption = QStringLiteral("Legal notice");
    QString noticeText = QStringLiteral(
        "This program is protected by copyright law. Copying or distributing it, in whole or in "
        "part, without the permission of its maker is prohibited.");
    QString close = QStringLiteral("Close");
    QString fontName;
    int fontSize = 0;
    QString secondFontName;
};
TAboutBoxTexts& AboutBoxTexts();

// The update dialog.
struct TUpdateDialogTexts {
    QString title = QStringLiteral("Check for Updates");
    QString productName = QStringLiteral("Product name");
    QString currentVersion = QStringLiteral("Current version");
    QString availableVersion = QStringLiteral("Available new version");
    QString releaseDate = QStringLiteral("Release date");
    QString updateType = QStringLiteral("Update type");
    QString updateVersion = QStringLiteral("Update version");
    QString updateVersionHint = QStringLiteral("Patch version");
    QString whatsNew = QStringLiteral("What's new");
    QString whatsNewHint = QStringLiteral("Show what's new");
    // The part before "..." captions the check box, the part after it follows the days.
    QString checkEvery = QStringLiteral("Check for updates every ... days");
    QString closeCadNote =
        QStringLiteral("Close all CAD program windows before using the install button.");
    QString latestVersion = QStringLiteral("You are using the latest version of ....");
    QString downloadInstaller =
        QStringLiteral("Download the installer to the \u201E...\u201D file.");
    QString downloadUpdate = QStringLiteral("Download the update");
    QString installUpdate = QStringLiteral("Install the update");
    QString install = QStringLiteral("&Install");
    QString close = QStringLiteral("Close");
    QString errorDownload = QStringLiteral("Error downloading the installation file!");
    QString errorOverwrite =
        QStringLiteral("Some files cannot be saved because it is impossible to overwrite them!");
    QString errorDelete =
        QStringLiteral("Some files cannot be deleted because they are opened by another program!");
    QString confirmOpenCad = QStringLiteral(
        "It has been identified that there is an open ... program window! To avoid blocking the "
        "installer please close this window.\r\nDo you continue?");
};
TUpdateDialogTexts& UpdateDialogTexts();

// The find-and-replace dialog of the grids.
struct TFindReplaceTexts {
    QString findCaption = QStringLiteral("Find text");
    QString replaceCaption = QStringLiteral("Replace texts");
    QString textToFind = QStringLiteral("Text to find:");
    QString replaceWith = QStringLiteral("Replace with:");
    QString caseSensitive = QStringLiteral("Case sensitive");
    QString onlyInSelection = QStringLiteral("Search only in selection");
    QString findNext = QStringLiteral("Find next");
    QString replace = QStringLiteral("Replace");
    QString replaceAll = QStringLiteral("Replace All");
    QString cancel = QStringLiteral("Cancel");
    QString fontName;
    int fontSize = 0;
};
TFindReplaceTexts& FindReplaceTexts();

// The grids' pop-up menu, in menu order.
inline constexpr int GridMenuItemCount = 20;
struct TGridMenuTexts {
    std::array<QString, GridMenuItemCount> captions{QStringLiteral("Load from file"),
                                                    QStringLiteral("Add from file"),
                                                    QStringLiteral("Save to file"),
                                                    QStringLiteral("Export to spreadsheet"),
                                                    QStringLiteral("Export to word processor"),
                                                    QStringLiteral("Find ..."),
                                                    QStringLiteral("Find next ..."),
                                                    QStringLiteral("Replace ..."),
                                                    QStringLiteral("Renumbering points"),
                                                    QStringLiteral("Switch columns ..."),
                                                    QStringLiteral("AutoFit"),
                                                    QStringLiteral("AutoFit to contents"),
                                                    QStringLiteral("AutoFit to window"),
                                                    QStringLiteral("Resize"),
                                                    QStringLiteral("Insert a row above"),
                                                    QStringLiteral("Cut"),
                                                    QStringLiteral("Copy"),
                                                    QStringLiteral("Paste"),
                                                    QStringLiteral("Delete"),
                                                    QStringLiteral("Select all")};
    // A paste that left fields out; the placeholder is their number.
    QString pasteFieldsDropped = QStringLiteral(
        "... fields of the pasted text lay past the last column of the table and were left out.");
};
TGridMenuTexts& GridMenuTexts();

// The exports of tables to the spreadsheet and the word processor.
struct TExportTexts {
    // Placeholders: the program (twice), its row limit, the most rows that fit.
    QString tooManyRows = QStringLiteral(
        "This table can not be sent to the ... because it contains too many rows!\r\n"
        "The maximum number of rows supported by the ... is ....\r\n"
        "Reduce the number of rows in the table to ... rows.");
    // A spreadsheet written but opened by no program; the placeholder is the
    // file.
    QString notOpened =
        QStringLiteral("The table was saved as \u201E...\u201D, but no program could open it.");
};
TExportTexts& ExportTexts();

// The point grid: its file dialogs, prompts and messages.
struct TPointGridTexts {
    QString loadFilter = QStringLiteral("(*.*)|*.*");
    QString saveFilter = QStringLiteral("(*.*)|*.*");
    QString rtfFilter = QStringLiteral("RTF files (*.rtf)|*.rtf");
    QString loadTitle = QStringLiteral("Select file with ... coordinates");
    QString saveTitle = QStringLiteral("Save ... coordinates to file");
    QString inputCaption = QStringLiteral("Input");
    QString renumberPrompt = QStringLiteral("Renumbering starting point (Ex. 1, A1 sau S1\"):");
    QString rowCountPrompt = QStringLiteral("Number of rows:");
    QString replacedCount = QStringLiteral("Number of texts replaced: ...");
    QString duplicatePoint = QStringLiteral("Point: ... there again in table!");
    QString noPoints =
        QStringLiteral("Input file doesn't contain points or data format is incompatible!");
    QString loadFailure = QStringLiteral("Insufficient memory! Unable to load data in table!");
    // The file's name in place of "...".
    QString tooLarge = QStringLiteral(
        "The file \u201E...\u201D is larger than 256 MiB: it is not read as a point file!");
    QString saveFailure = QStringLiteral("Insufficient memory! Unable to save data from table!");
    QString notFoundInTable =
        QStringLiteral("Search string \u201E...\u201D was not found in the table.");
    QString notFoundInSelection =
        QStringLiteral("Search string \u201E...\u201D was not found in the selected cells.");
    QString deleteAll = QStringLiteral("Delete all records ?");
    QString switchColumns = QStringLiteral("Switch columns ... from table?");
    QString rowsLost =
        QStringLiteral("By reducing the number of rows data is lost!\r\nDelete this data?");
    QString restartSearch = QStringLiteral("Restart search from the beginning of the table?");
};
TPointGridTexts& PointGridTexts();

// The connection errors of the update query, in order.
struct TWebErrorTexts {
    std::array<QString, 9> errors{
        QStringLiteral("Failed to open connection to the Internet!"),
        QStringLiteral("Error connecting to the Internet!"),
        QStringLiteral("Failed to open an Internet data requests!"),
        QStringLiteral("Error adding an Internet data requests!"),
        QStringLiteral("Error in data transmission over the Internet!\r\nCheck internet connection "
                       "or let free internet access for this program."),
        QStringLiteral(
            "The database on the internet can not be accessed from the \u201E...\u201D address!"),
        QStringLiteral("Can not read data received via the Internet!"),
        QStringLiteral("Error in data transmission over the Internet!"),
        QStringLiteral(
            "Communication error! The server did not respond to the request submitted.")};
};
TWebErrorTexts& WebErrorTexts();

// File dialogs of the profile options form and the point drawing form, and
// the point drawing form's table export. Filters are "description|pattern"
// pairs joined by "|".
struct TFormFileTexts {
    QString blockDialogTitle;
    QString configLoadTitle;
    QString configSaveTitle;
    QString allFilesFilter;
    QString drawingFilter;
    QString bandTableFilter;
    QString codeFilter;
    QString layerFilter;
    QString linetypeFilter;
    QString configFilter;
    // "..." is the extension of the coordinate files.
    QString coordinateFilter;
    QString csvXmlFilter;
    QString rtfFilter;
    QString textFilter;
    QString pointFileTitle;
    QString tableSheetName;
    // "..." is the program's name and version.
    QString tableAuthor;
    // The first "..." is the page number, the second the page count.
    QString tableFooter;
};
TFormFileTexts& FormFileTexts();

// The language-dependent defaults of the profile configuration.
struct TCfgDefaultTexts {
    QString pointBlock = QStringLiteral("Pnt.dwg");
    QString titleBlockLong = QStringLiteral("CartExLong.dwg");
    QString titleBlockCross = QStringLiteral("CartExTran.dwg");
    QString nameLong = QStringLiteral("LONGITUDINAL SECTION");
    QString nameCross = QStringLiteral("CROSS SECTION");
    QString objectNameLang1 = QStringLiteral("PILES");
    QString objectNameLang2;
    QString startMark = QStringLiteral("PROJECT START");
    QString endMark = QStringLiteral("PROJECT END");
    // The language of the table captions: 0 language 1, 1 language 2, 2 both.
    int captionLanguage = 0;
};
TCfgDefaultTexts& CfgDefaultTexts();
