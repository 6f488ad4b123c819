#pragma once
// The C library's messages in German (or Turkish) on this thread while one
// lives, so a test shows that a reason the program gives is its own English
// text and not the machine's translation. Only this thread: the locale is
// uselocale()'s, and other threads of the test program keep theirs.

#include <locale.h>
#include <string.h>

#include <cerrno>
#include <string>

namespace tidewatch::testing {

class ForeignMessages {
 public:
  ForeignMessages() {
    for (const char* name : {"de_DE.UTF-8", "tr_TR.UTF-8"}) {
      locale_ = ::newlocale(LC_ALL_MASK, name, nullptr);
      if (locale_ == nullptr) continue;
      previous_ = ::uselocale(locale_);
      // A locale without the C library's catalogue (libc-l10n) says it in English all the same.
      if (std::string(::strerror(ENOENT)) != "No such file or directory") {
        name_ = name;
        return;
      }
      release();
    }
  }
  ~ForeignMessages() { release(); }
  ForeignMessages(const ForeignMessages&) = delete;
  ForeignMessages& operator=(const ForeignMessages&) = delete;

  // The locale in use, or null when the machine has none that translates
  // (locale-gen de_DE.UTF-8 makes one).
  const char* name() const { return name_; }

 private:
  void release() {
    if (locale_ == nullptr) return;
    ::uselocale(previous_);
    ::freelocale(locale_);
    locale_ = nullptr;
  }

  locale_t locale_ = nullptr;
  locale_t previous_ = LC_GLOBAL_LOCALE;
  const char* name_ = nullptr;
};

}  // namespace tidewatch::testing
