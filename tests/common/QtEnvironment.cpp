// The QApplication every window test needs, created once for the binary
// (offscreen); the test main is GoogleTest's own.
#include <QApplication>
#include <gtest/gtest.h>

namespace {

void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    // The offscreen platform reports every window call it cannot honour.
    if (msg.startsWith(QLatin1String("This plugin does not support"))) return;
    qt_message_output(type, ctx, msg);
}

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        qInstallMessageHandler(quietHandler);
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
