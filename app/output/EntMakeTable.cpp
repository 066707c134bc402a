// The LISP table drawer: a table with titles, a caption row, merged cells,
// wrapped columns and splitting into pieces, drawn from LISP lists.
#include "EntMakeTable.h"

namespace {

// LINE from pt1 to pt2 on layer ly, or nil for points closer than 1e-8.
QString EntMakeLineDefinition() {
    // The adjacent raw literals are joined without a separator, so a piece has to end or begin
    // with a space or parenthesis where two names meet, and parentheses balance only over the
    // whole text. The length test runs before EntMake2, and the `if` has no else branch, which is
    // where the nil for coinciding points comes from. A caller that gathers results in a list has
    // to skip nil. The points go into groups 10 and 11 as they are, so their Z is kept.
    return QStringLiteral(
        R"lsp((defun EntMakeLine (ly pt1 pt2))lsp"
        R"lsp((if (>= (distance pt1 pt2) 1e-8))lsp"
        R"lsp((EntMake2 (list '(0 . "LINE") '(100 . "AcDbEntity") (cons 8 ly) (cons 10 pt1) (cons 11 pt2))))))lsp");
}

// Open two-vertex LWPOLYLINE of constant width wpl, or nil for points
// closer than 1e-8.
QString EntMakeLinePolyDefinition() {
    // Only X and Y of the points are used; the elevation in group 38 is 0.0, so a Z in pt1 or pt2
    // is dropped. The vertex count in group 90 has to match the number of 10 groups. The nil
    // result is an ordinary case for the column separators of DesTabelFromLst: where two rows in
    // succession are merged over a separator, the stretch between them starts and ends at the same
    // height, and the length test keeps that empty stretch out of the drawing. The nil then stays
    // in the list `le` until the final loop passes over it.
    return QStringLiteral(
        R"lsp((defun EntMakeLinePoly (ly wpl pt1 pt2))lsp"
        R"lsp((if (>= (distance pt1 pt2) 1e-8))lsp"
        R"lsp((EntMake2 (list '(0 . "LWPOLYLINE") '(100 . "AcDbEntity") (cons 8 ly) '(100 . "AcDbPolyline") '(90 . 2) '(70 . 0) (cons 43 wpl) '(38 . 0.0) )lsp"
        R"lsp((list 10 (car pt1) (cadr pt1)) (cons 40 wpl) (cons 41 wpl) '(42 . 0.0) )lsp"
        R"lsp((list 10 (car pt2) (cadr pt2)) (cons 40 wpl) (cons 41 wpl) '(42 . 0.0))))))lsp");
}

// Closed LWPOLYLINE of the four corners, constant width wpl, or nil when
// pt1 and pt3 are closer than 1e-8.
QString EntMakeBoxPolyDefinition() {
    // The closed flag in group 70 adds the side from pt4 back to pt1, so four vertices are enough.
    // They are appended in the order given and must follow the outline, or the sides cross;
    // DesTabelFromLst passes top left, top right, bottom right, bottom left. The test measures pt1
    // to pt3, the diagonal in that order, so a box with no width but some height is still drawn,
    // and nil comes back only when both are practically zero. Just X and Y are taken, which lets a
    // caller mix 2D and 3D points.
    return QStringLiteral(
        R"lsp((defun EntMakeBoxPoly (ly wpl pt1 pt2 pt3 pt4 / lst))lsp"
        R"lsp((if (>= (distance pt1 pt3) 1e-8)(progn )lsp"
        R"lsp((setq lst (list '(0 . "LWPOLYLINE") '(100 . "AcDbEntity") (cons 8 ly) '(100 . "AcDbPolyline") '(90 . 4) '(70 . 1) (cons 43 wpl) '(38 . 0.0))))lsp"
        R"lsp((foreach pt (list pt1 pt2 pt3 pt4)(setq lst (append lst (list (list 10 (car pt) (cadr pt)) (cons 40 wpl) (cons 41 wpl) '(42 . 0.0))))))lsp"
        R"lsp((EntMake2 lst)))))lsp");
}

// lst with its element of index idxt (from 0) replaced by item.
QString ReplLstItemDefinition() {
    // The list is built back to front with cons and turned round at the end: index 1 and item 9 on
    // (4 5 6) give (6 9 4), then (4 9 6). The list passed in is not changed, so the caller has to
    // assign the result. An index outside the list returns an equal list without any replacement.
    // The counter i must stay declared as local, because AutoLISP variables have dynamic scope and
    // GetLstWuse calls this function in the middle of a loop over its own i.
    return QStringLiteral(
        R"lsp((defun ReplLstItem (idxt item lst / i res))lsp"
        R"lsp((setq i 0))lsp"
        R"lsp((foreach x lst (setq res (cons (if (= i idxt) item x) res) i (1+ i))))lsp"
        R"lsp((reverse res)))lsp");
}

// Column widths of data row irow with the horizontal merges (row c1 c2) of
// that row (row - rcut = irow) joined into column c1, the others 0.0.
QString GetLstWuseDefinition() {
    // Columns count from 0, while merge rows count from 1 for the first data row, hence rcut 1 at
    // the start. Widths (10 20 30) with merge (1 0 1), irow 0 and rcut 1 give (30 0.0 30). The sum
    // is stored after the loop because the loop has already set column c1 to 0.0. A merge reaching
    // outside the columns is ignored, and a later merge of the same row reads widths already
    // joined by an earlier one. Assigning LstWcol changes the parameter only, so the caller keeps
    // its original widths for the next row.
    return QStringLiteral(
        R"lsp((defun GetLstWuse (LstWcol LstMrgCellRow irow rcut / nc c1 c2 s i))lsp"
        R"lsp((setq nc (length LstWcol)))lsp"
        R"lsp((foreach m LstMrgCellRow )lsp"
        R"lsp((setq c1 (cadr m) c2 (caddr m)))lsp"
        R"lsp((if (and (= (- (car m) rcut) irow) (> c2 c1) (>= c1 0) (< c2 nc))(progn )lsp"
        R"lsp((setq s 0.0 i c1))lsp"
        R"lsp((while (<= i c2)(setq s (+ s (nth i LstWcol)) LstWcol (ReplLstItem i 0.0 LstWcol) i (1+ i))))lsp"
        R"lsp((setq LstWcol (ReplLstItem c1 s LstWcol))))))lsp"
        R"lsp(LstWcol))lsp");
}

// Height of a cell: hrow, or for a vertical merge (col r1 r2) the sum of its
// rows in its first row (LstHrow read from index 0 with isr0, else from r1)
// and 0.0 in the others.
QString GetHcellDefinition() {
    // The first merge that covers the cell wins; without one, hrow comes back unchanged. Heights
    // (5 6 7) with merge (2 1 2) and rcut 1 give 11 for column 2 in row 0 and 0.0 in row 1.
    // Measuring passes the full list and isr0 nil; drawing passes the rows still left in the
    // piece, which begin at the current row, and so needs isr0. Rows past the end of the list
    // count as 0.0, so a merge cut by a piece break is as high as its rows in the first piece, and
    // its text is not repeated in the next.
    return QStringLiteral(
        R"lsp((defun GetHcell (hrow LstHrow LstMrgCellCol icol irow rcut isr0 / m r1 r2 i))lsp"
        R"lsp((foreach mc LstMrgCellCol )lsp"
        R"lsp((if (and (null m) (= (car mc) icol) (> (caddr mc) (cadr mc)) (<= (- (cadr mc) rcut) irow (- (caddr mc) rcut)))(setq m mc))))lsp"
        R"lsp((if m (progn )lsp"
        R"lsp((setq r1 (- (cadr m) rcut) r2 (- (caddr m) rcut) hrow 0.0))lsp"
        R"lsp((if (= irow r1)(progn )lsp"
        R"lsp((setq i (if isr0 0 r1)))lsp"
        R"lsp((repeat (1+ (- r2 r1))(setq hrow (+ hrow (cond ((nth i LstHrow)) (0.0))) i (1+ i))))))))lsp"
        R"lsp(hrow))lsp");
}

// Row heights with room for a cell that needs hcell: the shortfall of a
// vertical merge shared among its rows in inverse proportion to their
// heights (equally when one of them has no height), else the row raised.
QString SetHcellDefinition() {
    // Rows of 5 and 10 merged for a cell needing 18 fall short by 3. The inverse heights add up to
    // 0.2 + 0.1 = 0.3, so the first row gains 3 / 5 / 0.3 = 2 and the second 3 / 10 / 0.3 = 1,
    // giving 7 and 11. Equal shares replace this when a row is at most 1e-8 high, which avoids
    // dividing by zero. The merge is clamped to the list because nth yields nil beyond its end,
    // which cannot be added. Heights are only raised, so columns can be handled in turn without
    // undoing room made for an earlier one.
    return QStringLiteral(
        R"lsp((defun SetHcell (hcell LstHrow LstMrgCellCol icol irow rcut / m r1 r2 i h hsum sinv hrem zero))lsp"
        R"lsp((foreach mc LstMrgCellCol )lsp"
        R"lsp((if (and (null m) (= (car mc) icol) (> (caddr mc) (cadr mc)) (<= (- (cadr mc) rcut) irow (- (caddr mc) rcut)))(setq m mc))))lsp"
        R"lsp((if m (progn )lsp"
        R"lsp((setq r1 (max 0 (- (cadr m) rcut)) r2 (min (1- (length LstHrow)) (- (caddr m) rcut)) hsum 0.0 sinv 0.0 i r1))lsp"
        R"lsp((while (<= i r2)(setq h (nth i LstHrow) hsum (+ hsum h) i (1+ i))(if (> h 1e-8)(setq sinv (+ sinv (/ 1.0 h)))(setq zero T))))lsp"
        R"lsp((setq hrem (- hcell hsum) i r1))lsp"
        R"lsp((if (> hrem 0)(while (<= i r2))lsp"
        R"lsp((setq h (nth i LstHrow) LstHrow (ReplLstItem i (+ h (if zero (/ hrem (1+ (- r2 r1))) (/ (/ hrem h) sinv))) LstHrow) i (1+ i))))))lsp"
        R"lsp((if (and (nth irow LstHrow) (> hcell (nth irow LstHrow)))(setq LstHrow (ReplLstItem irow hcell LstHrow)))))lsp"
        R"lsp(LstHrow))lsp");
}

// Draws a table from lists (see the header) and returns
// (seltbl po pomax height width).
QString DesTabelFromLstDefinition() {
    // All heights are settled before anything is drawn, because the split into pieces depends on
    // them. With Hmax 50, title and caption together 10 and three rows of 20, the pieces are (2
    // 50) and (1 20); rcut then goes from 1 to 3 and irow0 from 0 to 2, so merges and the last-row
    // alignment still meet the right rows. Title and caption stand in the first piece only.
    // Without UseDraw the sizes are computed but no entity is made, and the first result is nil.
    // In the raw text "\\P" keeps both backslashes, which LISP reads as \P, the MText paragraph
    // break.
    return QStringLiteral(
        R"lsp((defun DesTabelFromLst (po ammpl htxt fonttitle fonttxt UseHmax Hmax SpV SpH SpHcap WLext WLcap WLrow WLcol LstMrgCellRow LstMrgCellCol LstHrow LstWcol LstWtxtCap LstWtxtData LstWrapColData WrapCap LstAlCapH LstAlDataH LstAlLastRowH LstAlDataV AlTitleV TxtTitle1 TxtSubTitle1 TxtTitle2 TxtSubTitle2 LstTxtCap LstTxtData UseDraw / )lsp"
        R"lsp(hrow0 IsTitle IsTitle2 IsCap nc nr hTitle hCap Wtab LstOffs LstPieces htab hp k i icol irow w wc hc hn lmax txt row rest seltbl le pins x0 y0 xl x y yr ys hTp hCp ir LstHp LstTp wuse al alh av wf sp blk xc lw h1 h2 gap yTit ySub aTit aSub pomax hres ipiece rcut irow0 x1))lsp"
        // Set-up: defaults of styles, spacings and line widths; per-column lists
        // padded to the number of columns; given heights taken off LstHrow.
        R"lsp((setq po (list (car po) (cadr po) 0.0)))lsp"
        R"lsp((if (not (numberp ammpl))(setq ammpl 1.0)))lsp"
        R"lsp((if (not (and fonttitle (tblsearch "STYLE" fonttitle)))(setq fonttitle (getvar "TEXTSTYLE"))))lsp"
        R"lsp((if (not (and fonttxt (tblsearch "STYLE" fonttxt)))(setq fonttxt (getvar "TEXTSTYLE"))))lsp"
        R"lsp((if (not (numberp SpV))(setq SpV (* 0.375 htxt))))lsp"
        R"lsp((if (not (numberp SpH))(setq SpH (GetLngTxt "0" htxt 1.0 fonttxt))))lsp"
        R"lsp((if (not (numberp SpHcap))(setq SpHcap SpH)))lsp"
        R"lsp((if (not (numberp WLext))(setq WLext 0.0)))lsp"
        R"lsp((if (not (numberp WLcap))(setq WLcap 0.0)))lsp"
        R"lsp((if (not (numberp WLrow))(setq WLrow 0.0)))lsp"
        R"lsp((if (not (numberp WLcol))(setq WLcol 0.0)))lsp"
        R"lsp((LayOn (getvar "CLAYER")))lsp"
        R"lsp((setq hrow0 (+ htxt (* 2.0 SpV))))lsp"
        R"lsp((if (null TxtTitle1)(setq TxtTitle1 "")))lsp"
        R"lsp((if (null TxtSubTitle1)(setq TxtSubTitle1 "")))lsp"
        R"lsp((if (null TxtTitle2)(setq TxtTitle2 "")))lsp"
        R"lsp((if (null TxtSubTitle2)(setq TxtSubTitle2 "")))lsp"
        R"lsp((setq IsTitle (or (/= TxtTitle1 "") (/= TxtTitle2 "")) IsTitle2 (and (/= TxtTitle1 "") (/= TxtTitle2 "")) IsCap (if LstTxtCap T nil)))lsp"
        R"lsp((setq nc (length LstWcol) nr (length LstTxtData)))lsp"
        R"lsp((while (< (length LstWtxtCap) nc)(setq LstWtxtCap (append LstWtxtCap (list 1.0)))))lsp"
        R"lsp((while (< (length LstWtxtData) nc)(setq LstWtxtData (append LstWtxtData (list 1.0)))))lsp"
        R"lsp((while (< (length LstWrapColData) nc)(setq LstWrapColData (append LstWrapColData (list nil)))))lsp"
        R"lsp((while (< (length LstAlCapH) nc)(setq LstAlCapH (append LstAlCapH (list 5)))))lsp"
        R"lsp((while (< (length LstAlDataH) nc)(setq LstAlDataH (append LstAlDataH (list 1)))))lsp"
        R"lsp((while (< (length LstAlDataV) nc)(setq LstAlDataV (append LstAlDataV (list 2)))))lsp"
        R"lsp((if LstAlLastRowH (while (< (length LstAlLastRowH) nc)(setq LstAlLastRowH (append LstAlLastRowH (list (nth (length LstAlLastRowH) LstAlDataH)))))))lsp"
        R"lsp((if IsCap (while (< (length LstTxtCap) nc)(setq LstTxtCap (append LstTxtCap (list ""))))))lsp"
        R"lsp((setq LstTxtData (mapcar '(lambda (row) (while (< (length row) nc)(setq row (append row (list ""))))row) LstTxtData)))lsp"
        R"lsp((if LstHrow (progn )lsp"
        R"lsp((if IsTitle (setq hTitle (car LstHrow) LstHrow (cdr LstHrow))))lsp"
        R"lsp((if IsCap (setq hCap (car LstHrow) LstHrow (cdr LstHrow))))))lsp"
        // Table width, caption height, centring offsets of columns aligned 12.
        R"lsp((setq Wtab 0.0))lsp"
        R"lsp((foreach w LstWcol (setq Wtab (+ Wtab w))))lsp"
        R"lsp((cond ((not IsCap)(setq hCap 0.0)))lsp"
        R"lsp(((numberp hCap)))lsp"
        R"lsp((WrapCap (setq hCap hrow0 icol 0))lsp"
        R"lsp((repeat nc (setq hCap (max hCap (GetBoxHeight (nth icol LstTxtCap) htxt (nth icol LstWtxtCap) fonttxt (- (nth icol LstWcol) (* 2.0 SpHcap)) hrow0 (* 2.0 SpV))) icol (1+ icol)))))lsp"
        R"lsp((T (setq hCap hrow0))))lsp"
        R"lsp((setq icol 0))lsp"
        R"lsp((repeat nc )lsp"
        R"lsp((if (= (nth icol LstAlDataH) 12)(progn )lsp"
        R"lsp((setq lmax 0.0))lsp"
        R"lsp((foreach row LstTxtData (setq lmax (max lmax (GetLngTxt (nth icol row) htxt 1.0 fonttxt)))))lsp"
        R"lsp((setq LstOffs (cons (/ (- (nth icol LstWcol) lmax) 2.0) LstOffs))))lsp"
        R"lsp((setq LstOffs (cons SpH LstOffs))))lsp"
        R"lsp((setq icol (1+ icol))))lsp"
        R"lsp((setq LstOffs (reverse LstOffs)))lsp"
        // Title height.
        R"lsp((cond ((not IsTitle)(setq hTitle 0.0)))lsp"
        R"lsp(((numberp hTitle)))lsp"
        R"lsp((IsTitle2 (setq hTitle (max )lsp"
        R"lsp((GetBoxHeight (if (/= TxtSubTitle1 "") (strcat TxtTitle1 "\\P" TxtSubTitle1) TxtTitle1) htxt 1.0 fonttitle (- (/ Wtab 2.0) (* 2.0 SpHcap)) hrow0 (* 2.0 SpV)))lsp"
        R"lsp((GetBoxHeight (if (/= TxtSubTitle2 "") (strcat TxtTitle2 "\\P" TxtSubTitle2) TxtTitle2) htxt 1.0 fonttitle (- (/ Wtab 2.0) (* 2.0 SpHcap)) hrow0 (* 2.0 SpV))))))lsp"
        R"lsp(((/= TxtTitle1 "")(setq hTitle (GetBoxHeight (if (/= TxtSubTitle1 "") (strcat TxtTitle1 "\\P" TxtSubTitle1) TxtTitle1) htxt 1.0 fonttitle (- Wtab (* 2.0 SpHcap)) hrow0 (* 2.0 SpV)))))lsp"
        R"lsp((T (setq hTitle (GetBoxHeight (if (/= TxtSubTitle2 "") (strcat TxtTitle2 "\\P" TxtSubTitle2) TxtTitle2) htxt 1.0 fonttitle (- Wtab (* 2.0 SpHcap)) hrow0 (* 2.0 SpV))))))lsp"
        // Data-row heights; wrapped cells make room for their text.
        R"lsp((setq i 0))lsp"
        R"lsp((repeat nr (setq LstHp (cons (if (numberp (nth i LstHrow)) (nth i LstHrow) hrow0) LstHp) i (1+ i))))lsp"
        R"lsp((setq LstHrow (reverse LstHp) LstHp nil icol 0))lsp"
        R"lsp((repeat nc )lsp"
        R"lsp((if (nth icol LstWrapColData)(progn )lsp"
        R"lsp((setq irow 0))lsp"
        R"lsp((foreach row LstTxtData )lsp"
        R"lsp((setq wc (nth icol (GetLstWuse LstWcol LstMrgCellRow irow 1)) hc (GetHcell (nth irow LstHrow) LstHrow LstMrgCellCol icol irow 1 nil) txt (nth icol row)))lsp"
        R"lsp((if (and (> wc 1e-8) (> hc 1e-8) (/= txt ""))(progn )lsp"
        R"lsp((setq hn (GetBoxHeight txt htxt (nth icol LstWtxtData) fonttxt (- wc (* 2.0 SpH)) hc (* 2.0 SpV))))lsp"
        R"lsp((if (> hn (+ hc 1e-8))(setq LstHrow (SetHcell hn LstHrow LstMrgCellCol icol irow 1))))))lsp"
        R"lsp((setq irow (1+ irow))))))lsp"
        R"lsp((setq icol (1+ icol))))lsp"
        // Pieces (rows, height). A row that does not fit closes a piece that
        // holds something; an empty piece takes the row even when it is higher
        // than Hmax, so such a row stands in a piece of its own.
        R"lsp((setq htab (+ hTitle hCap)))lsp"
        R"lsp((foreach h LstHrow (setq htab (+ htab h))))lsp"
        R"lsp((if (and UseHmax (numberp Hmax) (> Hmax 0) (> htab (+ Hmax 1e-8)))(progn )lsp"
        R"lsp((setq hp (+ hTitle hCap) k 0))lsp"
        R"lsp((foreach h LstHrow )lsp"
        R"lsp((if (and (> (+ hp h) (+ Hmax 1e-8)) (or (> k 0) (> hp 1e-8)))(setq LstPieces (cons (list k hp) LstPieces) hp 0.0 k 0)))lsp"
        R"lsp((setq hp (+ hp h) k (1+ k))))lsp"
        R"lsp((if (or (and (> k 0) (> hp 0)) (null LstPieces))(setq LstPieces (cons (list k hp) LstPieces))))lsp"
        R"lsp((setq LstPieces (reverse LstPieces))))lsp"
        R"lsp((setq LstPieces (list (list nr htab)))))lsp"
        // Drawing, piece by piece: frame, column separators interrupted over
        // horizontal merges, title, caption row, data rows and their separators.
        R"lsp((if UseDraw (progn )lsp"
        R"lsp((setq seltbl (ssadd) pins po ipiece 0 irow0 0 rcut 1))lsp"
        R"lsp((foreach piece LstPieces )lsp"
        R"lsp((setq k (car piece) hp (cadr piece) x0 (car pins) y0 (cadr pins) hTp (if (= ipiece 0) hTitle 0.0) hCp (if (= ipiece 0) hCap 0.0) LstHp nil LstTp nil i 0))lsp"
        R"lsp((repeat k (setq LstHp (cons (nth (+ irow0 i) LstHrow) LstHp) LstTp (cons (nth (+ irow0 i) LstTxtData) LstTp) i (1+ i))))lsp"
        R"lsp((setq LstHp (reverse LstHp) LstTp (reverse LstTp)))lsp"
        R"lsp((setq le (cons (EntMakeBoxPoly "0" WLext pins (list (+ x0 Wtab) y0) (list (+ x0 Wtab) (- y0 hp)) (list x0 (- y0 hp))) le)))lsp"
        R"lsp((setq x x0 icol 0))lsp"
        R"lsp((repeat (max 0 (1- nc)))lsp"
        R"lsp((setq x (+ x (nth icol LstWcol)) ys (- y0 hTp) yr (- y0 hTp hCp) ir 0))lsp"
        R"lsp((foreach h LstHp )lsp"
        R"lsp((setq sp nil))lsp"
        R"lsp((foreach m LstMrgCellRow (if (and (= (- (car m) rcut) ir) (<= 0 (cadr m) icol) (< icol (caddr m) nc))(setq sp T))))lsp"
        R"lsp((if sp (setq le (cons (EntMakeLinePoly "0" WLcol (list x ys) (list x yr)) le) ys (- yr h))))lsp"
        R"lsp((setq yr (- yr h) ir (1+ ir))))lsp"
        R"lsp((setq le (cons (EntMakeLinePoly "0" WLcol (list x ys) (list x yr)) le) icol (1+ icol))))lsp"
        // Title blocks.
        R"lsp((if (and IsTitle (> hTp 0))(progn )lsp"
        R"lsp((setq le (cons (EntMakeLinePoly "0" WLcap (list x0 (- y0 hTp)) (list (+ x0 Wtab) (- y0 hTp))) le)))lsp"
        R"lsp((if IsTitle2 (setq le (cons (EntMakeLinePoly "0" WLcol (list (+ x0 (/ Wtab 2.0)) y0) (list (+ x0 (/ Wtab 2.0)) (- y0 hTp))) le))))lsp"
        R"lsp((foreach blk (cond (IsTitle2 (list (list TxtTitle1 TxtSubTitle1 x0 (/ Wtab 2.0)) (list TxtTitle2 TxtSubTitle2 (+ x0 (/ Wtab 2.0)) (/ Wtab 2.0)))))lsp"
        R"lsp(((/= TxtTitle1 "")(list (list TxtTitle1 TxtSubTitle1 x0 Wtab))))lsp"
        R"lsp((T (list (list TxtTitle2 TxtSubTitle2 x0 Wtab)))))lsp"
        R"lsp((setq xc (+ (caddr blk) (/ (cadddr blk) 2.0)) lw (- (cadddr blk) (* 2.0 SpHcap)) txt (car blk)))lsp"
        R"lsp((if (= (cadr blk) ""))lsp"
        R"lsp((setq le (cons (cond ((= AlTitleV 3)(DesMText "0" fonttitle 2 nil (list xc (- y0 SpV)) htxt 0.0 1.0 lw txt)))lsp"
        R"lsp(((= AlTitleV 1)(DesMText "0" fonttitle 8 nil (list xc (+ (- y0 hTp) SpV)) htxt 0.0 1.0 lw txt)))lsp"
        R"lsp((T (DesMText "0" fonttitle 5 nil (list xc (- y0 (/ hTp 2.0))) htxt 0.0 1.0 lw txt))) le)))lsp"
        R"lsp((progn )lsp"
        R"lsp((setq gap (* 0.4 htxt)))lsp"
        R"lsp((cond ((= AlTitleV 3)(setq h1 (GetBoxHeight txt htxt 1.0 fonttitle lw 0.0 0.0) yTit (- y0 SpV) aTit 2 ySub (- y0 SpV h1 gap) aSub 2)))lsp"
        R"lsp(((= AlTitleV 1)(setq h2 (GetBoxHeight (cadr blk) htxt 1.0 fonttxt lw 0.0 0.0) ySub (+ (- y0 hTp) SpV) aSub 8 yTit (+ (- y0 hTp) SpV h2 gap) aTit 8)))lsp"
        R"lsp((T (setq yTit (+ (- y0 (/ hTp 2.0)) (/ gap 2.0)) aTit 8 ySub (- y0 (/ hTp 2.0) (/ gap 2.0)) aSub 2))))lsp"
        R"lsp((setq le (cons (DesMText "0" fonttitle aTit nil (list xc yTit) htxt 0.0 1.0 lw txt) le)))lsp"
        R"lsp((setq le (cons (DesMText "0" fonttxt aSub nil (list xc ySub) htxt 0.0 1.0 lw (cadr blk)) le))))))))lsp"
        // Caption row.
        R"lsp((if (and IsCap (> hCp 0))(progn )lsp"
        R"lsp((setq y (- y0 hTp hCp) le (cons (EntMakeLinePoly "0" WLcap (list x0 y) (list (+ x0 Wtab) y)) le) y (- y0 hTp (/ hCp 2.0)) xl x0 icol 0))lsp"
        R"lsp((repeat nc )lsp"
        R"lsp((setq w (nth icol LstWcol) al (nth icol LstAlCapH)))lsp"
        R"lsp((if (not (member al '(4 5 6)))(setq al 5)))lsp"
        R"lsp((setq x (cond ((= al 4)(+ xl SpHcap)) ((= al 6)(- (+ xl w) SpHcap)) (T (+ xl (/ w 2.0))))))lsp"
        R"lsp((setq le (cons (if WrapCap (DesMText "0" fonttxt al nil (list x y) htxt 0.0 (nth icol LstWtxtCap) (- w (* 2.0 SpHcap)) (nth icol LstTxtCap)))lsp"
        R"lsp((DesText "0" fonttxt (- al 4) 2 (list x y) htxt 0.0 (nth icol LstWtxtCap) (nth icol LstTxtCap))) le)))lsp"
        R"lsp((setq xl (+ xl w) icol (1+ icol))))))lsp"
        // Data rows.
        R"lsp((setq yr (- y0 hTp hCp) ir 0 rest LstHp))lsp"
        R"lsp((foreach row LstTp )lsp"
        R"lsp((setq h (car rest) wuse (GetLstWuse LstWcol LstMrgCellRow ir rcut) xl x0 icol 0))lsp"
        R"lsp((repeat nc )lsp"
        R"lsp((setq wc (nth icol wuse) hc (GetHcell h rest LstMrgCellCol icol ir rcut T) txt (nth icol row)))lsp"
        R"lsp((if (and (> wc 1e-8) (> hc 1e-8) (/= txt ""))(progn )lsp"
        R"lsp((setq al (if (and LstAlLastRowH (= (+ irow0 ir) (1- nr))) (nth icol LstAlLastRowH) (nth icol LstAlDataH)) av (nth icol LstAlDataV)))lsp"
        R"lsp((setq alh (cond ((member al '(0 3)) 0) ((member al '(2 12)) 2) (T 1))))lsp"
        R"lsp((setq x (cond ((= al 12)(- (+ xl wc) (nth icol LstOffs))) ((= alh 0)(+ xl SpH)) ((= alh 2)(- (+ xl wc) SpH)) (T (+ xl (/ wc 2.0))))))lsp"
        R"lsp((setq y (cond ((= av 3)(- yr SpV)) ((= av 1)(- yr (- hc SpV))) (T (- yr (/ hc 2.0))))))lsp"
        R"lsp((if (nth icol LstWrapColData))lsp"
        R"lsp((setq le (cons (DesMText "0" fonttxt (GetAlignMText alh (if (member av '(1 3)) av 2)) (= al 3) (list x y) htxt 0.0 (nth icol LstWtxtData) (- wc (* 2.0 SpH)) txt) le)))lsp"
        R"lsp((progn )lsp"
        R"lsp((setq wf (nth icol LstWtxtData)))lsp"
        R"lsp((if (> (GetLngTxt txt htxt wf fonttxt) (- wc (* 2.0 SpH)))(setq wf (/ (RoundReal (* (/ (- wc (* 2.0 SpH)) (GetLngTxt txt htxt 1.0 fonttxt)) 100.0)) 100.0))))lsp"
        R"lsp((setq le (cons (DesText "0" fonttxt alh (cond ((= av 3) 3) ((= av 1) 0) (T 2)) (list x y) htxt 0.0 wf txt) le)))))))lsp"
        R"lsp((setq xl (+ xl (nth icol LstWcol)) icol (1+ icol))))lsp"
        // Row separator, interrupted under vertical merges that continue.
        R"lsp((if (< ir (1- nr))(progn )lsp"
        R"lsp((setq y (- yr h)))lsp"
        R"lsp((if LstMrgCellCol (progn )lsp"
        R"lsp((setq xl x0 x1 nil icol 0))lsp"
        R"lsp((repeat nc )lsp"
        R"lsp((setq sp nil))lsp"
        R"lsp((foreach m LstMrgCellCol (if (and (= (car m) icol) (<= (- (cadr m) rcut) ir) (< ir (- (caddr m) rcut)))(setq sp T))))lsp"
        R"lsp((if sp (progn (if x1 (setq le (cons (EntMakeLinePoly "0" WLcol (list x1 y) (list xl y)) le))) (setq x1 nil)))lsp"
        R"lsp((if (null x1)(setq x1 xl))))lsp"
        R"lsp((setq xl (+ xl (nth icol LstWcol)) icol (1+ icol))))lsp"
        R"lsp((if x1 (setq le (cons (EntMakeLinePoly "0" WLcol (list x1 y) (list xl y)) le)))))lsp"
        R"lsp((setq le (cons (EntMakeLinePoly "0" WLrow (list x0 y) (list (+ x0 Wtab) y)) le))))))lsp"
        R"lsp((setq yr (- yr h) ir (1+ ir) rest (cdr rest))))lsp"
        // Next piece to the right; merge rows counted on.
        R"lsp((setq pomax (list (+ x0 Wtab) (- y0 hp) 0.0) hres hp rcut (+ rcut k) irow0 (+ irow0 k) ipiece (1+ ipiece) pins (list (+ x0 Wtab 10.0) y0 0.0))))lsp"
        // Everything into one selection, scaled about po.
        R"lsp((foreach e le (if e (ssadd e seltbl))))lsp"
        R"lsp((if (and (not (equal ammpl 1.0 1e-8)) (> (sslength seltbl) 0))(command "._SCALE" seltbl "" po ammpl))))lsp"
        R"lsp((setq pomax (list (+ (car po) Wtab 10.0) (- (cadr po) htab) 0.0) hres htab)))lsp"
        R"lsp((list seltbl po pomax (* hres ammpl) (* Wtab ammpl))))lsp");
}

} // namespace

// GetLstWuse and GetHcell decide how much room a cell really has, and a cell swallowed by a merge
// gets 0.0 in one direction; measuring and drawing both skip such cells by that value, so the two
// passes have to treat merges alike. SetHcell takes part in measuring only. The text also relies
// on EntMake2, GetLngTxt, GetBoxHeight, DesText, DesMText, GetAlignMText, RoundReal and LayOn,
// which have to be defined in the LISP session by the time DesTabelFromLst is called.
QString LspFctDesTabelFromLst() {
    QString text;
    // A helper added for the drawer has to be entered in this list too, or the call to it fails in
    // LISP. The order is not critical, since a defun looks up the functions it calls when it runs,
    // not when it is defined; what counts is that the whole text is loaded before the first table
    // is drawn.
    for (const QString& definition :
         {EntMakeLineDefinition(), EntMakeLinePolyDefinition(), EntMakeBoxPolyDefinition(),
          ReplLstItemDefinition(), GetLstWuseDefinition(), GetHcellDefinition(),
          SetHcellDefinition(), DesTabelFromLstDefinition()}) {
        // Each definition is a single long line without line breaks of its own, so the CR LF puts
        // every defun on a separate line. The last one gets it as well, which lets further LISP
        // text be appended directly.
        text += definition + QStringLiteral("\r\n");
    }
    // Loading this text draws nothing: it holds function definitions only, and a table appears
    // when DesTabelFromLst is called with its lists.
    return text;
}
