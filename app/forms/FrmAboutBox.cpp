#include "FrmAboutBox.h"

#include "CadLinkMessage.h"
#include "ControlPorts.h"
#include "DialogAnswers.h"
#include "FisLmbFonts.h"
#include "FisWebAdr.h"
#include "FormBuilder.h"
#include "ImageSigla.h"
#include "LangSetup.h"
#include "MessageQueue.h"
#include "MsgDlg.h"
#include "MulDiv.h"
#include "ProgramWindows.h"
#include "ScreenFonts.h"
#include "SendCAD.h"
#include "SorvanVersion.h"
#include "Window.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int BandWidth = 97;
constexpr int LogoSide = 64;

QColor Rgb(std::uint32_t rgb) {
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

std::uint32_t RgbOf(const QColor& color) {
    return (std::uint32_t(color.red()) << 16) | (std::uint32_t(color.green()) << 8) |
           std::uint32_t(color.blue());
}

// The logo at 100 %, 200 % or 300 %: the program's icon drawn at that size.
QPixmap LogoPicture(int tag) {
    const int side = LogoSide * tag / 100;
    QPixmap picture(side, side);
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
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    const TLangFile& lang = ProgLangFile();
    if (!lang.FileName().isEmpty())
        FTexts.Load(lang);
    const TIniFonts& fonts = ProgIniFonts();
    if (!fonts.AboutFontName().isEmpty() || fonts.AboutFontSize() > 0) {
        QFont font = this->font();
        if (!fonts.AboutFontName().isEmpty())
            font.setFamily(fonts.AboutFontName());
        if (fonts.AboutFontSize() > 0)
            font.setPointSize(fonts.AboutFontSize());
        setFont(font);
    }
    FLinks = AboutLinks(GetWebAdr(WebAdrWebPagePrgAll), GetWebAdr(WebAdrSupportMail),
                        GetWebAdr(WebAdrWebPageOrvane));
    CreateControls();
    SetLeftBandColor();
    setWindowTitle(FTexts.FormCaption(QCoreApplication::applicationName()));
    const int ppi = pixelsPerInch();
    setFixedSize(MulDiv(AboutBoxDesignWidth, ppi, DesignPixelsPerInch),
                 MulDiv(AboutBoxDesignHeight, ppi, DesignPixelsPerInch));
    ArrangeLabels(ppi);
    if (ProgramForm* main = ProgramForm::mainForm(); main && main != this)
        move(main->geometry().center() - rect().center());
}

TFormAboutBox::~TFormAboutBox() {
    if (FWindow)
        SetMainFormWindow(0);
}

void TFormAboutBox::CreateControls() {
    const FormBuilder make(this);
    auto* form = new QHBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    // The band down the left edge with the section captions.
    FShapeLeft = make.make<QFrame>("ShapeLeft");
    FShapeLeft->setFixedWidth(BandWidth);
    FShapeLeft->setAutoFillBackground(true);
    auto* band = new QVBoxLayout(FShapeLeft);
    band->setContentsMargins(8, 96, 6, 12);
    const FormBuilder inBand = make.in(FShapeLeft);
    auto* labelLeftSoft = inBand.make<QLabel>("LabelLeftSoft", FTexts.Software);
    auto* labelLeftCopy = inBand.make<QLabel>("LabelLeftCopy", FTexts.NoticeCaption);
    for (QLabel* caption : {labelLeftSoft, labelLeftCopy}) {
        caption->setWordWrap(true);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
    }
    band->addWidget(labelLeftSoft);
    band->addStretch(1);
    band->addWidget(labelLeftCopy);
    band->addStretch(1);
    form->addWidget(FShapeLeft);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    form->addLayout(body, 1);

    // The logo and the links at the top.
    auto* top = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        const int tag = 100 * (i + 1);
        const QByteArray name = "ImageSigla" + QByteArray::number(tag);
        FImageSigla[i] = make.make<QLabel>(name.constData());
        FImageSigla[i]->setProperty("tag", tag);
        FImageSigla[i]->setPixmap(LogoPicture(tag));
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
    body->addLayout(top);

    auto* bevelProd = make.make<QFrame>("BevelProd");
    bevelProd->setFrameShape(QFrame::HLine);
    bevelProd->setFrameShadow(QFrame::Sunken);
    body->addWidget(bevelProd);

    // The product section.
    auto* name = new QHBoxLayout;
    name->setSpacing(5);
    FImageSiglaIcon = make.make<TImageSigla>("ImageSiglaIcon");
    name->addWidget(FImageSiglaIcon, 0, Qt::AlignVCenter);
    FLabelNumeProg = make.make<QLabel>("LabelNumeProg");
    const TAboutVersion version{SorvanVersionMajor, SorvanVersionMinor, SorvanVersionPatch,
                                SorvanVersionBuild};
    FLabelNumeProg->setText(AboutProgramName(QCoreApplication::applicationName(), version));
    QFont big = FLabelNumeProg->font();
    big.setBold(true);
    big.setPixelSize(24);
    FLabelNumeProg->setFont(big);
    QPalette blue = FLabelNumeProg->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    FLabelNumeProg->setPalette(blue);
    name->addWidget(FLabelNumeProg, 1, Qt::AlignVCenter);
    body->addLayout(name);

    // Caption, colon and value rows; the values share their captions' baseline.
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(2);
    FLabelInfoWebSite = MakeLink(make, "LabelInfoWebSite");
    FLabelInfoWebSite->setText(FLinks.WebSite);
    struct Row {
        const char* caption;
        const char* colon;
        QString captionText;
        QLabel* value;
    };
    const Row rowList[] = {
        {"LabelPlatf", "LabelPD1", FTexts.Platform,
         make.make<QLabel>("LabelInfoPlatf", AboutPlatformText())},
        {"LabelVers", "LabelPD2", FTexts.Version,
         make.make<QLabel>("LabelInfoVer", AboutFullVersion(version))},
        {"LabelWebSite", "LabelPD3", FTexts.Website, FLabelInfoWebSite},
    };
    int row = 0;
    for (const Row& r : rowList) {
        rows->addWidget(make.make<QLabel>(r.caption, r.captionText), row, 0, Qt::AlignBaseline);
        rows->addWidget(make.make<QLabel>(r.colon, QStringLiteral(":")), row, 1, Qt::AlignBaseline);
        rows->addWidget(r.value, row, 2, Qt::AlignBaseline);
        ++row;
    }
    rows->setColumnMinimumWidth(2, 0);
    rows->setColumnStretch(2, 1);
    body->addLayout(rows);

    auto* bevelCopy = make.make<QFrame>("BevelCopy");
    bevelCopy->setFrameShape(QFrame::HLine);
    bevelCopy->setFrameShadow(QFrame::Sunken);
    body->addSpacing(12);
    body->addWidget(bevelCopy);
    auto* notice = make.make<QLabel>("LabelAboutCopy", FTexts.Notice);
    notice->setWordWrap(true);
    if (const int size = ProgIniFonts().AboutFontSize(); size - 2 > 7) {
        QFont small = notice->font();
        small.setPointSize(size - 2);
        notice->setFont(small);
    }
    body->addWidget(notice);
    body->addStretch(1);

    auto* bevelButtons = make.make<QFrame>("BevelButtons");
    bevelButtons->setFrameShape(QFrame::HLine);
    bevelButtons->setFrameShadow(QFrame::Sunken);
    body->addWidget(bevelButtons);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FButtonClose = make.make<QPushButton>("ButtonClose", FTexts.Close);
    FButtonClose->setMinimumWidth(90);
    setCancelButton(FButtonClose);
    setModalResult(FButtonClose, mrCancel);
    buttons->addWidget(FButtonClose);
    body->addLayout(buttons);

    for (QLabel* link : {FLabelEmail, FLabelWeb, FLabelInfoWebSite})
        link->installEventFilter(this);
}

void TFormAboutBox::SetLeftBandColor() {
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
    band.setColor(QPalette::Window, Rgb(AboutLeftBandColor(colors)));
    FShapeLeft->setPalette(band);
}

void TFormAboutBox::ArrangeLabels(int PPI) {
    const int tag = AboutLogoTag(PPI);
    const int side = MulDiv(LogoSide, PPI, DesignPixelsPerInch);
    for (QLabel* logo : FImageSigla) {
        logo->setFixedSize(side, side);
        logo->setVisible(logo->property("tag").toInt() == tag);
    }
}

bool TFormAboutBox::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        ArrangeLabels(pixelsPerInch());
        KeepAboveCadWindow();
    }
    return ProgramForm::event(event);
}

bool TFormAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == FLabelEmail)
            OpenLink(FLinks.EmailUrl);
        else if (watched == FLabelWeb)
            OpenLink(FLinks.MakerPageUrl);
        else if (watched == FLabelInfoWebSite)
            OpenLink(FLinks.WebSiteUrl);
        return true;
    }
    return ProgramForm::eventFilter(watched, event);
}

void TFormAboutBox::OpenLink(const QString& storedAddress) {
    // Only a full web or mail address: the addresses file must not make the
    // box start a local program or open a file.
    if (const std::optional<QUrl> url = AboutLinkUrl(storedAddress))
        DocumentOpener().OpenDocument(url->toString(QUrl::FullyEncoded));
    done(mrCancel);
}

void TFormAboutBox::AnnounceWindow() {
    if (platform::MessageQueue* queue = platform::MessageQueue::current()) {
        platform::WindowAttributes attributes;
        attributes.className = u"TFormAboutBox";
        attributes.title = windowTitle().toStdU16String();
        try {
            FWindow = std::make_unique<platform::Window>(*queue, attributes);
            SetMainFormWindow(FWindow->handle());
        } catch (const std::exception&) {
            FWindow.reset();
        }
    }
    SendCopyDataText(QString(), LinkMainWindow, CadMainWnd, MainFormOrApplicationWindow());
}

void ShowAboutBox(QWidget* Owner) {
    TFormAboutBox box(Owner);
    ExecModal(box);
}

namespace {

// Shows the about box when its logo is clicked with the left button.
class TLogoClick : public QObject {
public:
    explicit TLogoClick(QWidget* logo) : QObject(logo) { logo->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            ShowAboutBox(static_cast<QWidget*>(watched)->window());
            return true;
        }
        return false;
    }
};

} // namespace

void OpenAboutBoxOnClick(QWidget* logo) {
    new TLogoClick(logo);
}

std::unique_ptr<QWidget> CreateFormAboutBox() {
    auto form = std::make_unique<TFormAboutBox>();
    ProgramForm::setMainForm(form.get());
    form->AnnounceWindow();
    QObject::connect(form.get(), &QDialog::finished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    form->show();
    return form;
}
