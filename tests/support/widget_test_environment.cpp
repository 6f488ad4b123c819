// One QApplication for a whole widget test program, on the offscreen platform,
// in the Fusion style with DejaVu Sans, with the user's config and data folders
// redirected so no test touches the real preferences or reminders.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <memory>

#include "platform/services/defaults_store.h"

namespace {

class WidgetTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The temporary folder is the program's own, in its test room, removed
    // after the run however it ended: a preferences write finishing after its
    // test removed its folder makes that folder again, in there.
    folders_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(folders_->isValid());
    qputenv("XDG_CONFIG_HOME", (folders_->path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (folders_->path() + "/data").toUtf8());
    app_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("DejaVu Sans"));
  }
  void TearDown() override {
    app_.reset();
    tidewatch::platform::DefaultsStore::flushAll();
    folders_.reset();
  }

 private:
  int argc_ = 1;
  char name_[13] = "widget_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QTemporaryDir> folders_;
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

}  // namespace
