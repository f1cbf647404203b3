#pragma once
#include <vector>

namespace Vaskel {

class UGuiForm;

// The short messages floating over a screen (the one-line message, a hint's line of
// text). Only the newest shows: two at once cover each other, and the older one is
// about something the child has already left behind. A message belongs to the screen
// it was shown over and goes when that screen closes, so no message of the shop or
// the growth screen drifts into the next race.
class ToastBoard {
 public:
  // A message form has opened: earlier messages close, and the screen under it is noted.
  static void Opened(UGuiForm& toast);
  static void Closed(const UGuiForm& toast);
  // A screen has closed: the messages shown over it close too.
  static void ScreenClosed(const UGuiForm& screen);

 private:
  struct Entry {
    int toast = 0;   // serial id of the message form
    int screen = 0;  // serial id of the screen beneath it; 0 when none
    const char* type = "";  // the message form's kind, so a serial id of another run never matches
  };
  static int ScreenBeneath(const UGuiForm& toast);
  inline static std::vector<Entry> entries_;
};

}  // namespace Vaskel
