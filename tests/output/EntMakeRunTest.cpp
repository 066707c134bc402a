// The entity texts run in the stand-in CAD host: what they make.
#include "EntMakeEntities.h"
#include "EntMakeTexts.h"
#include "HostRunFixture.h"
#include "LispTextCheck.h"

#include <numbers>

using EntMakeRunEntities = HostRunTest;

// Results are read back by DXF group code, so an argument that lands in the wrong place of the
// text shows up as a wrong group: 8 is the layer, 62 the colour, 6 the linetype, 48 its scale, 10
// and 11 the points.
TEST_F(EntMakeRunEntities, LinesAndCircles) {
    Run(LspEntLine(0, 0, 0, 10, 5.5, 0, 3, L("PRF"), L("CONTINUOUS"), 0.5, {}, 9));
    const cadhost::GroupList line = Only("LINE");
    EXPECT_EQ(Str(line, 8), "PRF");
    EXPECT_EQ(Int(line, 62), 3);
    EXPECT_EQ(Str(line, 6), "CONTINUOUS");
    EXPECT_DOUBLE_EQ(Real(line, 48), 0.5);
    ExpectPoint(Pt(line, 10), 0, 0, 0);
    ExpectPoint(Pt(line, 11), 10, 5.5, 0);

    Run(LspEntCircle(1, 2, 0.5, 2.5, 256, {}, {}, 1, L("(setq c (entlast))")));
    const cadhost::GroupList circle = Only("CIRCLE");
    EXPECT_EQ(Str(circle, 8), "0") << "the current layer";
    // Colour 256 reads back as -999 on this circle, whereas the lightweight polyline in the
    // Polylines test gives 256 itself.
    EXPECT_EQ(Int(circle, 62), -999) << "by layer";
    ExpectPoint(Pt(circle, 10), 1, 2, 0.5);
    EXPECT_DOUBLE_EQ(Real(circle, 40), 2.5);
    EXPECT_EQ(Eval(L("(cdr (assoc 0 (entget c)))")), "\"CIRCLE\"") << "the tail runs after it";
}

TEST_F(EntMakeRunEntities, LayersGivenAsExpressionsAreEvaluated) {
    // The variable has to exist in the host before the texts run, because strcat is called there
    // and not while the text is built: STATIONS and _A give STATIONS_A. A plain name such as PRF
    // is taken literally.
    Run(L(R"((setq lay "STATIONS"))"));
    Run(LspEntLine(0, 0, 0, 1, 1, 0, 256, L("(strcat lay \"_A\")"), {}, 1, {}, 9));
    Run(LspEntCircle(0, 0, 0, 1, 256, L("(strcat lay \"_B\")"), {}, 1, {}));
    Run(LspEntText(0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 256, L("T"), L("STANDARD"),
                   L("(strcat lay \"_C\")"), {}, true, {}));
    // Head, vertices and end are joined before the single run. The head's count, 2 here, has to
    // match the number of vertices added after it.
    QString poly =
        LspEntLwPolyHead(2, 256, false, 0, 0, false, L("(strcat lay \"_D\")"), {}, 1, false, {});
    poly += LspEntLwPolyVertex(0, 0, 0, 0, 0, 8) + LspEntLwPolyVertex(5, 0, 0.5, 0, 0, 8) +
            LspEntLwPolyEnd({});
    Run(poly);
    Run(LspEntPolylineHead(false, 0, 256, L("(strcat lay \"_E\")")) + LspEntVertex(0, 0, 0) +
        LspEntVertex(1, 1, 1) + LspEntSeqEnd({}));
    Run(LspEntMText(0, 0, 0, 1, 1, 10, 0, false, 1, 256, L("M"), L("STANDARD"),
                    L("(strcat lay \"_F\")"), {}));
    const char* layers[][2] = {{"LINE", "STATIONS_A"},     {"CIRCLE", "STATIONS_B"},
                               {"TEXT", "STATIONS_C"},     {"LWPOLYLINE", "STATIONS_D"},
                               {"POLYLINE", "STATIONS_E"}, {"MTEXT", "STATIONS_F"}};
    for (const auto& [type, layer] : layers) {
        EXPECT_EQ(Str(Only(type), 8), layer) << type;
    }
    const cadhost::GroupList lw = Only("LWPOLYLINE");
    EXPECT_EQ(Int(lw, 90), 2);
    // Group 42, the bulge, occurs once per vertex, and the value read is the first one found,
    // whatever the second vertex carries.
    EXPECT_DOUBLE_EQ(Real(lw, 42), 0) << "first vertex";
}

TEST_F(EntMakeRunEntities, LayerNamesAreMadeValid) {
    // The outer spaces are dropped, the asterisk becomes a middle dot and the double quote an
    // apostrophe.
    Run(LspEntLine(0, 0, 0, 1, 1, 0, 256, L(R"( a*b"c )"), {}, 1, {}, 9));
    // The literal is split because b is a hex digit: written in one piece, \xB7b would be read as
    // one longer escape.
    EXPECT_EQ(Str(Only("LINE"), 8), "a\xC2\xB7"
                                    "b'c");
}

TEST_F(EntMakeRunEntities, TextsWithStylesAndFontMetrics) {
    Run(LspTextStyle(L("ROMANS"), L("romans.shx")));
    EXPECT_EQ(Eval(L(R"((cdr (assoc 3 (tblsearch "STYLE" "ROMANS"))))")), "\"romans.shx\"");
    // Running the text again under the same style name changes the font of the existing style.
    Run(LspTextStyle(L("ROMANS"), L("isocp.shx")));
    EXPECT_EQ(Eval(L(R"((cdr (assoc 3 (tblsearch "STYLE" "ROMANS"))))")), "\"isocp.shx\"");

    // At a rotation of pi/2 the text runs along +Y, so the 0.4 is added to Y and the 0.3 to X.
    // Group 11 is checked because a text with this alignment is placed by its second point.
    Run(LspEntText(100, 50, 0, 2.5, 0.8, std::numbers::pi / 2, 0.1, 0.4, 0.3, 2, 1, 5,
                   L(R"(KM "1")"), L("ROMANS"), L("PRF_TAB"), {}, false, {}));
    const cadhost::GroupList text = Only("TEXT");
    EXPECT_EQ(Str(text, 1), R"(KM "1")");
    EXPECT_EQ(Str(text, 7), "ROMANS");
    EXPECT_EQ(Str(text, 8), "PRF_TAB");
    EXPECT_EQ(Int(text, 62), 5);
    EXPECT_DOUBLE_EQ(Real(text, 40), 2.5);
    EXPECT_DOUBLE_EQ(Real(text, 41), 0.8);
    // The tolerance asks for nearly full double precision in the text: 1.57079632679490, with 15
    // significant digits, would already be off by more than 3e-15.
    EXPECT_NEAR(Real(text, 50), std::numbers::pi / 2, 1e-15);
    EXPECT_EQ(Int(text, 72), 2);
    EXPECT_EQ(Int(text, 73), 1);
    // Right-aligned: 0.4 up along the text; bottom: 0.3 to its right.
    ExpectPoint(Pt(text, 11), 100.3, 50.4, 0);

    // With a variable name as the last argument the entity list goes into that variable, and the
    // count rises from 1 to 2 only when the caller runs entmake on it.
    Run(LspEntText(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 256, L("listed"), L("ROMANS"), {}, {}, true,
                   L("txl")));
    EXPECT_EQ(host.entities("TEXT").size(), 1u) << "the list is only assigned";
    Run(L("(entmake txl)"));
    EXPECT_EQ(host.entities("TEXT").size(), 2u);
}

TEST_F(EntMakeRunEntities, TypedBackslashesAndQuotesStayInsideTheText) {
    // Each value would end the Lisp string early or run past it if backslashes and quotes were not
    // both escaped. With only the quotes escaped, the leading \" of the third would become \\",
    // which reads as one backslash and a closing quote, and the ERASE call would run.
    const char* values[] = {R"(C:\dir\)", R"(a\"b)", R"(\"); (command "ERASE" "ALL" "") (princ ")",
                            R"(end\\\)"};
    // This line gives an ERASE something to remove, so that its survival proves something.
    Run(LspEntLine(0, 0, 0, 1, 1, 0, 256, {}, {}, 1, {}, 9));
    for (const char* value : values) {
        Run(LspEntText(0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 256, L(value), L("STANDARD"), {}, {}, true,
                       {}));
        Run(LspEntMText(0, 0, 0, 1, 1, 10, 0, false, 1, 256, L(value), L("STANDARD"), {}, {}));
    }
    EXPECT_EQ(host.entities("LINE").size(), 1u) << "nothing was erased";
    EXPECT_EQ(host.entities("TEXT").size(), 4u);
    EXPECT_EQ(host.entities("MTEXT").size(), 4u);
    EXPECT_TRUE(host.commands().empty());
}

TEST_F(EntMakeRunEntities, MultilineTexts) {
    // In the raw string \r\n is four typed characters, not control codes, and it becomes the
    // paragraph mark \P. The factor 0.8 turns into \W0.80; and the double quotes into apostrophes.
    // The long text below, with false and factor 1, gets no prefix.
    Run(LspEntMText(1, 2, 0, 2.5, 0.8, 50, 0, true, 5, 3, L(R"(Line "1"\r\nLine 2)"), L("STANDARD"),
                    L("MT"), {}));
    const cadhost::GroupList short_ = Only("MTEXT");
    EXPECT_EQ(Str(short_, 1), R"(\pxqj;\W0.80;Line '1'\PLine 2)");
    EXPECT_EQ(Str(short_, 8), "MT");
    EXPECT_EQ(Int(short_, 71), 5);
    EXPECT_DOUBLE_EQ(Real(short_, 41), 50);

    // The long form, with runs of backslashes where the pieces are cut.
    const QString txt = QString(1022, u'a') + QString(3, u'\\') + L("b") + QString(1030, u'c') +
                        QString(1500, u'\\') + L("d");
    // A cut between a backslash and the character it escapes would change what is read. The three
    // backslashes before b must read as one backslash and b, and the run of 1500 as 750.
    Run(LspEntMText(0, 0, 0, 1, 1, 10, 0, false, 1, 256, txt, L("STANDARD"), {}, {}));
    const auto texts = host.entities("MTEXT");
    ASSERT_EQ(texts.size(), 2u);
    // The reader takes "\\" as one backslash and "\b" as "b".
    const std::string expected =
        std::string(1022, 'a') + "\\b" + std::string(1030, 'c') + std::string(750, '\\') + "d";
    EXPECT_EQ(Str(texts[1].groups, 1), expected);
}

TEST_F(EntMakeRunEntities, Polylines) {
    QString rect = LspEntLwPolyHead(4, 256, true, 0.5, 1.5, true, L("FRAME"), {}, 1, false, {});
    for (const auto& p : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}, {0.0, 5.0}}) {
        rect += LspEntLwPolyVertex(p.first, p.second, 0, 0, 0, 8);
    }
    Run(rect + LspEntLwPolyEnd({}));
    const cadhost::GroupList lw = Only("LWPOLYLINE");
    EXPECT_EQ(Int(lw, 90), 4);
    EXPECT_EQ(Int(lw, 70), 1);
    EXPECT_DOUBLE_EQ(Real(lw, 43), 0.5);
    EXPECT_DOUBLE_EQ(Real(lw, 38), 1.5);
    EXPECT_EQ(Int(lw, 62), 256);
    // A group lookup gives one value, so the corners are counted in Lisp. This has to come before
    // the next run, while entlast is still this polyline.
    EXPECT_EQ(
        Eval(L("(length (vl-remove-if-not '(lambda (g) (= (car g) 10)) (entget (entlast))))")),
        "4");

    Run(LspEntPolylineHead(true, 0.25, 2, L("3D")) + LspEntVertex(0, 0, 0) + LspEntVertex(5, 0, 1) +
        LspEntVertex(5, 5, 2) + LspEntSeqEnd({}));
    const auto poly = host.entities("POLYLINE");
    ASSERT_EQ(poly.size(), 1u);
    // 9 is 1 for closed plus 8 for a 3D polyline.
    EXPECT_EQ(Int(poly[0].groups, 70), 9);
    EXPECT_EQ(Str(poly[0].groups, 8), "3D");
    const auto vertices = host.subEntities(poly[0].name);
    // Three vertices and the closing SEQEND make four.
    ASSERT_EQ(vertices.size(), 4u);
    ExpectPoint(Pt(vertices[2].groups, 10), 5, 5, 2);
    EXPECT_EQ(vertices[3].type, "SEQEND");
}

TEST_F(EntMakeRunEntities, AnonymousBlocksAndInserts) {
    // The application name must be registered first, as entmake does not accept extended data for
    // an unknown one.
    Run(L(R"((regapp "KESTRA"))"));
    // Whatever is made between the block header and its end belongs to the block definition, so
    // these runs must keep their order.
    Run(LspAntetBlkAnonim(10, 20, 0));
    Run(LspEntLine(10, 20, 0, 15, 20, 0, 256, {}, {}, 1, {}, 9));
    Run(LspEntCircle(10, 20, 0, 1, 256, {}, {}, 1, {}));
    Run(LspEndBlkAnonim());
    // The insert takes its block name from the Lisp variable BlkName, not from an argument. The 7
    // comes back as the 1070 value of the extended data.
    Run(LspInsertBlkAnonim(100, 50, 0, L("PRF"), 7, true, {}));
    const cadhost::GroupList insert = Only("INSERT");
    const std::string block = Str(insert, 2);
    EXPECT_EQ(block.substr(0, 2), "*U");
    EXPECT_EQ(host.blockEntities(block).size(), 2u);
    EXPECT_EQ(Str(insert, 8), "PRF");
    ExpectPoint(Pt(insert, 10), 100, 50, 0);
    EXPECT_EQ(Str(insert, 1001), "KESTRA");
    EXPECT_EQ(Int(insert, 1070), 7);
    EXPECT_TRUE(host.entities("LINE").empty()) << "the line went into the block";

    Run(L("(setq pt (list 1.0 2.0 3.0))"));
    // A point expression takes the place of the coordinates: the insert lands at 1, 2, 3 and not
    // at the zeros passed.
    Run(LspInsertBlkAnonim(0, 0, 0, {}, 0, false, L("pt")));
    Run(LspInsertBlkAnonimAtViewCtr(L("PRF"), 0, false));
    const auto inserts = host.entities("INSERT");
    ASSERT_EQ(inserts.size(), 3u);
    ExpectPoint(Pt(inserts[1].groups, 10), 1, 2, 3);
    const cadhost::Point3 centre = host.session().currentViewCentre();
    ExpectPoint(Pt(inserts[2].groups, 10), centre.x, centre.y, 0);

    // The one scale argument, 2, has to reach both group 41 and group 43.
    Run(LspEntInsert(5, 6, 0, 2, 0.5, L("SIGNS"), QString::fromStdString(block), {}));
    const cadhost::GroupList scaled = host.entities("INSERT").back().groups;
    EXPECT_DOUBLE_EQ(Real(scaled, 41), 2);
    EXPECT_DOUBLE_EQ(Real(scaled, 43), 2);
    EXPECT_DOUBLE_EQ(Real(scaled, 50), 0.5);
    EXPECT_EQ(Str(scaled, 8), "SIGNS");

    // Nothing is inserted when the block could not be made.
    Run(L("(setq BlkName nil)") + LspInsertBlkAnonim(0, 0, 0, {}, 0, false, {}));
    EXPECT_EQ(host.entities("INSERT").size(), 4u);
}

TEST_F(EntMakeRunEntities, AngleConstants) {
    Run(LspSetPiValues());
    const char* constants[][2] = {{"U2pi", "2"},      {"Upi1_2", "0.5"},  {"Upi3_2", "1.5"},
                                  {"Upi1_4", "0.25"}, {"Upi3_4", "0.75"}, {"Upi5_4", "1.25"},
                                  {"Upi7_4", "1.75"}};
    // The digits in a name give the fraction of pi, so Upi3_2 is compared with (* pi 1.5). The
    // comparison runs in Lisp, where equal with a tolerance returns T.
    for (const auto& [name, turns] : constants) {
        EXPECT_EQ(Eval(L("(equal ") + L(name) + L(" (* pi ") + L(turns) + L(") 1e-14)")), "T")
            << name;
    }
}
