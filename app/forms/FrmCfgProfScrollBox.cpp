#include "FrmCfgProfScrollBox.h"

#include "XStringGrid.h"

#include <core/CfgScrollBoxLayout.h>

#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// The right margin of the form layout that holds the widget (the room of the
// unit texts beside the edits); 0 outside one.
int FieldsRightMargin(const QWidget* content, QWidget* widget) {
    for (const QFormLayout* fields : content->findChildren<QFormLayout*>())
        if (fields->indexOf(widget) >= 0)
            return fields->contentsMargins().right();
    return 0;
}

} // namespace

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
        const int fieldsMargin = FieldsRightMargin(content, label);
        if (label->property("sectionHeading").toBool()) {
            // A heading beside its check box takes what its panel leaves.
            if (label->parentWidget() != content) {
                label->setMinimumWidth(0);
                label->setMaximumWidth(QWIDGETSIZE_MAX);
                continue;
            }
            // Inside the page's view, whatever margin its layout keeps.
            label->setFixedWidth(std::max(0, HeadingPanelWidth(client, ppi) - fieldsMargin));
        } else if (const QPixmap picture = label->pixmap(); !picture.isNull()) {
            label->setScaledContents(StretchPicture(client, picture.width()));
        } else if (fieldsMargin > 0 && label->parentWidget() == content) {
            // A caption of the fields wider than the page breaks into lines.
            const int room = client - 2 * indent - fieldsMargin;
            label->setWordWrap(label->fontMetrics().horizontalAdvance(label->text()) > room);
        }
    }
    for (const char* name : {"PanelPL_SelRub", "PanelPT_SelRub"})
        if (auto* panel = content->findChild<QWidget*>(QString::fromLatin1(name)))
            panel->setFixedWidth(BandGridPanelWidth(client, indent));
}

void ScrollBoxShowGridRows(QScrollArea* box, const TXStringGrid* grid, int first, int last) {
    QWidget* content = box->widget();
    const QRect top = grid->CellRect(0, first);
    const QRect bottom = grid->CellRect(0, last);
    if (!content || top.isEmpty() || bottom.isEmpty())
        return;
    const QPoint from = grid->viewport()->mapTo(content, top.topLeft());
    const QPoint to = grid->viewport()->mapTo(content, bottom.bottomLeft());
    // Half a row more on each side, so that neither row sits on the edge.
    const int margin = top.height() / 2;
    box->ensureVisible(to.x(), to.y(), 0, margin);
    box->ensureVisible(from.x(), from.y(), 0, margin);
}

void ScrollBoxToEnd(QScrollArea* box) {
    // Setting the flag again sizes the content and the range at once.
    box->setWidgetResizable(true);
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
}
