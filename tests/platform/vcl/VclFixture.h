#pragma once
// One QApplication for the whole test binary (offscreen) and a fresh
// application object with the test seams for each test.

#include "vcl/Application.h"
#include "vcl/Testing.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

class VclTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(seams.modal->driverErrors().isEmpty()) << seams.modal->driverErrors().join(u"\n"_s).toStdString();
        // Forms released during the test go before the application does.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    vcl::Application app{u"Teste"_s};
    vcl::testing::Seams seams = vcl::testing::installTestSeams(app);
};

// Sends a key to the focused widget of `w`'s window, as the keyboard would.
inline void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key, mods);
}
