#pragma once

#include <core/CfgGeneralPage.h>

#include <QWidget>

class QToolButton;
class TComboCellEditor;
class TEditCellEditor;
class TXStringGrid;

// The multiple-join grid of the general page with its toolbar: the codes of
// the points beside the axis and the layer given to the joined points (a
// drop-down of the layers the CAD drawing handed over).
class TCfgJoinGridPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCfgJoinGridPanel(QWidget* parent);

    TXStringGrid* Grid() const { return FGrid; }
    void SetLayerItems(const QStringList& layers);
    void SetRows(const QList<TJoinRow>& rows);
    QList<TJoinRow> Rows() const;

private:
    void UpdateButtons();

    TXStringGrid* FGrid;
    TEditCellEditor* FCodeEditor;
    TComboCellEditor* FLayerEditor;
    QToolButton* FButtons[4];
};
