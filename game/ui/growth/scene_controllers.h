#pragma once
#include <string>

#include "engine/animation.h"
#include "engine/component.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace Vaskel {

// Drives one figure of the growth scene through its animator's integer parameter
// "Motion": each action sets the value its kind gives it, and only when it differs.
class SceneBaseController : public vk::engine::Component {
 public:
  static constexpr const char* MotionParameter = "Motion";
  const char* TypeName() const override { return "SceneBaseController"; }

  // The first animator found on or under the controller's object.
  vk::engine::Animator* animator() const;

  virtual void PlayShuijiao() {}  // sleep
  virtual void PlayXuexi() {}     // study
  virtual void PlayXunluo() {}    // walk
  virtual void PlayWanwanju() {}  // play with toys
  virtual void OnShow(bool show) { Owner().SetActive(show); }
  // Finds the controller's scene objects, named by paths below the scene's root.
  virtual void Bind(vk::engine::SceneObject& /*sceneRoot*/) {}

  // The motion the animator was last asked for (0 before any).
  int Motion() const;

 protected:
  void SetMotion(int motion);
};

// The kindergarten child. Walk 3, sleep 1, play 2 (riding its toy), no study. Playing
// moves the figure onto the riding toy and shows the riding clip in place of the child.
class SceneChildController : public SceneBaseController {
 public:
  static constexpr int Walk = 3, Sleep = 1, Play = 2;
  const char* TypeName() const override { return "SceneChildController"; }

  void PlayShuijiao() override { SetMotion(Sleep); }
  void PlayXunluo() override;
  void PlayWanwanju() override;
  void OnShow(bool show) override;
  void Bind(vk::engine::SceneObject& sceneRoot) override;

  std::string chairPath;  // the riding toy, below the scene's root
  std::string ridePath;   // the riding clip, below the scene's root
  vk::engine::ObjectRef ChairObj;
  vk::engine::ObjectRef QimaAni;
};

// The schoolchild: walk 4, sleep 1, play 2, study 3.
class SceneSmallSchoolController : public SceneBaseController {
 public:
  static constexpr int Walk = 4, Sleep = 1, Play = 2, Study = 3;
  const char* TypeName() const override { return "SceneSmallSchoolController"; }

  void PlayShuijiao() override { SetMotion(Sleep); }
  void PlayXuexi() override { SetMotion(Study); }
  void PlayXunluo() override { SetMotion(Walk); }
  void PlayWanwanju() override { SetMotion(Play); }
};

}  // namespace Vaskel
