#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The class part of a window's WM_CLASS on X11 (the text after the first
// null); empty without X11 or without the property.
inline QString X11WindowClass(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return QString();
    xcb_connection_t* connection = x11->connection();
    const xcb_get_property_cookie_t get = xcb_get_property(
        connection, 0, xcb_window_t(window.winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, get, nullptr), &std::free);
    if (!reply || reply->format != 8)
        return QString();
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    const QByteArray className = value.mid(value.indexOf('\0') + 1);
    return QString::fromLocal8Bit(className.left(className.indexOf('\0')));
}
