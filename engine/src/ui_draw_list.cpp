#include "engine/ui_draw_list.h"

#include <algorithm>
#include <unordered_set>

#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_grid_layout.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_scroll_rect.h"
#include "engine/ui_selectable.h"
#include "ui_geometry.h"

namespace vk::engine {

namespace {

struct Group {
  int overlay = 1;     // overlays draw after camera canvases
  float cameraDepth = 0;
  int sortingOrder = 0;
  int sequence = 0;    // hierarchy order of the canvas
  std::vector<UiDrawItem> items;
};

// State inherited along one branch of the hierarchy. A group of -1 means no canvas has been met
// yet, so nothing is drawn, and clip has meaning only while clipped is true.
struct Context {
  UiFrame frame;
  bool hasFrame = false;
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
  int group = -1;
};

class Builder {
 public:
  Builder(Scene& scene, Vec2 screen) : scene_(scene), screen_(screen) {}

  UiDrawList Build() {
    // Clipping objects are known before the walk, since a scroll view names its
    // viewport, which may be any object below it.
    scene_.ForEachObject([&](SceneObject& o) {
      if (!o.ActiveInHierarchy()) return;
      for (auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        // SetLayout writes the children's anchors, sizes and positions, so it has to run before
        // Visit computes frames from them.
        if (auto* grid = dynamic_cast<GridLayoutGroup*>(c.get())) grid->SetLayout();
        if (dynamic_cast<RectMask*>(c.get())) clippers_.insert(o.GetHandle().index);
        if (auto* scroll = dynamic_cast<ScrollRect*>(c.get()); scroll && scroll->clipping)
          if (RectTransform* vp = scroll->Viewport()) clippers_.insert(vp->Owner().GetHandle().index);
      }
    });
    for (SceneObject* root : scene_.Roots()) Visit(*root, Context{});
    // Camera groups come first, ordered by camera depth, then the overlay groups. A camera canvas
    // with sortingOrder 10 therefore still precedes an overlay with sortingOrder 0. Items inside a
    // group keep the order of the walk.
    std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
      if (a.overlay != b.overlay) return a.overlay < b.overlay;
      if (a.overlay == 0 && a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      return a.sequence < b.sequence;
    });
    UiDrawList list;
    for (auto& g : groups_)
      for (auto& item : g.items) list.items.push_back(std::move(item));
    return list;
  }

 private:
  void Visit(SceneObject& o, Context ctx) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    auto* canvas = o.GetComponent<Canvas>();
    if (canvas && !canvas->Enabled()) return;  // a disabled canvas hides its tree
    auto* rt = o.GetComponent<RectTransform>();

    if (canvas && ctx.group < 0) {
      ctx.group = NewGroup(*canvas);
      ctx.frame = RootCanvasFrame(rt, *canvas, screen_);
      ctx.hasFrame = true;
    } else if (rt) {
      ctx.frame = ChildFrame(*rt, ctx.hasFrame ? ctx.frame : UiFrame{});
      ctx.hasFrame = true;
      if (canvas && canvas->overrideSorting) ctx.group = NewGroup(*canvas);
    }

    if (auto* cg = o.GetComponent<CanvasGroup>(); cg && cg->Enabled()) {
      float a = std::clamp(cg->alpha, 0.0f, 1.0f);
      ctx.alpha = cg->ignoreParentGroups ? a : ctx.alpha * a;
      ctx.blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : ctx.blocks && cg->blocksRaycasts;
    }

    if (ctx.group >= 0 && rt) {
      Rect screenRect = ToScreenRect(ctx.frame, screen_.y);
      for (auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled()) continue;
        UiDrawItem item;
        item.kind = dynamic_cast<Text*>(g)       ? UiItemKind::Text
                    : dynamic_cast<RawImage*>(g) ? UiItemKind::RawImage
                                                 : UiItemKind::Image;
        item.object = o.GetHandle();
        item.graphic = g->GetHandle();
        item.screenRect = screenRect;
        item.clipped = ctx.clipped;
        item.clipRect = ctx.clip;
        item.alpha = ctx.alpha * g->color.a;
        item.color = g->color;
        if (auto* sel = o.GetComponentInParent<Selectable>(); sel && sel->TargetGraphic() == g) {
          Color t = sel->Tint();
          item.color = {item.color.r * t.r, item.color.g * t.g, item.color.b * t.b, item.color.a};
          item.alpha *= t.a;
        }
        item.color.a = item.alpha;
        item.pixelScale = ctx.frame.scale;
        item.raycastTarget = g->raycastTarget && ctx.blocks;
        item.sortingOrder = groups_[ctx.group].sortingOrder;
        groups_[ctx.group].items.push_back(item);
      }
      if (clippers_.count(o.GetHandle().index)) {
        ctx.clip = ctx.clipped ? Intersect(ctx.clip, screenRect) : screenRect;
        ctx.clipped = true;
      }
    }
    for (SceneObject* child : o.Children()) Visit(*child, ctx);
  }

  // Returns an index, not a pointer, because groups_ may reallocate as it grows. The climb runs to
  // the topmost enabled canvas, which settles overlay or camera depth, while sortingOrder comes
  // from the canvas passed in.
  int NewGroup(const Canvas& canvas) {
    Group g;
    const Canvas* root = &canvas;
    for (SceneObject* p = canvas.Owner().Parent(); p; p = p->Parent())
      if (auto* c = p->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    if (root->renderMode == CanvasRenderMode::ScreenSpaceCamera && root->GetCamera()) {
      g.overlay = 0;
      g.cameraDepth = root->GetCamera()->depth;
    }
    g.sortingOrder = canvas.sortingOrder;
    g.sequence = static_cast<int>(groups_.size());
    groups_.push_back(std::move(g));
    return static_cast<int>(groups_.size()) - 1;
  }

  Scene& scene_;
  Vec2 screen_;
  std::vector<Group> groups_;
  std::unordered_set<uint32_t> clippers_;
};

}  // namespace

UiDrawList BuildUiDrawList(Scene& scene, Vec2 screenSize) { return Builder(scene, screenSize).Build(); }

const UiDrawItem* HitTest(const UiDrawList& list, Vec2 p) {
  // Walks backwards so that the item drawn last wins. The result points into the list and holds
  // only as long as its items stay in place.
  for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
    if (!it->raycastTarget || !it->screenRect.Contains(p)) continue;
    if (it->clipped && !it->clipRect.Contains(p)) continue;
    return &*it;
  }
  return nullptr;
}

std::optional<Rect> ScreenRectOf(const RectTransform& rect) { return rect.GetScreenRect(); }

std::optional<Rect> ScreenRectOf(Scene& scene, std::string_view path) {
  SceneObject* o = scene.Find(path);
  if (!o) return std::nullopt;
  auto* rt = o->GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  return rt->GetScreenRect();
}

}  // namespace vk::engine
