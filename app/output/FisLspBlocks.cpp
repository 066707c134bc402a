// Block requests of the LISP program container: anonymous blocks with their
// insert, and inserting and deleting named blocks.
#include "FisLsp.h"

#include "EntMakeCalls.h"
#include "EntMakeEntities.h"
#include "EntMakeLibrary.h"

// Turns each block request into LISP text and adds it through WriteLnText, so the host runs the
// requests in the order they were added and, for a named program, the added line may set off
// writing ahead. An anonymous block takes a fixed order: this head, the entity requests,
// AddEndBlkAnonim, then AddInsertBlkAnonim. Calls to library functions add no definition
// themselves; the matching AddFunction request has to come earlier in the program. AddInserBlock
// and AddInserBlockWithAttr add no text of their own but combine the simpler delete and insert
// requests.
void TLspContainer::AddAntetBlkAnonim(double Ax, double Ay, double Az) {
    WriteLnText(LspAntetBlkAnonim(Ax, Ay, Az));
}

void TLspContainer::AddEndBlkAnonim() {
    WriteLnText(LspEndBlkAnonim());
}

// Has to follow AddEndBlkAnonim, which sets the LISP variable BlkName to the block inserted here.
// Ending a second anonymous block before this request would give BlkName the second block's name.
void TLspContainer::AddInsertBlkAnonim(double Ax, double Ay, double Az, const QString& ALayName,
                                       int IdXdata, bool AddXdata, const QString& VarPtName) {
    WriteLnText(LspInsertBlkAnonim(Ax, Ay, Az, ALayName, IdXdata, AddXdata, VarPtName));
}

void TLspContainer::AddInsertBlkAnonim(const QString& ALayName, int IdXdata, bool AddXdata) {
    WriteLnText(LspInsertBlkAnonimAtViewCtr(ALayName, IdXdata, AddXdata));
}

void TLspContainer::AddFunctionDeleteBlkXdata() {
    WriteLnText(LspFctDelBlkXdata());
}

// Relies on AddFunctionDeleteBlkXdata earlier in the program. IdXdata is the number given to
// AddInsertBlkAnonim with AddXdata true; an insert made with AddXdata false carries no number to
// be found by.
void TLspContainer::AddDeleteBlkWithXdata(int IdXdata) {
    WriteLnText(LspCallDelBlkXdata(IdXdata));
}

// Adds one definition per request, so a program that inserts blocks with one and with three
// attributes needs two requests, for 1 and for 3.
void TLspContainer::AddFunctionInsertBlkWithAtrib(int NoAtrib) {
    switch (NoAtrib) {
    case 3:
        WriteLnText(LspFctIBK_3());
        break;
    case 2:
        WriteLnText(LspFctIBK_2());
        break;
    // Counts outside 2 and 3 are not rejected: 0 or 4 defines IBK_1 just as 1 does.
    default:
        WriteLnText(LspFctIBK_1());
    }
}

void TLspContainer::AddInsertBlkWith_1Atrib(const QString& ANmBlk, const QString& ANmLay,
                                            const QString& ANmAtrib, const QString& AValAtrib,
                                            double AX, double AY, double ASc, double AWtxt,
                                            bool AUseScaleZ) {
    WriteLnText(
        LspCallIBK_1(ANmBlk, ANmLay, ANmAtrib, AValAtrib, AX, AY, ASc, AWtxt, AUseScaleZ, {}));
}

void TLspContainer::AddInsertBlkWith_2Atrib(const QString& ANmBlk, const QString& ANmLay,
                                            const QString& ANmAtrib1, const QString& ANmAtrib2,
                                            const QString& AValAtrib1, const QString& AValAtrib2,
                                            double AX, double AY, double ASc, bool AUseScaleZ) {
    WriteLnText(LspCallIBK_2(ANmBlk, ANmLay, ANmAtrib1, ANmAtrib2, AValAtrib1, AValAtrib2, AX, AY,
                             ASc, AUseScaleZ, {}));
}

void TLspContainer::AddInsertBlkWith_3Atrib(const QString& ANmBlk, const QString& ANmLay,
                                            const QString& ANmAtrib1, const QString& ANmAtrib2,
                                            const QString& ANmAtrib3, const QString& AValAtrib1,
                                            const QString& AValAtrib2, const QString& AValAtrib3,
                                            double AX, double AY, double ASc, bool AUseScaleZ) {
    WriteLnText(LspCallIBK_3(ANmBlk, ANmLay, ANmAtrib1, ANmAtrib2, ANmAtrib3, AValAtrib1,
                             AValAtrib2, AValAtrib3, AX, AY, ASc, AUseScaleZ, {}));
}

void TLspContainer::AddDelAllBlock(const QString& BlkName) {
    WriteLnText(LspCallDelAllBlockName(BlkName));
}

void TLspContainer::AddDelBlockInsideWin(const QString& BlkName, double X1, double Y1, double X2,
                                         double Y2) {
    WriteLnText(LspCallDelBlockNameInWin(BlkName, X1, Y1, X2, Y2));
}

// Name and value are separate conditions on top of the window, so inserts of BlkName with another
// value of AttrName stay.
void TLspContainer::AddDelBlockWithAttrInsideWin(const QString& BlkName, const QString& AttrName,
                                                 const QString& AttrVal, double X1, double Y1,
                                                 double X2, double Y2) {
    WriteLnText(LspCallDelBlockWithAttr(BlkName, AttrName, AttrVal, X1, Y1, X2, Y2));
}

void TLspContainer::AddInsertBlock(const QString& BlkName, const QString& BlkPath,
                                   const QString& NmLay, double X, double Y, double Z, double Sc,
                                   bool DelInserted) {
    WriteLnText(LspInsertBlockFromFile(BlkName, BlkPath, NmLay, X, Y, Z, Sc, DelInserted, {}));
}

void TLspContainer::AddInserBlock(const QString& BlkName, const QString& BlkPath,
                                  const QString& NmLay, double X, double Y, double Z, double Sc,
                                  double Wtxt, bool DelInsideWin, double X1, double Y1, double X2,
                                  double Y2, const QString& FirstAttr, const QString& NmAtrib) {
    // The deletion goes in before the insert. In the other order, a new insert at (5, 5) with the
    // window (0, 0)-(10, 10) would be deleted along with the old ones.
    if (DelInsideWin) {
        AddDelBlockInsideWin(BlkName, X1, Y1, X2, Y2);
    }
    AddInsertWithFirstAttr(BlkName, BlkPath, NmLay, X, Y, Z, Sc, Wtxt, FirstAttr, NmAtrib);
}

void TLspContainer::AddInserBlockWithAttr(const QString& BlkName, const QString& BlkPath,
                                          const QString& NmLay, double X, double Y, double Z,
                                          double Sc, double Wtxt, bool DelInsideWin, double X1,
                                          double Y1, double X2, double Y2, const QString& FirstAttr,
                                          const QString& NmAtrib) {
    if (DelInsideWin) {
        // The attribute's name goes before its value here, the reverse of this method's own
        // parameter order; both are strings, so a swap would still compile. The deletion depends
        // on DelInsideWin alone, and an empty FirstAttr is passed on as the value.
        AddDelBlockWithAttrInsideWin(BlkName, NmAtrib, FirstAttr, X1, Y1, X2, Y2);
    }
    AddInsertWithFirstAttr(BlkName, BlkPath, NmLay, X, Y, Z, Sc, Wtxt, FirstAttr, NmAtrib);
}

void TLspContainer::AddInsertWithFirstAttr(const QString& BlkName, const QString& BlkPath,
                                           const QString& NmLay, double X, double Y, double Z,
                                           double Sc, double Wtxt, const QString& FirstAttr,
                                           const QString& NmAtrib) {
    // FirstAttr alone chooses the way: "12" with an empty NmAtrib still goes to the attribute
    // insert, and a null string counts as empty. Wtxt matters only in this branch, which needs
    // IBK_1 defined earlier.
    if (!FirstAttr.isEmpty()) {
        AddInsertBlkWith_1Atrib(BlkName, NmLay, NmAtrib, FirstAttr, X, Y, Sc, Wtxt, false);
    } else {
        // Passing false for DelInserted keeps the insert in the drawing; true would leave only the
        // block's definition.
        AddInsertBlock(BlkName, BlkPath, NmLay, X, Y, Z, Sc, false);
    }
}
