/*
 * Sets two X11 properties of the program's windows over Qt's own xcb connection: the window class
 * and the state that keeps a window off the taskbar. Both entry points return an empty string on
 * success and also when Qt does not run on X11, so callers need no platform check. The taskbar
 * state takes one of two ways: a visible window sends a request to the window manager, a hidden
 * one has its property edited directly. Each change is sent as a checked request, which waits for
 * the server and turns its error into text.
 */
#include "X11Taskbar.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t NetWmStateRemove = 0;
constexpr std::uint32_t NetWmStateAdd = 1;
constexpr std::uint32_t SourceApplication = 1;

// Asks the server for the number behind a name, creating it if it is new (the 0 argument), so
// XCB_ATOM_NONE comes back only when the request itself fails. Replies from xcb are allocated with
// malloc, hence the deleter `free`.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Takes ownership of the error and frees it, so the code is read first and the caller must not
// touch the pointer afterwards.
QString errorText(xcb_generic_error_t* error) {
    const QString text = QStringLiteral("X11 error %1").arg(error->error_code);
    std::free(error);
    return text;
}

// A mapped window asks the window manager to change its state.
QString requestState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state,
                     xcb_atom_t skipTaskbar, bool skip) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = state;
    // The message names the action, then the state it applies to; slot 2, for a second state,
    // stays zero from the initialisation.
    event.data.data32[0] = skip ? NetWmStateAdd : NetWmStateRemove;
    event.data.data32[1] = skipTaskbar;
    event.data.data32[3] = SourceApplication;
    // The message goes to the root window with the substructure masks because that is where a
    // window manager listens. A success here means only that it was sent, not that the manager
    // acted on it.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(connection, 0, root,
                                                            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                                                XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                                            reinterpret_cast<const char*>(&event));
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie))
        return errorText(error);
    return QString();
}

// An unmapped window carries the state that the window manager reads when it maps.
QString writeState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state,
                   xcb_atom_t skipTaskbar, bool skip) {
    const xcb_get_property_cookie_t get =
        xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, get, nullptr), &std::free);
    std::vector<xcb_atom_t> atoms;
    // A window without the property yields a reply of format 0, which leaves the list empty.
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
        // The property is replaced as a whole below, so the other states are carried over.
        // Dropping the taskbar state here and adding it back at most once prevents duplicates: {A,
        // skip, B} becomes {A, B, skip} when hiding and {A, B} when showing.
        for (int i = 0; i < count; ++i)
            if (values[i] != skipTaskbar)
                atoms.push_back(values[i]);
    }
    if (skip)
        atoms.push_back(skipTaskbar);
    const xcb_void_cookie_t cookie =
        xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM,
                                    32, std::uint32_t(atoms.size()), atoms.data());
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie))
        return errorText(error);
    return QString();
}

// The instance part of the window's WM_CLASS: the text before its first
// null; empty when the window has none.
QByteArray windowInstanceName(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_get_property_cookie_t get =
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, get, nullptr), &std::free);
    if (!reply || reply->format != 8)
        return QByteArray();
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    // Without a null byte indexOf gives -1, and left(-1) returns the whole value.
    return value.left(value.indexOf('\0'));
}

} // namespace

QString SetWindowClass(QWidget& window, const QString& className) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return QString();
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if there is none yet, so there is always an id to write
    // to.
    const auto id = xcb_window_t(window.winId());
    // The instance name already on the window is kept and only the class changes; the application
    // name steps in when there is none.
    QByteArray instance = windowInstanceName(connection, id);
    if (instance.isEmpty())
        instance = QCoreApplication::applicationName().toLocal8Bit();
    // WM_CLASS holds two strings, instance and class, each ended by a null byte, so the second
    // terminator belongs to the value and its length.
    const QByteArray value = instance + '\0' + className.toLocal8Bit() + '\0';
    const xcb_void_cookie_t cookie = xcb_change_property_checked(
        connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
        std::uint32_t(value.size()), value.constData());
    QString error;
    if (xcb_generic_error_t* failure = xcb_request_check(connection, cookie))
        error = errorText(failure);
    xcb_flush(connection);
    return error;
}

QString SetSkipTaskbar(QWidget& window, bool skip) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return QString();
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return QStringLiteral("the window manager's state atoms are missing");
    // The window manager owns the state of a mapped window and has to be asked, while for an
    // unmapped one it reads the property later, on mapping.
    const QString error = window.isVisible()
                              ? requestState(connection, id, state, skipTaskbar, skip)
                              : writeState(connection, id, state, skipTaskbar, skip);
    xcb_flush(connection);
    return error;
}
