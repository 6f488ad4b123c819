/*
 * Tests how sound numbers map to a label and a file name, with any number outside the named ones
 * falling back to the cuckoo. It also tests how AudioManager loads from a bundle. Each shipped
 * sound loads with nothing printed. A file the bundle lacks, or one that is not a WAVE sound,
 * prints one line and leaves the player already loaded in place. Playing with no player loaded
 * does nothing.
 */
#include "settings/sounds.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/preference_codes.h"

namespace tidewatch {
namespace {

TEST(Sounds, EveryNumberHasALabelAndAFile) {
  const struct {
    std::int64_t sound;
    const char* name;
    const char* file;
  } cases[] = {
      {soundHowl1, "Howl #1", "howl1.wav"},
      {soundHowl2, "Howl #2", "howl2.wav"},
      {soundInvasion, "Invasion", "invasion.wav"},
      {soundCuckoo, "Cuckoo", "cuckoo.wav"},
      {4, "Cuckoo", "cuckoo.wav"},
      {-1, "Cuckoo", "cuckoo.wav"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getSoundName(c.sound), c.name) << c.sound;
    EXPECT_EQ(getSoundFileName(c.sound), c.file) << c.sound;
  }
  // The notification sound name is the given path unchanged.
  EXPECT_EQ(convertToUNNotificationSoundName("/Sounds/howl2.wav"), "/Sounds/howl2.wav");
}

TEST(Sounds, EverySoundIsInTheBundle) {
  // This walks every integer from soundHowl1 to soundCuckoo, so it relies on the named sounds
  // being consecutive.
  for (std::int64_t sound = soundHowl1; sound <= soundCuckoo; ++sound) {
    AudioManager audio;
    ::testing::internal::CaptureStdout();
    audio.loadAudio(getSoundFileName(sound));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << sound;
    EXPECT_NE(audio.audioPlayer, nullptr) << sound;
  }
}

TEST(AudioManager, ReportsMissingAndUnreadableSoundsAndKeepsItsPlayer) {
  QTemporaryDir bundle;
  ASSERT_TRUE(QDir(bundle.path()).mkpath("Sounds"));
  QFile bad(bundle.filePath("Sounds/bad.wav"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a sound at all");
  bad.close();
  // A real sound copied from the main bundle lets the first load succeed, so there is a player for
  // the failures below to keep.
  QFile::copy(*platform::Bundle::main().urlForResource("/Sounds/howl1.wav"), bundle.filePath("Sounds/howl1.wav"));

  AudioManager audio(platform::Bundle(bundle.path()));
  audio.loadAudio(getSoundFileName(soundHowl1));
  ASSERT_NE(audio.audioPlayer, nullptr);
  platform::SoundPlayer* const loaded = audio.audioPlayer.get();

  ::testing::internal::CaptureStdout();
  audio.loadAudio("cuckoo.wav");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "AudioPlayer:  /Sounds/cuckoo.wav is not found\n");
  // A failed load leaves the earlier player object in place rather than clearing it.
  EXPECT_EQ(audio.audioPlayer.get(), loaded);

  ::testing::internal::CaptureStdout();
  audio.loadAudio("bad.wav");
  // The printed address uses the canonical path, which resolves any link in the temporary folder's
  // path, so the expected text must do the same.
  const std::string address = "file://" + QDir(bundle.path()).canonicalPath().toStdString() + "/Sounds/bad.wav";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "AudioPlayer cannot load  " + address + " The file is not a WAVE sound.\n");
  EXPECT_EQ(audio.audioPlayer.get(), loaded);
}

TEST(AudioManager, PlaysNothingWithoutAPlayer) {
  AudioManager audio;
  audio.playAudio();
  // A default AudioManager holds no player until loadAudio succeeds, and playAudio does not create
  // one.
  EXPECT_EQ(audio.audioPlayer, nullptr);
}

}  // namespace
}  // namespace tidewatch
