#include "ColorBtn.h"
#include "EditReal.h"
#include "FctStyle.h"
#include "ImageSigla.h"
#include "ProgrBarProc.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One panel of the controls in the active style: bars at 0, 50 % and full, a
// circular frame, a number entry with its unit, a colour button and the logo.
QImage panelImage() {
    QWidget panel;
    panel.setAutoFillBackground(true);
    panel.resize(260, 230);
    const int top[] = {10, 36, 62, 88};
    TProgressBarProc* bars[4];
    for (int i = 0; i < 4; ++i) {
        bars[i] = new TProgressBarProc(&panel);
        bars[i]->setGeometry(10, top[i], 200, 20);
        bars[i]->SetMarqueeInterval(1000000); // frames are painted by hand below
    }
    auto* edit = new TEditReal(&panel);
    edit->setGeometry(10, 118, 100, 24);
    edit->SetOptValue("mm", 2, 0, 1000, 12.5);
    auto* button = new TColorBtn(&panel);
    button->setGeometry(10, 152, 100, 28);
    button->setText("Colour");
    button->SetSelectedColor(0x0000C0);
    auto* logo = new TImageSigla(&panel);
    logo->move(210, 180);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        return {};
    edit->SetValueReal(250.5);
    bars[1]->InitProces(1000, 0, false);
    bars[1]->CresteProces(481); // steps at 1, 2, 11, ..., 481: the bar stands at 50
    bars[2]->InitProces(10, 0, false);
    bars[2]->GoToFinalProces();
    bars[3]->Circular(true, false);
    for (int i = 0; i < 60; ++i)
        bars[3]->PaintShortBmp();
    QCoreApplication::processEvents();
    return panel.grab().toImage();
}

TEST(ProgressBarScreenshot, LightAndDarkStyle) {
    ApplyVclStyle(nullptr, "Windows");
    const QImage light = panelImage();
    ApplyVclStyle(nullptr, "Calypso");
    ASSERT_TRUE(IsDarkStyle());
    const QImage dark = panelImage();
    ApplyVclStyle(nullptr, "Windows");
    ASSERT_FALSE(light.isNull());
    ASSERT_FALSE(dark.isNull());

    QImage sheet(light.width() + dark.width(), std::max(light.height(), dark.height()),
                 QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, light);
    painter.drawImage(light.width(), 0, dark);
    painter.end();

    const QDir folder(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(folder.mkpath("screenshots"));
    const QString path = folder.filePath("screenshots/progress-bar.png");
    ASSERT_TRUE(sheet.save(path)) << path.toStdString();
    // The two halves differ: the dark style is drawn dark.
    EXPECT_NE(light.pixelColor(250, 5), dark.pixelColor(250, 5));
}

} // namespace
