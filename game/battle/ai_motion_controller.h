#pragma once
#include "engine/component.h"

namespace Vaskel {

class AnimComponent;

// The road-race runner's front to its figure's clips.
// Template: "AiMotionController", no properties.
class AiMotionController : public vk::engine::Component {
 public:
  const char* TypeName() const override { return "AiMotionController"; }

  void PlayWalk(float speed);
  void PlayStand();
  void PlayWin();

  AnimComponent* GetAnimComponent() const;

 private:
  void PlayAt(float speed, const std::string& clip);
};

}  // namespace Vaskel
