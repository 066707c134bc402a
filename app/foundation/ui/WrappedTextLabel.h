#pragma once

#include <QLabel>

// A label that draws its plain text wrapped at words with tabs expanded, the
// same way TextSizeFor measures it, and shows "&" as it is.
class WrappedTextLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr int TextFlags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignTop;

    explicit WrappedTextLabel(const QString& text, QWidget* parent = nullptr);

    // The size of the text wrapped at the width, in the font.
    static QRect TextSizeFor(const QFont& font, const QString& text, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
};
