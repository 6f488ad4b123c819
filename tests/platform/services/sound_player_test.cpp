#include "platform/services/sound_player.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "tests/support/foreign_messages.h"

namespace tidewatch::platform {
namespace {

// A sound that cannot be loaded says why in English, as the lines it goes into
// do, whatever language the machine's C library speaks.
TEST(SoundPlayer, ASoundThatCannotBeLoadedSaysWhyInEnglish) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.wav")));
  ASSERT_TRUE(QFile::link(QStringLiteral("loop.wav"), dir.filePath(QStringLiteral("loop.wav"))));
  QFile text(dir.filePath(QStringLiteral("text.wav")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a sound at all");
  text.close();

  const tidewatch::testing::ForeignMessages foreign;
  const struct {
    const char* file;
    const char* want;
  } cases[] = {
      {"missing.wav", "No such file or directory"},
      {"folder.wav", "Is a directory"},
      {"loop.wav", "Too many levels of symbolic links"},
      {"text.wav", "The file is not a WAVE sound."},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(SoundPlayer::load(dir.filePath(QString::fromLatin1(c.file)), &error), nullptr) << c.file;
    EXPECT_EQ(error, c.want) << c.file << " in " << (foreign.name() ? foreign.name() : "English");
  }
}

}  // namespace
}  // namespace tidewatch::platform
