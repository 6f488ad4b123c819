// The reminder queue shared by several programs at once: two writers adding
// and removing reminders change by change while the companion delivers what
// is due, again and again.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "notification_server_fixture.h"
#include "platform/services/notification_queue.h"
#include "tests/support/child_environment.h"

namespace tidewatch::platform {
namespace {

using testing::FakeNotificationServer;

bool running(const QProcess& process) { return process.state() != QProcess::NotRunning; }

TEST(SharedQueue, WritersAndTheCompanionTogetherLoseNothingAndDeliverEachReminderOnce) {
  constexpr int count = 500;  // far-future reminders each writer adds and removes
  // In memory where the machine has it: the test is about the lock, not the disk's speed.
  QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tidewatch-XXXXXX")
                                                              : QDir::tempPath() + QStringLiteral("/tidewatch-XXXXXX"));
  ASSERT_TRUE(dir.isValid());
  // The companion as its timer starts it, on the user's own queue.
  QProcessEnvironment user = tidewatch::testing::childEnvironment();
  user.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
  user.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
  const QString path = dir.filePath(QStringLiteral("data/tidewatch/pending-reminders.json"));
  FakeNotificationServer server;
  std::vector<std::unique_ptr<QProcess>> writers;
  for (const char* prefix : {"a", "b"}) {
    writers.push_back(std::make_unique<QProcess>());
    writers.back()->start(QStringLiteral(TIDEWATCH_QUEUE_WRITER),
                          {path, QString::fromLatin1(prefix), QString::number(count)});
    ASSERT_TRUE(writers.back()->waitForStarted());
  }
  const auto writing = [&] {
    return std::any_of(writers.begin(), writers.end(), [](const auto& w) { return running(*w); });
  };
  QProcess companion;
  companion.setProcessEnvironment(user);
  const auto deliver = [&] {
    companion.start(QStringLiteral(TIDEWATCH_COMPANION), {});
    ASSERT_TRUE(companion.waitForStarted());
  };
  int companionRuns = 0;
  int reads = 0;
  int unparsable = 0;
  QElapsedTimer since;
  since.start();
  deliver();
  while (writing() || running(companion)) {
    // Read without the lock, as any other program on the machine may.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      ++reads;
      if (QJsonDocument::fromJson(file.readAll()).isNull()) ++unparsable;
    }
    // As a timer would start it, now and then.
    if (!running(companion) && since.hasExpired(50)) {
      EXPECT_EQ(companion.exitCode(), 0) << companion.readAllStandardError().toStdString();
      ++companionRuns;
      if (writing()) deliver();
      since.restart();
    }
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
  for (const auto& w : writers) {
    EXPECT_EQ(w->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
  }
  // What was added after the companion last looked.
  deliver();
  ASSERT_TRUE(companion.waitForFinished(30000));
  EXPECT_EQ(companion.exitCode(), 0) << companion.readAllStandardError().toStdString();

  EXPECT_GT(companionRuns, 1) << "the companion never ran while the writers did";
  EXPECT_GT(reads, 0);
  EXPECT_EQ(unparsable, 0) << "of " << reads << " reads";
  EXPECT_TRUE(NotificationQueue(path).read().empty());
  std::map<std::string, int> shown;
  for (const auto& n : server.received()) ++shown[n.summary.toStdString()];
  std::map<std::string, int> due;
  for (const char* prefix : {"a", "b"}) {
    for (int i = 0; i < count; i += 10) due[prefix + std::string("-due-") + std::to_string(i)] = 1;
  }
  EXPECT_EQ(shown, due);
}

}  // namespace
}  // namespace tidewatch::platform
