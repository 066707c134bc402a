#include "FormDisplay.h"
#include "FctStyle.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

struct FrozenForm {
    ProgramForm form;
    QLabel* label = new QLabel(&form);

    FrozenForm() { form.show(); }

    void expectShown() const {
        EXPECT_FALSE(form.transparentColor());
        EXPECT_EQ(form.windowOpacity(), 1.0);
        EXPECT_TRUE(form.updatesEnabled());
        EXPECT_TRUE(label->updatesEnabled());
    }
};

struct ScopedStyle {
    explicit ScopedStyle(const QString& name) { ApplyVclStyle(nullptr, name); }
    ~ScopedStyle() { ApplyVclStyle(nullptr, QStringLiteral("Windows")); }
};

} // namespace

// Under a dark style the whole form stays invisible; under any style its
// window draws nothing until the freeze ends.
TEST(FormDisplay, TheFreezeHidesTheFormUntilItEnds) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        const ScopedStyle style(dark ? QStringLiteral("Windows10 Dark")
                                     : QStringLiteral("Windows"));
        FrozenForm f;
        std::optional<TFormDisplayFreeze> freeze(std::in_place, &f.form);
        EXPECT_EQ(f.form.transparentColor(), dark);
        EXPECT_EQ(f.form.windowOpacity(), dark ? 0.0 : 1.0);
        EXPECT_FALSE(f.form.updatesEnabled());
        EXPECT_FALSE(f.label->updatesEnabled());
        freeze.reset();
        f.expectShown();
    }
}

// Work queued before or while the form freezes runs only when the event loop
// reaches it, not inside the freeze.
TEST(FormDisplay, TheFreezeRunsNoQueuedWork) {
    FrozenForm f;
    int ran = 0;
    QMetaObject::invokeMethod(
        &f.form, [&ran] { ++ran; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &f.form, [&ran] { ++ran; });
    {
        const TFormDisplayFreeze freeze(&f.form);
        QMetaObject::invokeMethod(
            &f.form, [&ran] { ++ran; }, Qt::QueuedConnection);
        EXPECT_EQ(ran, 0);
    }
    EXPECT_EQ(ran, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 3);
}

// A form whose building fails still draws again, and a form already not
// drawing stays so.
TEST(FormDisplay, TheDisplayComesBackOnAnException) {
    const ScopedStyle style(QStringLiteral("Windows10 Dark"));
    FrozenForm f;
    try {
        const TFormDisplayFreeze freeze(&f.form);
        throw std::runtime_error("building failed");
    } catch (const std::runtime_error&) {
    }
    f.expectShown();

    f.form.setUpdatesEnabled(false);
    { const TFormDisplayFreeze freeze(&f.form); }
    EXPECT_FALSE(f.form.updatesEnabled());
}

// A form that goes while frozen leaves nothing to restore.
TEST(FormDisplay, TheFormMayGoBeforeTheFreeze) {
    auto form = std::make_unique<ProgramForm>();
    const TFormDisplayFreeze freeze(form.get());
    form.reset();
}
