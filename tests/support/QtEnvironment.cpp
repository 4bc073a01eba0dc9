// The QApplication every window test needs, created once for the binary
// (offscreen), with Qt's Brazilian Portuguese texts as the host loads them;
// the test main is GoogleTest's own.
//
// Every form a test shows is checked for accelerators: two controls on one
// Alt+letter fail the running test.
#include "vcl/Accelerators.h"
#include "vcl/Form.h"
#include "vcl/Translations.h"

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <gtest/gtest.h>

namespace {

void quietHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    // The offscreen platform reports every window call it cannot honour.
    if (msg.startsWith(QLatin1String("This plugin does not support"))) return;
    qt_message_output(type, ctx, msg);
}

// Looks at each form when it shows and when it hides (after its show handler
// chose which panels show).
class AcceleratorWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide) return false;
        auto* form = dynamic_cast<vcl::Form*>(watched);
        if (!form || !form->isWindow()) return false;
        const auto clashes = vcl::AcceleratorClashes(form);
        if (clashes.empty()) return false;
        const QString text = vcl::DescribeClashes(clashes);
        const QString key = form->objectName() + QLatin1Char('|') + text;
        if (reported_.contains(key)) return false;
        reported_.insert(key);
        ADD_FAILURE() << "Accelerators shared in window " << form->objectName().toStdString() << " (\""
                      << form->Caption().toStdString() << "\"):\n"
                      << text.toStdString();
        return false;
    }

private:
    QSet<QString> reported_;
};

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
        vcl::LoadQtTranslations(*app_);
        watch_ = new AcceleratorWatch;
        app_->installEventFilter(watch_);
    }
    void TearDown() override
    {
        app_->removeEventFilter(watch_);
        delete watch_;
        watch_ = nullptr;
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
    AcceleratorWatch* watch_ = nullptr;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
