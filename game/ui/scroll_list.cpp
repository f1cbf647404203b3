#include "ui/scroll_list.h"

#include <algorithm>

#include <cmath>

#include "engine/component_factory.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_scroll_rect.h"

namespace Vaskel {

using vk::engine::RectTransform;
using vk::engine::SceneObject;
using vk::engine::Vec2;

namespace {
// Entries to lines, rounding up: 7 entries at 3 per line make 3.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
int CeilOf(float a, float b) { return b <= 0 ? 0 : static_cast<int>(std::ceil(a / b)); }
void AnchorTopLeft(RectTransform& rect) {
  rect.anchorMin = {0, 1};
  rect.anchorMax = {0, 1};
  rect.pivot = {0, 1};
}
}  // namespace

void ScrollList::Awake() {
  // The content is looked up at start: while a template is built, the content's own
  // rectangle may not exist yet.
  scrollRect_.Reset(Owner().GetComponent<vk::engine::ScrollRect>());
}

void ScrollList::Start() {
  if (maxPerLine_ < 1) maxPerLine_ = 1;
  if (!content_.Get() && scrollRect_.Get()) content_.Reset(scrollRect_.Get()->Content());
  if (!content_.Get()) {
    vk::engine::Log::Info("ScrollRect " + Owner().Name() + " Has No Content, Please Check And Retry.");
    return;
  }
  AnchorTopLeft(*content_.Get());
  if (auto* own = Owner().GetComponent<RectTransform>()) {
    const Vec2 size = own->Size();
    if (size.x != 0) viewPort_ = size;
  }
  if (itemTemplate_)
    SetItem(*itemTemplate_);
  else
    ReBuild();
  if (onInitScrollList) onInitScrollList();
}

bool ScrollList::Valid() const { return scrollRect_.Get() && content_.Get() && item_.Get() && mTotalCount_ >= 0; }

void ScrollList::SetMaxPerLine(int max) {
  maxPerLine_ = max < 1 ? 1 : max;
  maxPerLineSet_ = true;
  ReBuild();
}

void ScrollList::SetViewPort(Vec2 size) {
  const Vec2 d{size.x - viewPort_.x, size.y - viewPort_.y};
  // Ignores changes shorter than 0.00001, because a rebuild sends the list back to its top.
  if (d.x * d.x + d.y * d.y < 1e-10f) return;
  viewPort_ = size;
  ReBuild();
}

void ScrollList::SetItem(vk::engine::ObjectTemplate item) {
  itemTemplate_ = std::move(item);
  // Before Start the template is only stored; Start calls again to build the prototype.
  if (!content_.Get()) return;
  if (auto* old = item_.Get()) Owner().GetScene().Destroy(old);
  // Stays empty if a step below fails, which makes Valid false and stops drawing.
  item_.Reset(nullptr);
  std::string error;
  // The prototype hangs under the list, not the content, since SetChildCount takes the content's
  // children as entries.
  SceneObject* prototype = vk::engine::InstantiateTemplate(Owner().GetScene(), *itemTemplate_, &Owner(), error);
  if (!prototype) {
    vk::engine::Log::Error("ScrollList " + Owner().Name() + ": the entry template can not be built: " + error);
    return;
  }
  prototype->SetActive(false);
  auto* rect = prototype->GetComponent<RectTransform>();
  if (!rect || rect->sizeDelta.x <= 0 || rect->sizeDelta.y <= 0) {
    // Every layout step divides by the entry size.
    vk::engine::Log::Error("ScrollList " + Owner().Name() + ": the entry template '" + prototype->Name() +
                           "' has no positive size; the list builds nothing.");
    Owner().GetScene().Destroy(prototype);
    return;
  }
  AnchorTopLeft(*rect);
  rect->anchoredPosition = {0, 0};
  itemSize_ = rect->sizeDelta;
  // Width for one entry with a gap on both sides of each: 640 wide, 3 per line, gaps of 10 and no
  // margins give (640 - 40) / 3 = 200.
  const float fit = (viewPort_.x - columuSpace * static_cast<float>(maxPerLine_ + 1) - marginLeft - marginRight) /
                    static_cast<float>(maxPerLine_);
  if (maxPerLine_ > 1) {
    if (itemSize_.x > fit) {
      // A 250 by 100 entry shrinks to 200 by 80, keeping its shape.
      const float ratio = fit / itemSize_.x;
      itemSize_ = {fit, itemSize_.y * ratio};
    } else if (itemSize_.x < fit) {
      // Narrower entries keep their size and the gaps widen instead: three of 180 in 640 give gaps
      // of 25. This overwrites the configured columuSpace.
      columuSpace = (viewPort_.x - itemSize_.x * static_cast<float>(maxPerLine_) - marginLeft - marginRight) /
                    static_cast<float>(maxPerLine_ + 1);
    }
  } else if (itemSize_.x > fit) {
    itemSize_.x = fit;
  }
  item_.Reset(prototype);
  ReBuild();
}

void ScrollList::ReBuild() {
  if (!scrollRect_.Get() || !content_.Get() || !item_.Get()) return;
  // A list started before its form was placed had no width to measure; measure again.
  if (viewPort_.x <= 0)
    if (auto* own = Owner().GetComponent<RectTransform>(); own && own->Size().x > 0) viewPort_ = own->Size();
  items_.clear();
  for (auto* child : content_.Get()->Owner().Children()) child->SetActive(false);
  const float mpl = static_cast<float>(maxPerLine_);
  if (arrangement == Arrangement::Vertical) {
    mTotalCount_ = CeilOf(viewPort_.y, itemSize_.y) + 1;
    startPos_.y = -marginTop;
    const float gridWidth = itemSize_.x * mpl + columuSpace * (mpl - 1);
    switch (horizontalAlign) {
      case HorizontalAlign::Left: startPos_.x = marginLeft; break;
      case HorizontalAlign::Middle: startPos_.x = viewPort_.x * 0.5f - gridWidth * 0.5f; break;
      case HorizontalAlign::Right: startPos_.x = viewPort_.x - marginRight - gridWidth; break;
    }
  } else {
    const int n = CeilOf(viewPort_.x, itemSize_.x);
    mTotalCount_ = n + 1;
    startPos_.x = marginLeft;
    const float gridHeight = itemSize_.y * mpl + rowSpace * (mpl - 1);
    switch (verticalAlign) {
      case VerticalAlign::Top: startPos_.y = -marginTop; break;
      case VerticalAlign::Middle:
        startPos_.y = -(viewPort_.y * 0.5f - gridHeight * 0.5f);
        if (HorizontalCenter && childCount_ < n) {
          const float c = static_cast<float>(childCount_);
          startPos_.x = viewPort_.x * 0.5f - (itemSize_.x * c + columuSpace * (c - 1)) * 0.5f;
        }
        break;
      case VerticalAlign::Bottom: startPos_.y = -(viewPort_.y - marginBottom - gridHeight); break;
    }
  }
  SetChildCount(childCount_);
  BackTop();
  auto* scroll = scrollRect_.Get();
  scroll->onValueChanged.RemoveAllListeners();
  vk::engine::Ref<ScrollList> self(this);
  scroll->onValueChanged.AddListener([self](Vec2) {
    auto* list = self.Get();
    if (!list) return;
    const int line = list->CurrentLine();
    if (line != list->mScrollLineIndex_) list->UpdateRectItem(line, false);
    if (const int centred = list->CentredEntry(); centred != list->centred_) {
      list->centred_ = centred;
      if (centred >= 0 && list->onCentredEntryChanged) list->onCentredEntryChanged(centred);
    }
  });
}

Vec2 ScrollList::EntryPosition(int index) const {
  const int line = index / maxPerLine_;
  const int place = index % maxPerLine_;
  if (arrangement == Arrangement::Vertical)
    return {startPos_.x + static_cast<float>(place) * (itemSize_.x + columuSpace),
            startPos_.y - static_cast<float>(line) * (itemSize_.y + rowSpace)};
  return {startPos_.x + static_cast<float>(line) * (itemSize_.x + columuSpace),
          startPos_.y - static_cast<float>(place) * (itemSize_.y + rowSpace)};
}

int ScrollList::Lines() const { return CeilDiv(childCount_, maxPerLine_); }

void ScrollList::SetChildCount(int value, bool forceRender) {
  childCount_ = value < 0 ? 0 : value;
  // The count is kept even when nothing can be built yet; ReBuild passes it in again.
  if (mTotalCount_ <= 0 || !Valid()) return;
  auto* content = content_.Get();
  auto& contentObject = content->Owner();
  // 6 lines of 3 cap the pool at 18 objects, whether there are 100 entries or 10000.
  const int want = std::min(childCount_, mTotalCount_ * maxPerLine_);
  while (static_cast<int>(items_.size()) < want) {
    const int k = static_cast<int>(items_.size());
    SceneObject* object = k < contentObject.ChildCount() ? contentObject.GetChild(k) : nullptr;
    if (!object) {
      std::string error;
      object = vk::engine::InstantiateTemplate(Owner().GetScene(), *itemTemplate_, &contentObject, error);
      if (!object) {
        vk::engine::Log::Error("ScrollList " + Owner().Name() + ": an entry can not be built: " + error);
        break;
      }
      object->GetTransform().SetLocalScale({1, 1, 1});
    }
    // UpdateRectItem reads the entry index back from this name, so no other code may rename pool
    // objects.
    object->SetName(std::to_string(k));
    if (auto* rect = object->GetComponent<RectTransform>()) {
      AnchorTopLeft(*rect);
      rect->sizeDelta = itemSize_;
      rect->anchoredPosition = EntryPosition(k);
    }
    items_.emplace_back(object);
  }
  const float lines = static_cast<float>(Lines());
  if (arrangement == Arrangement::Vertical) {
    const float height = marginTop + marginBottom + itemSize_.y * lines + rowSpace * (lines - 1);
    content->sizeDelta = {viewPort_.x, height};
    // When the list gets shorter, the position is pulled back so the view doesn't stay beyond the
    // new end.
    if (height > viewPort_.y && content->anchoredPosition.y > height - viewPort_.y)
      content->anchoredPosition.y = height - viewPort_.y;
  } else {
    const float width = marginLeft + marginRight + itemSize_.x * lines + columuSpace * (lines - 1);
    content->sizeDelta = {width, viewPort_.y};
    if (width > viewPort_.x && content->anchoredPosition.x < viewPort_.x - width)
      content->anchoredPosition.x = viewPort_.x - width;
  }
  // Redraws all visible entries, since adding or removing can shift the data behind each index.
  UpdateRectItem(CurrentLine(), true);
  (void)forceRender;
}

int ScrollList::CurrentLine() const {
  auto* content = content_.Get();
  if (!content) return 0;
  if (arrangement == Arrangement::Vertical) {
    // Content y grows as the list scrolls down; the first line is at y 0.
    const float y = content->anchoredPosition.y;
    const float step = rowSpace + itemSize_.y;
    if (step <= 0) return 0;
    if (y > -0.1f) return static_cast<int>(std::floor(std::fabs(y) / step));
    return static_cast<int>(std::floor((0.1f + marginTop) / step));
  }
  const float x = content->anchoredPosition.x;
  const float step = columuSpace + itemSize_.x;
  if (step <= 0) return 0;
  if (x < 0.1f) return static_cast<int>(std::floor(std::fabs(x) / step));
  return static_cast<int>(std::floor(std::fabs(0.1f - marginLeft) / step));
}

int ScrollList::CentredEntry() const {
  auto* content = content_.Get();
  auto* item = item_.Get();
  const float step = columuSpace + itemSize_.x;
  if (arrangement != Arrangement::Horizontal || !content || !item || childCount_ <= 0 || step <= 0) return -1;
  auto* rect = item->GetComponent<RectTransform>();
  const float pivot = rect ? rect->pivot.x : 0.5f;
  // The view's middle in the content's frame, against the middle of entry 0.
  const float middle = viewPort_.x * 0.5f - content->anchoredPosition.x;
  const float first = startPos_.x + (0.5f - pivot) * itemSize_.x;
  const int line = static_cast<int>(std::lround((middle - first) / step));
  return std::clamp(line, 0, (childCount_ - 1) / maxPerLine_) * maxPerLine_;
}

// Works in two passes: objects already showing an entry in range keep it, the others are collected
// and then given the entries still missing.
void ScrollList::UpdateRectItem(int curLineIndex, bool forceRender) {
  if (curLineIndex < 0 || !Valid()) return;
  const int first = curLineIndex * maxPerLine_;
  const int last = std::min(maxPerLine_ * (curLineIndex + mTotalCount_), childCount_);
  std::map<int, int> shown;      // entry -> pool position
  std::map<int, bool> wasHidden;  // pool position -> inactive before
  std::vector<int> free;
  for (int k = 0; k < static_cast<int>(items_.size()); ++k) {
    SceneObject* object = items_[k].Get();
    if (!object) continue;
    int index = -1;
    try {
      index = std::stoi(object->Name());
    } catch (...) {
      index = -1;
    }
    // The last test frees a second object that carries the same index.
    if (index < first || index >= last || shown.count(index)) {
      object->SetActive(false);
      free.push_back(k);
    } else {
      // Read before activation, or the state ForceRender depends on would be lost.
      wasHidden[k] = !object->ActiveSelf();
      object->SetActive(true);
      shown[index] = k;
    }
  }
  size_t nextFree = 0;
  for (int index = first; index < last; ++index) {
    auto it = shown.find(index);
    if (it == shown.end()) {
      if (nextFree >= free.size()) break;
      SceneObject* object = items_[free[nextFree++]].Get();
      object->SetActive(true);
      if (auto* rect = object->GetComponent<RectTransform>()) rect->anchoredPosition = EntryPosition(index);
      object->SetName(std::to_string(index));
      // Place and name are set by now, so the handler finds the object in its final position.
      if (onItemRender) onItemRender(index, *object);
    } else if (forceRender || (ForceRender && wasHidden[it->second])) {
      // The argument redraws every entry kept from before; the ForceRender field only those that
      // were hidden until this pass.
      if (onItemRender) onItemRender(index, *items_[it->second].Get());
    }
  }
  mScrollLineIndex_ = curLineIndex;
}

void ScrollList::RefreshViewItem() { UpdateRectItem(CurrentLine(), true); }

void ScrollList::BackTop() {
  if (auto* content = content_.Get()) content->anchoredPosition = {0, 0};
  UpdateRectItem(0, true);
}

void ScrollList::BackBottom() {
  auto* content = content_.Get();
  if (!content) return;
  if (arrangement == Arrangement::Vertical)
    content->anchoredPosition = {0, content->sizeDelta.y - viewPort_.y};
  else
    content->anchoredPosition = {viewPort_.x - content->sizeDelta.x, 0};
  UpdateRectItem(Lines() - mTotalCount_ + 1, true);
}

void ScrollList::ScrollToEntry(int index) {
  auto* content = content_.Get();
  if (!content || maxPerLine_ <= 0) return;
  const float line = static_cast<float>(std::clamp(index, 0, std::max(childCount_ - 1, 0)) / maxPerLine_);
  if (arrangement == Arrangement::Vertical) {
    const float most = std::max(0.0f, content->sizeDelta.y - viewPort_.y);
    content->anchoredPosition = {0, std::clamp(line * (itemSize_.y + rowSpace), 0.0f, most)};
  } else {
    const float most = std::max(0.0f, content->sizeDelta.x - viewPort_.x);
    content->anchoredPosition = {-std::clamp(line * (itemSize_.x + columuSpace), 0.0f, most), 0};
  }
  UpdateRectItem(CurrentLine(), true);
}

void ScrollList::SetCutContentPosition(Vec2 pos) {
  if (auto* content = content_.Get()) content->anchoredPosition = pos;
}

Vec2 ScrollList::GetCutContentPosition() const {
  auto* content = content_.Get();
  return content ? content->anchoredPosition : Vec2{};
}

// The index is only checked; what changes is the count. The caller's data must already match it,
// as visible entries are redrawn at once.
void ScrollList::AddChild(int index) {
  if (index >= 0) SetChildCount(childCount_ + 1);
}

void ScrollList::RemoveChild(int index) {
  if (index >= 0 && index < childCount_) SetChildCount(childCount_ - 1);
}

void RegisterScrollListComponent() {
  vk::engine::ComponentFactory::Register(
      "ScrollList",
      [](SceneObject& owner, const nlohmann::json& props, std::string& error) -> vk::engine::Component* {
        auto* list = owner.AddComponent<ScrollList>();
        auto num = [&](const char* key, float& out) {
          if (props.contains(key) && props[key].is_number()) out = props[key].get<float>();
        };
        if (props.value("arrangement", "Vertical") == "Horizontal") list->arrangement = ScrollList::Arrangement::Horizontal;
        const std::string h = props.value("horizontalAlign", "Left");
        list->horizontalAlign = h == "Middle" ? ScrollList::HorizontalAlign::Middle
                                : h == "Right" ? ScrollList::HorizontalAlign::Right
                                               : ScrollList::HorizontalAlign::Left;
        const std::string v = props.value("verticalAlign", "Top");
        list->verticalAlign = v == "Middle" ? ScrollList::VerticalAlign::Middle
                              : v == "Bottom" ? ScrollList::VerticalAlign::Bottom
                                              : ScrollList::VerticalAlign::Top;
        if (props.contains("maxPerLine") && props["maxPerLine"].is_number_integer()) {
          const int m = props["maxPerLine"].get<int>();
          list->SetMaxPerLine(m);
        }
        num("rowSpace", list->rowSpace);
        num("columuSpace", list->columuSpace);
        num("marginTop", list->marginTop);
        num("marginBottom", list->marginBottom);
        num("marginLeft", list->marginLeft);
        num("marginRight", list->marginRight);
        list->ForceRender = props.value("forceRender", false);
        list->HorizontalCenter = props.value("horizontalCenter", false);
        // Start replaces this with the owner's own size when that has a width.
        if (props.contains("viewPort") && props["viewPort"].is_array() && props["viewPort"].size() == 2)
          list->SetViewPort({props["viewPort"][0].get<float>(), props["viewPort"][1].get<float>()});
        if (props.contains("item")) {
          if (!props["item"].is_object()) {
            error = "ScrollList: \"item\" must be an object template";
            return nullptr;
          }
          std::string why;
          auto tpl = vk::engine::ParseObjectTemplate(props["item"].dump(), owner.Name() + "/item", why);
          if (!tpl) {
            error = "ScrollList: \"item\": " + why;
            return nullptr;
          }
          list->SetItem(std::move(*tpl));
        }
        return list;
      });
}

}  // namespace Vaskel
