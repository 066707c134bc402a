#include "FrmCfgProfScrollBox.h"

#include <core/CfgScrollBoxLayout.h>

#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

void AllScrollBoxResize(QScrollArea* box, int ppi) {
    QWidget* content = box->widget();
    if (!content)
        return;
    const int client = box->viewport()->width();
    // The sections keep their indent on both sides.
    const int indent = SectionIndent(ppi);
    if (QLayout* layout = content->layout()) {
        const QMargins margins = layout->contentsMargins();
        layout->setContentsMargins(indent, margins.top(), indent, margins.bottom());
    }
    for (QLabel* label : content->findChildren<QLabel*>()) {
        if (label->property("sectionHeading").toBool())
            label->setFixedWidth(HeadingPanelWidth(client, ppi));
        else if (const QPixmap picture = label->pixmap(); !picture.isNull())
            label->setScaledContents(StretchPicture(client, picture.width()));
    }
    for (const char* name : {"PanelPL_SelRub", "PanelPT_SelRub"})
        if (auto* panel = content->findChild<QWidget*>(QString::fromLatin1(name)))
            panel->setFixedWidth(BandGridPanelWidth(client, indent));
}

void ScrollBoxToEnd(QScrollArea* box) {
    // Setting the flag again sizes the content and the range at once.
    box->setWidgetResizable(true);
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
}
