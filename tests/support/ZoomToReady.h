#pragma once

#include "Draw2D.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// A view's zoom-in started with its button, the mouse moved over it (the
// zoom cursor shows) and the mode ended with the middle or the right button,
// as a user does: afterwards the button is released and the view's cursor
// hidden.
inline void ExpectReadyViewReleasesAndHidesItsCursor(TDraw2D& view, QToolButton& zoomIn) {
    for (const Qt::MouseButton ending : {Qt::MiddleButton, Qt::RightButton}) {
        SCOPED_TRACE(ending == Qt::RightButton ? "right button" : "middle button");
        zoomIn.click();
        const QPoint centre = view.rect().center();
        QMouseEvent move(QEvent::MouseMove, centre, view.mapToGlobal(centre), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &move);
        ASSERT_EQ(view.CursorNumber(), crZoomIn);
        QTest::mouseClick(&view, ending, {}, centre);
        EXPECT_EQ(view.ViewMode(), vmReady);
        EXPECT_FALSE(zoomIn.isChecked());
        EXPECT_EQ(view.CursorNumber(), crNone);
    }
}
