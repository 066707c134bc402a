/*
 * Builds the about box and shows it in one of two ways: modal over another window through
 * ShowAboutBox, or as the program's main form through CreateFormAboutBox, which also publishes and
 * announces it. The constructor takes texts and addresses, creates the controls, colours the band,
 * applies the language table and only then sizes, arranges and centres, since the later steps
 * measure what the earlier ones made. Activation arranges the labels again and ends the display
 * freeze. A left click on a link passes through eventFilter to OpenLink, which normally closes the
 * box.
 */
#include "FrmAboutBox.h"
#include "FormWindow.h"

#include "CadLinkMessage.h"
#include "DesktopOpen.h"
#include "DialogAnswers.h"
#include "FisWebAdr.h"
#include "FormBuilder.h"
#include "ImageSigla.h"
#include "LangSetup.h"
#include "LangSharedTexts.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "ProgramWindows.h"
#include "ScreenFonts.h"
#include "SendCAD.h"
#include "SystemQueries.h"
#include "Window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int BandWidth = 97;
constexpr int LogoSide = 64;

// Red is the highest of the three bytes: 0x1F4E9A gives 31, 78 and 154.
QColor Rgb(std::uint32_t rgb) {
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// The reverse of Rgb; a colour's alpha is dropped.
std::uint32_t RgbOf(const QColor& color) {
    return (std::uint32_t(color.red()) << 16) | (std::uint32_t(color.green()) << 8) |
           std::uint32_t(color.blue());
}

// The logo at 100 %, 200 % or 300 %: the program's icon drawn at that size.
QPixmap LogoPicture(int tag) {
    // The tag is a percentage: 100, 200 and 300 give sides of 64, 128 and 192. The shapes and pen
    // widths below are fractions of the side, so the drawing looks the same at each size.
    const int side = LogoSide * tag / 100;
    QPixmap picture(side, side);
    // A new pixmap's contents are undefined, and the rounded corners leave part of it unpainted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1F, 0x4E, 0x9A));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, side, side), side / 8.0, side / 8.0);
    painter.setPen(QPen(Qt::white, side / 16.0));
    // A longitudinal profile: a ground line over its band.
    const QPointF ground[] = {{side * 0.12, side * 0.55},
                              {side * 0.35, side * 0.35},
                              {side * 0.55, side * 0.48},
                              {side * 0.88, side * 0.22}};
    painter.drawPolyline(ground, 4);
    painter.drawLine(QPointF(side * 0.12, side * 0.75), QPointF(side * 0.88, side * 0.75));
    painter.setPen(QPen(QColor(0xF5, 0xC2, 0x11), side / 24.0));
    painter.drawLine(QPointF(side * 0.12, side * 0.86), QPointF(side * 0.88, side * 0.86));
    return picture;
}

// The link is an ordinary label made to look like one; it reacts to clicks only through the event
// filter that CreateControls installs at its end.
QLabel* MakeLink(const FormBuilder& make, const char* name) {
    auto* link = make.make<QLabel>(name);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(palette);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

} // namespace

TFormAboutBox::TFormAboutBox(QWidget* owner) : ProgramForm(owner) {
    setObjectName(QStringLiteral("FormAboutBox"));
    setBorderStyle(TFormBorderStyle::bsDialog);
    setPosition(TPosition::poScreenCenter);
    setAutoFillBackground(true);
    // A white box: its texts in black, whatever the style's text colours.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    white.setColor(QPalette::Text, Qt::black);
    setPalette(white);

    const TAboutBoxTexts& texts = AboutBoxTexts();
    // An empty font name or a size of 0 keeps that part of the form's font. This comes before
    // CreateControls, which derives its bold, underlined and smaller fonts from those the new
    // labels have.
    if (!texts.fontName.isEmpty() || texts.fontSize > 0) {
        QFont font = this->font();
        if (!texts.fontName.isEmpty())
            font.setFamily(texts.fontName);
        if (texts.fontSize > 0)
            font.setPointSize(texts.fontSize);
        setFont(font);
    }
    // Needed before CreateControls, which puts these texts in the link labels.
    FLinks = AboutLinks(GetWebAdr(WebAdrWebPagePrgAll), GetWebAdr(WebAdrSupportMail),
                        GetWebAdr(WebAdrWebPageOrvane));
    CreateControls();
    SetLeftBandColor();
    // The table finds controls by object name, so they must exist by now. Without a language file
    // the texts given at creation stay.
    if (const TLangFile& lang = ProgLangFile(); !lang.FileName().isEmpty())
        ApplyLangTable(*this, AboutBoxLangTable(), lang);
    // Set after the table was applied, so this title replaces one the table may have given the
    // form.
    setWindowTitle(AboutBoxCaption(texts.caption, QCoreApplication::applicationName()));
    const int ppi = pixelsPerInch();
    // The size has to be fixed before the box is centred, because the centring below subtracts the
    // middle of rect().
    setFixedSize(MulDiv(AboutBoxDesignWidth, ppi, DesignPixelsPerInch),
                 MulDiv(AboutBoxDesignHeight, ppi, DesignPixelsPerInch));
    // Comes after the language table, so the widest caption is measured in the language shown.
    ArrangeLabels(ppi);
    // Centres over the main form if there is another one. A box that is to become the main form
    // itself is not registered yet at this point, and without a main form it goes to the middle of
    // the work area.
    if (ProgramForm* main = ProgramForm::mainForm(); main && main != this)
        move(main->geometry().center() - rect().center());
    else
        move(Monitors::screenWorkArea().center() - rect().center());
    // Held from here until event() sees the first activation.
    FDisplayFreeze.emplace(this);
}

TFormAboutBox::~TFormAboutBox() {
    // Only a box that published a window clears the main form's handle. One shown modally over
    // another form has no window here and must leave that form's handle alone.
    if (FWindow)
        SetMainFormWindow(0);
}

void TFormAboutBox::CreateControls() {
    const TAboutBoxTexts& texts = AboutBoxTexts();
    const FormBuilder make(this);
    // Column 0 is the band down the left edge; each section's caption stands
    // on the band in its section's row. Columns 1 and 3 and the first and
    // last rows are the margins around the sections. The bevels span the
    // sections' column; the height the sections leave is shared by the rows
    // of the bevels between them, each bevel in the middle of its row.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, BandWidth);
    grid->setColumnMinimumWidth(1, 16);
    grid->setColumnMinimumWidth(3, 16);
    grid->setColumnStretch(2, 1);
    // Names for the grid's rows from top to bottom. RowCount comes out as 9 and is the number of
    // rows the band spans, so a new row belongs before it.
    enum Row {
        TopMargin,
        Links,
        BevelTop,
        Product,
        BevelNotice,
        Notice,
        BevelEnd,
        Buttons,
        BottomMargin,
        RowCount
    };
    grid->setRowMinimumHeight(TopMargin, 6);
    grid->setRowMinimumHeight(BottomMargin, 6);
    for (const int row : {BevelTop, BevelNotice, BevelEnd})
        grid->setRowStretch(row, 1);

    FShapeLeft = make.make<QFrame>("ShapeLeft");
    FShapeLeft->setFixedWidth(BandWidth);
    FShapeLeft->setAutoFillBackground(true);
    grid->addWidget(FShapeLeft, 0, 0, RowCount, 1);
    auto* labelLeftSoft = make.make<QLabel>("LabelLeftSoft", texts.software);
    auto* labelLeftCopy = make.make<QLabel>("LabelLeftCopy", texts.noticeCaption);
    for (QLabel* caption : {labelLeftSoft, labelLeftCopy}) {
        caption->setWordWrap(true);
        caption->setContentsMargins(8, 0, 4, 0);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
    }
    grid->addWidget(labelLeftSoft, Product, 0, Qt::AlignTop);
    grid->addWidget(labelLeftCopy, Notice, 0, Qt::AlignTop);

    // The logo and the links at the top.
    auto* top = new QHBoxLayout;
    // Makes the three logos with tags 100, 200 and 300, all hidden; ArrangeLabels then shows the
    // one whose tag fits the density.
    for (int i = 0; i < 3; ++i) {
        const int tag = 100 * (i + 1);
        const QByteArray name = "ImageSigla" + QByteArray::number(tag);
        FImageSigla[i] = make.make<QLabel>(name.constData());
        FImageSigla[i]->setProperty("tag", tag);
        FImageSigla[i]->setPixmap(LogoPicture(tag));
        // Fits the picture to the label's fixed size, so densities between two tags still get a
        // logo of the right side length.
        FImageSigla[i]->setScaledContents(true);
        FImageSigla[i]->hide();
        top->addWidget(FImageSigla[i], 0, Qt::AlignTop);
    }
    top->addStretch(1);
    auto* links = new QVBoxLayout;
    FLabelEmail = MakeLink(make, "LabelEmail");
    FLabelEmail->setText(FLinks.Email);
    FLabelWeb = MakeLink(make, "LabelWeb");
    FLabelWeb->setText(FLinks.MakerPage);
    for (QLabel* link : {FLabelEmail, FLabelWeb}) {
        link->setAlignment(Qt::AlignRight);
        links->addWidget(link);
    }
    links->addStretch(1);
    top->addLayout(links);
    grid->addLayout(top, Links, 2);

    // A bevel in the middle of its row, which can grow.
    const auto bevel = [&make, grid](const char* name, int row) {
        auto* line = make.make<QFrame>(name);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        grid->addWidget(line, row, 2, Qt::AlignVCenter);
        // The spacer shares the cell with the line and takes the height the row gains, while the
        // line keeps its own height in the middle.
        grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 2);
    };
    bevel("BevelProd", BevelTop);

    // The product section: the icon and the name, then caption, colon and
    // value rows whose values share their captions' baseline.
    auto* product = new QVBoxLayout;
    auto* name = new QHBoxLayout;
    name->setSpacing(5);
    FImageSiglaIcon = make.make<TImageSigla>("ImageSiglaIcon");
    name->addWidget(FImageSiglaIcon, 0, Qt::AlignVCenter);
    FLabelNumeProg = make.make<QLabel>("LabelNumeProg");
    FLabelNumeProg->setText(
        AboutProgramName(QCoreApplication::applicationName(), GetExeVersionShort()));
    QFont big = FLabelNumeProg->font();
    big.setBold(true);
    big.setPixelSize(24);
    FLabelNumeProg->setFont(big);
    QPalette blue = FLabelNumeProg->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    FLabelNumeProg->setPalette(blue);
    name->addWidget(FLabelNumeProg, 1, Qt::AlignVCenter);
    product->addLayout(name);
    // Caption, colon and value columns; ArrangeLabels sets their widths. The
    // captions and colons are as wide as their texts, the values take the
    // rest.
    FRows = new QGridLayout;
    FRows->setHorizontalSpacing(0);
    FRows->setVerticalSpacing(4);
    // Created ahead of the list below, as its third row takes this label as its value and the
    // click handling needs it as a member.
    FLabelInfoWebSite = MakeLink(make, "LabelInfoWebSite");
    FLabelInfoWebSite->setText(FLinks.WebSite);
    struct ValueRow {
        const char* caption;
        const char* colon;
        QString captionText;
        QLabel* value;
    };
    const ValueRow rowList[] = {
        {"LabelPlatf", "LabelPD1", texts.platform,
         make.make<QLabel>("LabelInfoPlatf", GetWindowsBitsText())},
        {"LabelVers", "LabelPD2", AboutVersionCaption,
         make.make<QLabel>("LabelInfoVer", GetExeVersionFull())},
        {"LabelWebSite", "LabelPD3", texts.website, FLabelInfoWebSite},
    };
    int row = 0;
    for (const ValueRow& r : rowList) {
        // The order caption, colon, value is relied on later: ArrangeLabels reads index 0 for the
        // captions, 1 for the colons and 2 for the values.
        const std::array<QLabel*, 3> labels = {make.make<QLabel>(r.caption, r.captionText),
                                               make.make<QLabel>(r.colon, QStringLiteral(":")),
                                               r.value};
        for (std::size_t column = 0; column < labels.size(); ++column) {
            labels[column]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Left alignment keeps captions and colons at their own width. The values have no
            // horizontal alignment and so fill their column.
            FRows->addWidget(labels[column], row, int(column),
                             column < 2 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignTop);
        }
        FValueRows.push_back(labels);
        ++row;
    }
    FRows->setColumnStretch(2, 1);
    product->addLayout(FRows);
    grid->addLayout(product, Product, 2);

    bevel("BevelCopy", BevelNotice);
    auto* notice = make.make<QLabel>("LabelAboutCopy", texts.noticeText);
    notice->setWordWrap(true);
    // The notice is set 2 points smaller only if more than 7 remain: 10 gives 8, while 9 would
    // give 7 and keeps the form's font. An unset size of 0 keeps it too.
    if (const int size = texts.fontSize; size - 2 > 7) {
        QFont small = notice->font();
        small.setPointSize(size - 2);
        notice->setFont(small);
    }
    grid->addWidget(notice, Notice, 2, Qt::AlignTop);

    bevel("BevelButtons", BevelEnd);
    FButtonClose = make.make<QPushButton>("ButtonClose", texts.close);
    FButtonClose->setMinimumWidth(90);
    setCancelButton(FButtonClose);
    // Closing with the button gives mrCancel, the same result OpenLink passes to done().
    setModalResult(FButtonClose, mrCancel);
    grid->addWidget(FButtonClose, Buttons, 2, Qt::AlignRight);

    // Done last, when the three labels exist; the form itself is the filter and tells them apart
    // by pointer.
    for (QLabel* link : {FLabelEmail, FLabelWeb, FLabelInfoWebSite})
        link->installEventFilter(this);
}

void TFormAboutBox::SetLeftBandColor() {
    // Taken from the application and not from the form, whose own palette the constructor has
    // turned white.
    const QPalette p = QApplication::palette();
    TAboutStyleColors colors;
    colors.BtnHighlight = RgbOf(p.color(QPalette::Light));
    colors.Window = RgbOf(p.color(QPalette::Base));
    colors.WindowFrame = RgbOf(p.color(QPalette::Shadow));
    colors.BtnShadow = RgbOf(p.color(QPalette::Dark));
    colors.BtnFace = RgbOf(p.color(QPalette::Button));
    colors.Light3D = RgbOf(p.color(QPalette::Midlight));
    colors.InfoBk = RgbOf(p.color(QPalette::ToolTipBase));
    colors.InactiveCaption = RgbOf(p.color(QPalette::Inactive, QPalette::Highlight));
    colors.MenuBar = RgbOf(p.color(QPalette::Window));
    QPalette band = FShapeLeft->palette();
    const QColor bandColor = Rgb(AboutLeftBandColor(colors));
    // The band fills itself with its Window colour, so this role is the one to change.
    band.setColor(QPalette::Window, bandColor);
    FShapeLeft->setPalette(band);
    // The captions on the band: white on a dark band, black on a light one.
    for (const char* name : {"LabelLeftSoft", "LabelLeftCopy"})
        if (auto* caption = findChild<QLabel*>(QString::fromLatin1(name))) {
            QPalette text = caption->palette();
            // The limit is the grey value 128: a band of 0x404040 has grey 64 and gets white text,
            // one of 0xC0C0C0 has 192 and gets black.
            text.setColor(QPalette::WindowText,
                          qGray(bandColor.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black));
            caption->setPalette(text);
        }
}

void TFormAboutBox::ArrangeLabels(int PPI) {
    const auto px = [PPI](int designed) { return MulDiv(designed, PPI, DesignPixelsPerInch); };
    // The colon column 2 pixels right of the widest caption, the values 8
    // pixels right of the colons; each value's baseline on its caption's.
    int widest = 0;
    for (const auto& labels : FValueRows)
        widest = std::max(widest, labels[0]->sizeHint().width());
    // These are minimum widths. If the widest caption takes 70 pixels, the colons start at 72 at
    // design density and the values at 80.
    FRows->setColumnMinimumWidth(0, widest + px(2));
    FRows->setColumnMinimumWidth(1, px(8));
    for (const auto& labels : FValueRows) {
        // The difference of the two ascents tells which text must move down. A caption ascent of
        // 15 against a value ascent of 12 gives 3, so the value gets a top margin of 3; with the
        // fonts swapped it is -3, and caption and colon get the 3 instead. The margins are set
        // afresh, not added to, so repeated calls do not pile up.
        const int lower =
            QFontMetrics(labels[0]->font()).ascent() - QFontMetrics(labels[2]->font()).ascent();
        labels[0]->setContentsMargins(0, std::max(0, -lower), 0, 0);
        labels[1]->setContentsMargins(0, std::max(0, -lower), 0, 0);
        labels[2]->setContentsMargins(0, std::max(0, lower), 0, 0);
    }
    const int tag = AboutLogoTag(PPI);
    const int side = MulDiv(LogoSide, PPI, DesignPixelsPerInch);
    for (QLabel* logo : FImageSigla) {
        logo->setFixedSize(side, side);
        // One tag is chosen for the density, and the logos with other tags are hidden, which also
        // undoes the choice of an earlier call.
        logo->setVisible(logo->property("tag").toInt() == tag);
    }
}

bool TFormAboutBox::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // The density is read again at each activation. The layout is done before the freeze ends,
        // so the labels do not appear in their old places first.
        ArrangeLabels(pixelsPerInch());
        FDisplayFreeze.reset();
        KeepAboveCadWindow();
    }
    return ProgramForm::event(event);
}

bool TFormAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first because the cast to a mouse event holds only for mouse events.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == FLabelEmail)
            OpenLink(FLinks.EmailUrl);
        else if (watched == FLabelWeb)
            OpenLink(FLinks.MakerPageUrl);
        else if (watched == FLabelInfoWebSite)
            OpenLink(FLinks.WebSiteUrl);
        // The release is used up here. The link may already have closed the box, so nothing
        // further should handle the click.
        return true;
    }
    return ProgramForm::eventFilter(watched, event);
}

void TFormAboutBox::OpenLink(const QString& storedAddress) {
    // Only a full web or mail address: the addresses file must not make the
    // box start a local program or open a file.
    // An address nothing could open is named, and the box stays.
    if (const std::optional<QUrl> url = AboutLinkUrl(storedAddress))
        if (!OpenOrSayWhyNot(url->toString(QUrl::FullyEncoded)))
            return;
    // Reached after a successful opening and also when AboutLinkUrl accepts no address, in which
    // case nothing is opened. Only a failed opening returns before this.
    done(mrCancel);
}

void TFormAboutBox::AnnounceWindow() {
    // Kept as a member so that the window lives as long as the box. Publishing comes first, so its
    // handle is already recorded when the CAD window is told; if no window could be made, the
    // announcement is sent all the same.
    FWindow = PublishFormWindow(*this, u"TFormAboutBox");
    AnnounceFormToCad();
}

void ShowAboutBox(QWidget* Owner) {
    // The box lives on the stack, so ExecModal must have finished with it before this function
    // returns. It is not published and does not become the main form.
    TFormAboutBox box(Owner);
    ExecModal(box);
}

namespace {

// Shows the about box when its logo is clicked with the left button.
class TLogoClick : public QObject {
public:
    // The logo is the filter's parent, so Qt deletes the filter together with the logo. That is
    // why OpenAboutBoxOnClick can create it without keeping a pointer.
    TLogoClick(QWidget* logo, std::function<void()> before)
        : QObject(logo), FBefore(std::move(before)) {
        logo->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Runs before the box opens, while the logo's window is still free of the modal
            // dialog. The test is needed because calling an empty std::function throws.
            if (FBefore)
                FBefore();
            // The owner is the top-level window around the logo, not the logo itself.
            ShowAboutBox(static_cast<QWidget*>(watched)->window());
            return true;
        }
        // Other events go on to the logo as usual.
        return false;
    }

private:
    std::function<void()> FBefore;
};

} // namespace

void OpenAboutBoxOnClick(QWidget* logo, std::function<void()> before) {
    new TLogoClick(logo, std::move(before));
}

std::unique_ptr<QWidget> CreateFormAboutBox() {
    auto form = std::make_unique<TFormAboutBox>();
    // Registered as the main form before it is announced and shown.
    ProgramForm::setMainForm(form.get());
    form->AnnounceWindow();
    // Returns at once, with the box still open. The caller must therefore hold the returned
    // pointer while the event loop runs; dropping it destroys the box and its published window.
    ShowModeForm(*form);
    return form;
}
