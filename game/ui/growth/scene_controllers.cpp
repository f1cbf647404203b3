#include "ui/growth/scene_controllers.h"

#include "util/gm_debug.h"

namespace Vaskel {

namespace {
vk::engine::Animator* FirstAnimator(vk::engine::SceneObject& o) {
  if (auto* a = o.GetComponent<vk::engine::Animator>()) return a;
  for (auto* child : o.Children())
    if (auto* a = FirstAnimator(*child)) return a;
  return nullptr;
}
}  // namespace

vk::engine::Animator* SceneBaseController::animator() const { return FirstAnimator(Owner()); }

int SceneBaseController::Motion() const {
  auto* a = animator();
  return a ? a->GetInteger(MotionParameter) : 0;
}

void SceneBaseController::SetMotion(int motion) {
  auto* a = animator();
  if (!a) {
    GMDebug::Error("SceneBaseController: no animator below " + Owner().Path());
    return;
  }
  if (a->GetInteger(MotionParameter) != motion) a->SetInteger(MotionParameter, motion);
}

void SceneChildController::Bind(vk::engine::SceneObject& sceneRoot) {
  auto find = [&](const std::string& path, vk::engine::ObjectRef& into) {
    if (path.empty()) return;
    auto* o = sceneRoot.FindChild(path);
    if (!o) GMDebug::Error("SceneChildController: no object '" + path + "' below " + sceneRoot.Path());
    into.Reset(o);
  };
  find(chairPath, ChairObj);
  find(ridePath, QimaAni);
  // The riding clip shows only while the child plays.
  if (auto* ride = QimaAni.Get()) ride->SetActive(false);
}

void SceneChildController::PlayXunluo() {
  SetMotion(Walk);
  if (auto* chair = ChairObj.Get()) chair->SetActive(true);
  if (auto* ride = QimaAni.Get()) ride->SetActive(false);
  if (auto* a = animator()) a->Owner().SetActive(true);
}

void SceneChildController::PlayWanwanju() {
  SetMotion(Play);
  auto* chair = ChairObj.Get();
  if (chair && Owner().Parent()) {
    auto& role = Owner().Parent()->GetTransform();
    role.SetEulerAngles(chair->GetTransform().EulerAngles());
    role.SetPosition(chair->GetTransform().Position());
  }
  if (auto* ride = QimaAni.Get()) {
    ride->SetActive(true);
    if (auto* clip = ride->GetComponent<vk::engine::Animator>()) clip->Play(clip->StateNames().empty() ? "" : clip->StateNames().front());
  }
  if (chair) chair->SetActive(false);
  if (auto* a = animator()) a->Owner().SetActive(false);
}

void SceneChildController::OnShow(bool show) {
  SceneBaseController::OnShow(show);
  if (auto* chair = ChairObj.Get()) chair->SetActive(show);
  if (!show)
    if (auto* ride = QimaAni.Get()) ride->SetActive(false);
}

}  // namespace Vaskel
