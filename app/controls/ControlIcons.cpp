/*
 * Finds and renders SVG icons from the resources compiled into the library. Each public function
 * first makes sure the resources are registered, then reads them by a path built from the set and
 * the icon's name.
 */
#include "ControlIcons.h"

#include <QDir>
#include <QPainter>
#include <QSvgRenderer>

// The icons are built into this library; the resource registration has to be
// called by name (outside any namespace) for a static library.
static bool registerIconResources() {
    Q_INIT_RESOURCE(icons);
    return true;
}

namespace {

void initIconResources() {
    // The static's initialiser runs on the first call only, so later calls cost next to nothing.
    static const bool done = registerIconResources();
    (void)done;
}

QString iconPath(const QString& Name, bool Dark) {
    return QStringLiteral(":/icons/%1/%2.svg").arg(Dark ? "dark" : "light", Name);
}

} // namespace

QStringList ControlIconNames() {
    initIconResources();
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/icons/light")).entryList({"*.svg"}))
        names << file.chopped(4);
    names.sort();
    return names;
}

QImage RenderControlIcon(const QString& Name, QSize Size, bool Dark) {
    initIconResources();
    // A slash would let the name reach outside the chosen set's folder.
    if (Size.isEmpty() || Name.contains(u'/'))
        return {};
    QSvgRenderer renderer(iconPath(Name, Dark));
    if (!renderer.isValid())
        return {};
    QImage image(Size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show through wherever the icon paints
    // nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QSize ControlIconSourceSize(const QString& Name) {
    initIconResources();
    if (Name.contains(u'/'))
        return {};
    QSvgRenderer renderer(iconPath(Name, false));
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}
