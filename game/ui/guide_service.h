#pragma once
#include <optional>
#include <string>

#include "util/singleton.h"

namespace Vaskel {

// Which guide step is current and which are done. The steps are stored in the setting
// store under their own names (true = done); a step never stored is not done.
class GuideService : public VKInstance<GuideService> {
 public:
  static constexpr int GuideLength = 7;
  static constexpr int SkinGuideDiamonds = 1000;

  void InitData() override;

  // The current step becomes the first one not done (none when all are); when there is
  // one, an open guide form is told to redraw.
  void TestingGuide();
  void StorageGuide(const std::string& key, bool isEnd);
  bool GetStorageGuide(const std::string& key) const;
  // The current step; empty when every step is done or none was chosen yet.
  std::string GetCurGuideKey() const { return keys.value_or(""); }
  void SetCurGuideKey(std::string key) { keys = std::move(key); }
  void ResetInit() { index = 0; }

  // Opens the guide when its step belongs to the race now played.
  bool OpenGuide();
  // True when the guide has a step for the race now played (a first match or hit-brick
  // race): its robots then wait from "GO" for the child's first right letter.
  bool GuideDueInRace() const;
  // The letter the guide points at: for the first race the next letter of the player's
  // own road; for the first hit-brick race the letter at `index` of the word due
  // (empty past its end); empty otherwise.
  std::string QueryAbc(int index) const;
  // The hit-brick word the player's runner takes next; empty outside a hit-brick race.
  static std::string DueWord();
  // Its place in the level's word list; -1 outside a hit-brick race.
  static int DueIndex();
  // The hit-brick input so far ("Enter" or nothing: a word was submitted). While the
  // delete step is current, a last letter that is not the due word's letter there
  // (case ignored) opens the guide on the delete key.
  void TestIngError(const std::string& abc);
  // Asked by the home screen: true (and the home step current) when the player owns
  // one hero, has the diamonds for a random unlock, has not done the step, and no other
  // window is open or about to open over the home screen.
  bool IsShowSkin();
  // The shop's random unlock ran while the guide was showing: both shop steps are done.
  void CompleteSkinGuide();

  std::optional<std::string> keys;
  int index = 0;
};

}  // namespace Vaskel
