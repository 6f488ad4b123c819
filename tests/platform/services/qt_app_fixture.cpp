// One GUI application for the whole test program, on the offscreen platform so
// no display is needed.

#include <gtest/gtest.h>
#include <QGuiApplication>

namespace {

class QtApplication : public testing::Environment {
 public:
  void SetUp() override {
    static int argc = 3;
    static char name[] = "services_tests";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    app_ = new QGuiApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QGuiApplication* app_ = nullptr;
};

const testing::Environment* const qtApplication = testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
