#include <algorithm>

#include "framework/ui.h"

namespace vk::fw {

int UIFormLogic::SerialId() const { return form_ ? form_->SerialId() : 0; }

bool UIGroup::HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
bool UIGroup::HasUIForm(std::string_view assetName) const { return GetUIForm(assetName) != nullptr; }

UIForm* UIGroup::GetUIForm(int serialId) const {
  for (auto* f : forms_)
    if (f->serialId_ == serialId) return f;
  return nullptr;
}

UIForm* UIGroup::GetUIForm(std::string_view assetName) const {
  for (auto* f : forms_)
    if (f->assetName_ == assetName) return f;
  return nullptr;
}

std::vector<UIForm*> UIGroup::GetUIForms(std::string_view assetName) const {
  std::vector<UIForm*> out;
  for (auto* f : forms_)
    if (f->assetName_ == assetName) out.push_back(f);
  return out;
}

void UIGroup::Refresh() {
  // Walking from the top: everything below the top form is covered, and everything
  // below a form that pauses what it covers is paused too. The list is copied because
  // a hook may open or close forms; those changes get their own refresh.
  std::vector<UIForm*> forms = forms_;
  bool pause = pause_;
  bool cover = false;
  int depth = static_cast<int>(forms.size());
  for (UIForm* form : forms) {
    UIFormLogic* logic = form->Logic();
    if (!logic) {
      --depth;
      continue;
    }
    if (form->depthInUIGroup_ != depth) {
      form->depthInUIGroup_ = depth;
      logic->OnDepthChanged(depth_, depth);
    }
    --depth;
    if (pause) {
      if (!form->covered_) {
        form->covered_ = true;
        logic->OnCover();
      }
      if (!form->paused_) {
        form->paused_ = true;
        logic->OnPause();
      }
      continue;
    }
    if (form->paused_) {
      form->paused_ = false;
      logic->OnResume();
    }
    if (form->pauseCoveredUIForm_) pause = true;
    if (cover) {
      if (!form->covered_) {
        form->covered_ = true;
        logic->OnCover();
      }
    } else {
      if (form->covered_) {
        form->covered_ = false;
        logic->OnReveal();
      }
      cover = true;
    }
  }
}

}  // namespace vk::fw
