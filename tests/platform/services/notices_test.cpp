// The board of notices the window's notice line shows: one per key, the
// newest last.

#include "platform/services/notices.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace tidewatch::platform {
namespace {

void clearNotices() {
  for (const auto& notice : Notices::shared().all()) Notices::shared().withdraw(notice.key);
}

// A trouble told again comes first again, even unchanged, so the window shows
// it rather than an older one; told again while it shows, nothing changes.
TEST(Notices, ANoticeToldAgainBecomesTheNewest) {
  clearNotices();
  Notices& board = Notices::shared();
  QSignalSpy changes(&board, &Notices::changed);
  struct Step {
    const char* proves;
    const char* key;
    const char* text;
    std::vector<Notice> want;
    int changes;  // announced since the step before
    NoticeKind kind = NoticeKind::toActOn;
  };
  constexpr NoticeKind toKnow = NoticeKind::toKnow;
  const Step steps[] = {
      {"a first notice", "prefs", "Could not save.", {{"prefs", "Could not save."}}, 1},
      {"a newer one comes last",
       "queue",
       "Could not read.",
       {{"prefs", "Could not save."}, {"queue", "Could not read."}},
       1},
      {"the older one told again, unchanged, comes last",
       "prefs",
       "Could not save.",
       {{"queue", "Could not read."}, {"prefs", "Could not save."}},
       1},
      {"the newest told again changes nothing",
       "prefs",
       "Could not save.",
       {{"queue", "Could not read."}, {"prefs", "Could not save."}},
       0},
      {"a new text under a key replaces its notice",
       "queue",
       "Could not save.",
       {{"prefs", "Could not save."}, {"queue", "Could not save."}},
       1},
      // A repaired file asks nothing of the user: what does comes first.
      {"a newer notice only to know stands behind those to act on",
       "repaired",
       "Was damaged; kept.",
       {{"repaired", "Was damaged; kept.", toKnow}, {"prefs", "Could not save."}, {"queue", "Could not save."}},
       1,
       toKnow},
      {"told again, it stays behind them",
       "repaired",
       "Was damaged; kept.",
       {{"repaired", "Was damaged; kept.", toKnow}, {"prefs", "Could not save."}, {"queue", "Could not save."}},
       0,
       toKnow},
      {"once they are gone, it is the one shown",
       "prefs",
       "Could not save.",
       {{"repaired", "Was damaged; kept.", toKnow}, {"queue", "Could not save."}, {"prefs", "Could not save."}},
       1},
  };
  for (const auto& s : steps) {
    changes.clear();
    board.post(s.key, s.text, s.kind);
    EXPECT_EQ(board.all(), s.want) << s.proves;
    EXPECT_EQ(changes.count(), s.changes) << s.proves;
  }
  board.withdraw(QStringLiteral("prefs"));
  board.withdraw(QStringLiteral("queue"));
  EXPECT_EQ(board.newest()->key, QStringLiteral("repaired"));
  clearNotices();
}

}  // namespace
}  // namespace tidewatch::platform
