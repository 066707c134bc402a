// The find-and-replace window opened from the grid of a modal form: it
// stays above that form, takes the focus and the keys, and blocks nothing.
// The cases whose names hold "RealX" look at the X server itself (stacking,
// input focus, keys typed through the server) and run only on the xcb
// platform under a window manager.
#include "FormFindReplace.h"
#include "GridFindReplace.h"
#include "GridTestSupport.h"
#include "XStringGrid.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A main form and, above it, a modal editor whose grid holds "Alignment" in
// its current cell.
class FindWindowOwner : public ::testing::Test {
protected:
    void SetUp() override {
        FindReplaceLastSearch() = TFindReplaceLastSearch();
        Main.setWindowTitle("main form");
        Main.setGeometry(100, 100, 700, 500);
        Main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main));
        Editor = new QWidget(&Main, Qt::Dialog);
        Editor->setWindowTitle("modal editor");
        Editor->setWindowModality(Qt::ApplicationModal);
        Editor->setGeometry(200, 260, 500, 300);
        Grid = new TXStringGrid(Editor);
        Grid->setGeometry(10, 10, 480, 280);
        Grid->SetOptions(Grid->Options() | goEditing);
        Grid->Core().SetColCount(3);
        FillRows(Grid->Core(), {{"Alignment", "x"}, {"Drain", "y"}});
        Grid->Core().FocusCell(1, 1);
        Editor->show();
        Editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Editor));
        Grid->setFocus();
    }
    void TearDown() override {
        FreeFormFindReplace();
        FindReplaceLastSearch() = TFindReplaceLastSearch();
        delete Editor;
    }
    // Opens the window from the grid as its menu's "Find ..." does.
    TFormFindReplace* OpenFind() {
        FindInGrid(Grid, false, {});
        TFormFindReplace* Form = FormFindReplace();
        if (Form != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(Form)) << "the window takes the focus";
        }
        return Form;
    }

    QWidget Main;
    QWidget* Editor = nullptr;
    TXStringGrid* Grid = nullptr;
};

TEST_F(FindWindowOwner, BelongsToTheGridsFormAndTakesTheKeys) {
    TFormFindReplace* Form = OpenFind();
    ASSERT_NE(Form, nullptr);
    ASSERT_NE(Form->windowHandle(), nullptr);
    EXPECT_EQ(Form->windowHandle()->transientParent(), Editor->windowHandle());
    EXPECT_EQ(Form->windowModality(), Qt::NonModal);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return QApplication::focusWidget() == Form->LabeledEditTextToFind;
    })) << "the search text has the focus";
    // Keys come in as the window system hands them to the active window.
    for (const char Key : {'D', 'r', 'a', 'i', 'n'})
        QTest::keyClick(Form->windowHandle(), Key);
    EXPECT_EQ(Form->LabeledEditTextToFind->text(), "Drain");
    EXPECT_EQ(Grid->Core().Cells(1, 1), "Alignment") << "no key reached the grid";
    QTest::keyClick(Form->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(Form->isVisible()) << "the first Escape closes the window";
    EXPECT_TRUE(Editor->isVisible());
}

// ---- the X server's own view ----

bool OnX() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

xcb_connection_t* XConnection() {
    auto* X11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return X11 != nullptr ? X11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* C, const char* Name) {
    const xcb_intern_atom_cookie_t Cookie = xcb_intern_atom(C, 0, std::strlen(Name), Name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Reply(
        xcb_intern_atom_reply(C, Cookie, nullptr), &std::free);
    return Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<xcb_window_t> WindowProperty(xcb_connection_t* C, xcb_window_t Window,
                                         xcb_atom_t Property) {
    const xcb_get_property_cookie_t Cookie =
        xcb_get_property(C, 0, Window, Property, XCB_ATOM_WINDOW, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Reply(
        xcb_get_property_reply(C, Cookie, nullptr), &std::free);
    if (!Reply || Reply->format != 32)
        return {};
    const auto* Values = static_cast<const xcb_window_t*>(xcb_get_property_value(Reply.get()));
    return {Values, Values + xcb_get_property_value_length(Reply.get()) / 4};
}

xcb_window_t RootWindow(xcb_connection_t* C) {
    return xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
}

xcb_window_t InputFocus(xcb_connection_t* C) {
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> Reply(
        xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr), &std::free);
    return Reply ? Reply->focus : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_keycode_t KeycodeOf(xcb_connection_t* C, xcb_keysym_t Sym) {
    const xcb_setup_t* Setup = xcb_get_setup(C);
    const int Count = Setup->max_keycode - Setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> Reply(
        xcb_get_keyboard_mapping_reply(
            C, xcb_get_keyboard_mapping(C, Setup->min_keycode, xcb_keycode_t(Count)), nullptr),
        &std::free);
    if (!Reply)
        return 0;
    const xcb_keysym_t* Syms = xcb_get_keyboard_mapping_keysyms(Reply.get());
    const int PerCode = Reply->keysyms_per_keycode;
    for (int Code = 0; Code < Count; ++Code)
        for (int Level = 0; Level < PerCode; ++Level)
            if (Syms[Code * PerCode + Level] == Sym)
                return xcb_keycode_t(Setup->min_keycode + Code);
    return 0;
}

// Presses and releases a key at the X server's input focus, as the keyboard
// would: the window the server gives the focus gets it, whichever that is.
void TypeAtXFocus(xcb_connection_t* C, xcb_keysym_t Sym) {
    const xcb_window_t Focus = InputFocus(C);
    for (const std::uint8_t Type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_key_press_event_t Event{};
        Event.response_type = Type;
        Event.detail = KeycodeOf(C, Sym);
        Event.time = XCB_CURRENT_TIME;
        Event.root = RootWindow(C);
        Event.event = Focus;
        Event.child = XCB_WINDOW_NONE;
        Event.same_screen = 1;
        xcb_send_event(C, 1, Focus,
                       Type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS
                                             : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&Event));
    }
    xcb_flush(C);
    QTest::qWait(30);
}

int StackPosition(const std::vector<xcb_window_t>& Stack, const QWidget* Window) {
    const auto Found = std::find(Stack.begin(), Stack.end(), xcb_window_t(Window->winId()));
    return Found == Stack.end() ? -1 : int(Found - Stack.begin());
}

TEST_F(FindWindowOwner, RealXStaysAboveTheModalFormAndTakesTheTypedKeys) {
    if (!OnX())
        GTEST_SKIP() << "needs the xcb platform on an X server with a window manager";
    xcb_connection_t* C = XConnection();
    ASSERT_NE(C, nullptr);
    TFormFindReplace* Form = OpenFind();
    ASSERT_NE(Form, nullptr);
    const xcb_window_t Dialog = xcb_window_t(Form->winId());
    EXPECT_EQ(WindowProperty(C, Dialog, XCB_ATOM_WM_TRANSIENT_FOR),
              std::vector<xcb_window_t>{xcb_window_t(Editor->winId())})
        << "transient for the editor, not for a hidden window";
    // The window manager's stacking, bottom to top.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::vector<xcb_window_t> Stack =
            WindowProperty(C, RootWindow(C), Atom(C, "_NET_CLIENT_LIST_STACKING"));
        return StackPosition(Stack, Form) > StackPosition(Stack, Editor) &&
               StackPosition(Stack, Editor) > StackPosition(Stack, &Main);
    })) << "the window above the editor above the main form";
    ASSERT_TRUE(QTest::qWaitFor([&] { return InputFocus(C) == Dialog; }))
        << "the server's input focus is in the window";
    // The user types once the caret shows in the text to find: the window
    // has taken its activation, which puts the caret there.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return Form->isActiveWindow() && Form->LabeledEditTextToFind->hasFocus();
    })) << "the caret is in the text to find";
    for (const char Key : {'d', 'r', 'a', 'i', 'n'})
        TypeAtXFocus(C, xcb_keysym_t(Key));
    EXPECT_EQ(Form->LabeledEditTextToFind->text(), "drain");
    EXPECT_EQ(Grid->Core().Cells(1, 1), "Alignment") << "no key reached the grid";
    TypeAtXFocus(C, 0xff1b); // Escape
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->isVisible(); }))
        << "the first Escape closes the window the user sees";
    EXPECT_TRUE(Editor->isVisible());
}

} // namespace
