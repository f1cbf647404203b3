#pragma once
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/tween.h"

namespace vk::engine {
class Text3D;
}

namespace Vaskel {

// What a brick's label shows.
struct WordData {
  WordData() = default;
  WordData(std::string up, std::string down, bool isAI, bool isChinese, vk::engine::Vec3 pos, int gType)
      : Up(std::move(up)), Down(std::move(down)), IsAiRoadType(isAI), IsChinese(isChinese), Pos(pos), GroundType(gType) {}
  std::string Up;    // the letter
  std::string Down;  // the character its syllable starts, or empty
  bool IsAiRoadType = false;
  bool IsChinese = false;
  vk::engine::Vec3 Pos{};
  int GroundType = 1;
};

// The letter label on the player's bricks: children "Up" and "Down" (texts, "Down"
// may be missing) and "Error" (the red flash of a wrong answer).
class WordControl : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "WordControl"; }

  void OnShow(const WordData& data);
  void OnHide();
  // Green for a right answer; a wrong one flashes the error plate.
  void ShowAnswer(bool right);

  WordData wordData;
  vk::engine::Ref<vk::engine::Text3D> UpText, DownText;
  vk::engine::ObjectRef ErrorObj;
  vk::engine::TweenHandle Tween_;

 private:
  void Find();
};

}  // namespace Vaskel
