// A whole program collected in the container, written and loaded by the
// stand-in CAD host.
#include "EntMakeEntities.h"
#include "EntMakeLibrary.h"
#include "EntMakeTexts.h"
#include "FisLsp.h"
#include "HostRunFixture.h"
#include "LispTextCheck.h"

#include <TempProgramFolder.h>

using FisLspRunContainer = HostRunTest;

TEST_F(FisLspRunContainer, CompleteProgramDrawsAndRestoresTheSystemVariables) {
    // The host starts from values chosen here, so that the check after the run can tell restored
    // variables from ones the program left changed.
    Run(L(R"((setvar "OSMODE" 37)(setvar "PICKBOX" 5)(setvar "CMDECHO" 1))"));
    TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("job.lsp"));
    TLspContainer lsp;
    lsp.OpenLspFile(path, false);
    lsp.InitParamLisp(L("sorvan"), {}, {}, {});
    // The definitions go in ahead of the layer calls: MakeSetLayer writes lines that call MakeLay
    // and SetLayTrueColor by name, and the host evaluates the file from top to bottom.
    for (const QString& definition : {LspFctGetCulLay(), LspFctGetValidW(), LspFctMakeLay(),
                                      LspFctLayOn(), LspFctSetLayLock(), LspFctSetLayTrueColor()}) {
        lsp.WriteLnText(definition);
    }
    lsp.MakeSetLayer(L("PRF_TAB"), 3, 0.25, true, true, false, false);
    lsp.MakeSetLayer(L("PRF_TC"), 0x302010, 0.5, true, true, false, true);
    lsp.SetCurrentLayer(L("PRF_TAB"));
    lsp.MakeTextStyle(L("PRF"), L("romans.shx"));
    // These 1,509 characters exceed the 1,024 that one string may hold, so the title is written as
    // pieces joined by strcat. Once loaded, the é counts as seven characters instead of one: 1,509
    // - 1 + 7 = 1,515.
    lsp.AddSetStr(L("Title"), QString::fromUtf8("Profil é ") + QString(1500, u'x'), false);
    lsp.WriteLnText(LspEntLine(0, 0, 0, 10, 5, 0, 256, L("PRF_TAB"), {}, 1, {}, 9));
    lsp.WriteLnText(LspEntText(1, 2, 0, 2.5, 1, 0, 0, 0, 0, 0, 0, 256, QString::fromUtf8("Kote é"),
                               L("PRF"), L("PRF_TC"), {}, true, {}));
    lsp.AddPrintInfoDate(L("Drawn ... entities"), 2);
    lsp.DoneParamLisp();
    // Closing is what writes the file, so it must succeed before the host can load it; a failure
    // ends the test here.
    ASSERT_TRUE(lsp.CloseLspFile());

    const cadhost::lisp::RunResult result = host.runFile(path.toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();
    EXPECT_EQ(Str(Only("LINE"), 8), "PRF_TAB");
    const cadhost::GroupList text = Only("TEXT");
    EXPECT_EQ(Str(text, 8), "PRF_TC");
    EXPECT_EQ(Str(text, 7), "PRF");
    // The host reads the escaped letter as its own seven-character escape.
    EXPECT_EQ(Eval(L(R"((strlen Title))")), "1515");
    EXPECT_EQ(Eval(L(R"((cdr (assoc 62 (tblsearch "LAYER" "PRF_TAB"))))")), "3");
    // The closing text puts back the saved variables, the current layer too.
    EXPECT_EQ(Eval(L(R"((list (getvar "OSMODE") (getvar "PICKBOX") (getvar "CMDECHO")
                              (getvar "CLAYER")))")),
              "(37 5 1 \"0\")");
    EXPECT_NE(host.output().find("Drawn 2 entities"), std::string::npos) << host.output();
}
