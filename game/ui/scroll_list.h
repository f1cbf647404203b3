#pragma once
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object_template.h"
#include "engine/scene.h"

namespace vk::engine {
class RectTransform;
class ScrollRect;
class SceneObject;
}  // namespace vk::engine

namespace Vaskel {

// A virtualised list over a scroll view: entries are laid out in lines of maxPerLine,
// but only the lines that fit the view plus one exist as objects, reused as the list
// scrolls. Each object is named by the entry index it shows.
//
// Template properties: arrangement ("Horizontal" | "Vertical"), maxPerLine, rowSpace,
// columuSpace, horizontalAlign ("Left" | "Middle" | "Right"), verticalAlign ("Top" |
// "Middle" | "Bottom"), marginTop, marginBottom, marginLeft, marginRight, forceRender,
// horizontalCenter, item (the entry as an object template, built hidden below the list
// as the prototype whose rectangle gives the entry size; entries are built from it).
class ScrollList : public vk::engine::Component {
 public:
  enum class Arrangement { Horizontal = 0, Vertical = 1 };
  enum class HorizontalAlign { Left = 0, Middle = 1, Right = 2 };
  enum class VerticalAlign { Top = 0, Middle = 1, Bottom = 2 };

  const char* TypeName() const override { return "ScrollList"; }

  Arrangement arrangement = Arrangement::Vertical;
  float rowSpace = 0, columuSpace = 0;
  HorizontalAlign horizontalAlign = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Top;
  float marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
  bool ForceRender = false;
  bool HorizontalCenter = false;
  std::string itemPath;

  std::function<void(int index, vk::engine::SceneObject& child)> onItemRender;
  std::function<void()> onInitScrollList;
  // A horizontal list's entry that came to the middle of the view as it scrolled.
  std::function<void(int index)> onCentredEntryChanged;

  int MaxPerLine() const { return maxPerLine_; }
  // At least 1: a line of no entries would divide every layout step by zero.
  void SetMaxPerLine(int max);
  int ChildCount() const { return childCount_; }
  void SetChildCount(int value, bool forceRender = false);
  vk::engine::Vec2 ViewPort() const { return viewPort_; }
  void SetViewPort(vk::engine::Vec2 size);
  vk::engine::Vec2 ItemSize() const { return itemSize_; }
  vk::engine::SceneObject* Item() const { return item_.Get(); }
  // A template of no width or height logs an error and builds nothing.
  void SetItem(vk::engine::ObjectTemplate item);
  void SetArrangement(Arrangement value) { arrangement = value; }
  void SetHorizontal(HorizontalAlign value) { horizontalAlign = value; }
  void SetVerticle(VerticalAlign value) { verticalAlign = value; }

  void ReBuild();
  void UpdateRectItem(int curLineIndex, bool forceRender);
  void RefreshViewItem();
  void BackTop();
  void BackBottom();
  // Scrolls so the line of that entry comes first, as far as the content allows.
  void ScrollToEntry(int index);
  void SetCutContentPosition(vk::engine::Vec2 pos);
  vk::engine::Vec2 GetCutContentPosition() const;
  void AddChild(int index);
  void RemoveChild(int index);

  // The pool, in creation order.
  int PoolSize() const { return static_cast<int>(items_.size()); }
  vk::engine::SceneObject* PoolObject(int k) const { return items_[k].Get(); }
  int TotalLines() const { return mTotalCount_; }
  int CurrentLine() const;
  // The entry whose middle is nearest the view's middle along a horizontal list; -1
  // for a vertical or empty one.
  int CentredEntry() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  vk::engine::Vec2 EntryPosition(int index) const;
  int Lines() const;
  bool Valid() const;

  int maxPerLine_ = 1;
  bool maxPerLineSet_ = false;
  vk::engine::Ref<vk::engine::ScrollRect> scrollRect_;
  vk::engine::Ref<vk::engine::RectTransform> content_;
  vk::engine::ObjectRef item_;
  std::optional<vk::engine::ObjectTemplate> itemTemplate_;
  vk::engine::Vec2 viewPort_{};
  vk::engine::Vec2 itemSize_{};
  std::vector<vk::engine::ObjectRef> items_;
  int childCount_ = 0;
  int mTotalCount_ = 0;
  vk::engine::Vec2 startPos_{};
  int mScrollLineIndex_ = 0;
  int valueListener_ = -1;
  int centred_ = -1;
};

void RegisterScrollListComponent();

}  // namespace Vaskel
