#include "engine/ui_components.h"

#include <array>
#include <string>

#include "engine/camera.h"
#include "engine/component_factory.h"
#include "engine/layers.h"
#include "engine/particle_system.h"
#include "engine/scene_object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_grid_layout.h"
#include "engine/ui_input_field.h"
#include "engine/ui_rect_transform.h"
#include "engine/ui_scroll_rect.h"
#include "engine/ui_selectable.h"
#include "engine/ui_slider.h"
#include "engine/world_shapes.h"

namespace vk::engine {

namespace {

using Json = nlohmann::json;

// Reads the properties of one component; the first malformed one sets the error,
// which names the type and the property, and later reads are skipped.
class Props {
 public:
  // Null is accepted as a component without properties. The error string doubles as the state of
  // the reader, so it must be empty on entry; json and error are held by reference and must
  // outlive this object.
  Props(const char* type, const Json& json, std::string& error) : type_(type), json_(json), error_(error) {
    if (!json_.is_object() && !json_.is_null()) Fail("", "expected an object of properties");
  }
  bool Ok() const { return error_.empty(); }

  void Float(const char* name, float& out) {
    if (const Json* v = Find(name)) {
      if (v->is_number()) out = v->get<float>();
      else Fail(name, "expected a number");
    }
  }
  // Takes only JSON integers, so 2.0 is refused where Float would accept both 2 and 2.0.
  void Int(const char* name, int& out) {
    if (const Json* v = Find(name)) {
      if (v->is_number_integer()) out = v->get<int>();
      else Fail(name, "expected an integer");
    }
  }
  void Bool(const char* name, bool& out) {
    if (const Json* v = Find(name)) {
      if (v->is_boolean()) out = v->get<bool>();
      else Fail(name, "expected true or false");
    }
  }
  void String(const char* name, std::string& out) {
    if (const Json* v = Find(name)) {
      if (v->is_string()) out = v->get<std::string>();
      else Fail(name, "expected text");
    }
  }
  // Also false once an error is recorded, so blocks guarded by it are skipped after a failure.
  bool Has(const char* name) { return Find(name) != nullptr; }
  void Vector2(const char* name, Vec2& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
      out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    else if (v->is_object() && v->contains("x") && v->contains("y") && (*v)["x"].is_number() && (*v)["y"].is_number())
      out = {(*v)["x"].get<float>(), (*v)["y"].get<float>()};
    else
      Fail(name, "expected [x, y] or {\"x\":..,\"y\":..}");
  }
  void Colour(const char* name, Color& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_string()) {
      std::string hex = v->get<std::string>();
      std::string digits = hex.size() && hex[0] == '#' ? hex.substr(1) : hex;
      // Length and digits are checked up front, so text such as "#FF00" or "red" is reported
      // instead of reaching FromHex.
      bool ok = (digits.size() == 6 || digits.size() == 8) &&
                digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
      if (ok) out = Color::FromHex(hex.c_str());
      else Fail(name, "\"" + hex + "\" is not a colour \"RRGGBB\" or \"RRGGBBAA\"");
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
      // Alpha starts at 1, so a list of three numbers gives an opaque colour. The result goes to
      // out only after all entries have passed.
      std::array<float, 4> c{1, 1, 1, 1};
      for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number()) return Fail(name, "expected numbers in the colour list");
        c[i] = (*v)[i].get<float>();
      }
      out = {c[0], c[1], c[2], c[3]};
    } else {
      Fail(name, "expected a hex colour text or [r, g, b, a]");
    }
  }
  // Accepts a name or its index. The position in names becomes the enum value, so the list must
  // follow the enum's declaration order, starting at 0: "Tiled" third in a list is stored as 2.
  template <class E, size_t N>
  void Enum(const char* name, E& out, const std::array<const char*, N>& names) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_string()) {
      for (size_t i = 0; i < N; ++i)
        if (v->get<std::string>() == names[i]) {
          out = static_cast<E>(i);
          return;
        }
    } else if (v->is_number_integer() && v->get<int>() >= 0 && v->get<size_t>() < N) {
      out = static_cast<E>(v->get<int>());
      return;
    }
    // Reached for an unknown name, an index out of range or a wrong JSON type; the message lists
    // the accepted names.
    std::string allowed;
    for (auto* n : names) allowed += std::string(allowed.empty() ? "" : ", ") + n;
    Fail(name, "expected one of " + allowed);
  }
  void Pad(const char* name, Padding& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (!v->is_object()) return Fail(name, "expected {\"left\":..,\"right\":..,\"top\":..,\"bottom\":..}");
    // The two arrays run in parallel and must keep the same order. Sides that are not given keep
    // their value, so {"left": 4} changes the left side only.
    float* fields[] = {&out.left, &out.right, &out.top, &out.bottom};
    const char* names[] = {"left", "right", "top", "bottom"};
    for (int i = 0; i < 4; ++i)
      if (auto it = v->find(names[i]); it != v->end()) {
        if (!it->is_number()) return Fail(std::string(name) + "." + names[i], "expected a number");
        *fields[i] = it->get<float>();
      }
  }
  void RectValue(const char* name, Rect& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_array() && v->size() == 4) {
      std::array<float, 4> r{};
      for (size_t i = 0; i < 4; ++i) {
        if (!(*v)[i].is_number()) return Fail(name, "expected [x, y, width, height]");
        r[i] = (*v)[i].get<float>();
      }
      out = {r[0], r[1], r[2], r[3]};
    } else {
      Fail(name, "expected [x, y, width, height]");
    }
  }
  // An integer of layer bits, or a list of layer names that must all be known.
  void Mask(const char* name, uint32_t& out) {
    const Json* v = Find(name);
    if (!v) return;
    if (v->is_number_integer()) {
      // Goes through 64 bits so that both ways of writing a full mask work: -1 and 4294967295 each
      // become all 32 bits set.
      out = static_cast<uint32_t>(v->get<int64_t>());
    } else if (v->is_array()) {
      // Gathered locally, so an unknown name leaves out untouched. A list with layers 0 and 3
      // gives binary 1001, and an empty list gives a mask of no layers.
      uint32_t mask = 0;
      for (auto& e : *v) {
        int layer = e.is_string() ? LayerTable::NameToLayer(e.get<std::string>()) : -1;
        if (layer < 0) return Fail(name, "unknown layer " + e.dump());
        mask |= LayerBit(layer);
      }
      out = mask;
    } else {
      Fail(name, "expected layer bits or a list of layer names");
    }
  }
  // Keeps the first failure and ignores later ones, so the message points at the earliest problem.
  // It reads like "Image.fillOrigin: expected an integer", without the property part when name is
  // empty.
  void Fail(const std::string& name, const std::string& what) {
    if (!error_.empty()) return;
    error_ = std::string(type_) + (name.empty() ? "" : "." + name) + ": " + what;
  }

 private:
  // Returns null for a missing property and also after any error. The readers treat both as
  // nothing to do, which is how one failure silences the rest.
  const Json* Find(const char* name) {
    if (!Ok() || !json_.is_object()) return nullptr;
    auto it = json_.find(name);
    return it == json_.end() ? nullptr : &*it;
  }
  const char* type_;
  const Json& json_;
  std::string& error_;
};

// The order must match the enums read with it, because Enum stores the index.
constexpr std::array<const char*, 9> kAnchors{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                               "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

// UI components live on objects with a RectTransform; one is added when the template
// does not list it first, so a control is never left without a rectangle.
void EnsureRect(SceneObject& o) {
  if (!o.GetComponent<RectTransform>()) o.AddComponent<RectTransform>();
}

void ReadGraphic(Props& p, Graphic& g) {
  p.Colour("color", g.color);
  p.Bool("raycastTarget", g.raycastTarget);
}

// The graphic is kept as a path only when one is given, so leaving it out does not overwrite the
// existing setting.
void ReadSelectable(Props& p, Selectable& s) {
  p.Bool("interactable", s.interactable);
  p.Colour("normalColor", s.normalColor);
  p.Colour("pressedColor", s.pressedColor);
  p.Colour("disabledColor", s.disabledColor);
  std::string target;
  p.String("targetGraphic", target);
  if (!target.empty()) s.SetTargetGraphicPath(target);
}

// The fill function must work on a T that belongs to no object and must not touch anything beyond
// that component, because it also runs on the probe. The ui flag asks for a RectTransform on the
// object before the component is added.
template <class T, class Fill>
void Define(const char* type, bool ui, Fill fill) {
  ComponentFactory::Register(type, [type, ui, fill](SceneObject& o, const Json& json, std::string& error) -> Component* {
    // Props treats a non-empty string as a failure already seen, so text left by an earlier call
    // would make it skip all reads.
    error.clear();
    // Properties are checked before anything is added, so a bad template leaves the
    // object as it was.
    T probe;
    Props check(type, json, error);
    fill(check, probe);
    if (!error.empty()) return nullptr;
    if (ui) EnsureRect(o);
    T* c = o.AddComponent<T>();
    // A second reader over the same JSON fills the real component; the probe is discarded rather
    // than copied.
    Props p(type, json, error);
    fill(p, *c);
    return c;
  });
}

}  // namespace

void RegisterUiComponents() {
  Define<RectTransform>("RectTransform", false, [](Props& p, RectTransform& r) {
    p.Vector2("anchorMin", r.anchorMin);
    p.Vector2("anchorMax", r.anchorMax);
    p.Vector2("pivot", r.pivot);
    p.Vector2("anchoredPosition", r.anchoredPosition);
    p.Vector2("sizeDelta", r.sizeDelta);
    Vec2 v;
    if (p.Has("offsetMin")) { v = r.OffsetMin(); p.Vector2("offsetMin", v); r.SetOffsetMin(v); }
    if (p.Has("offsetMax")) { v = r.OffsetMax(); p.Vector2("offsetMax", v); r.SetOffsetMax(v); }
  });
  Define<Canvas>("Canvas", true, [](Props& p, Canvas& c) {
    p.Enum("renderMode", c.renderMode, std::array<const char*, 2>{"ScreenSpaceOverlay", "ScreenSpaceCamera"});
    p.Int("sortingOrder", c.sortingOrder);
    p.Bool("overrideSorting", c.overrideSorting);
    p.Float("planeDistance", c.planeDistance);
    std::string camera;
    p.String("camera", camera);
    if (!camera.empty()) c.SetCameraPath(camera);
  });
  Define<CanvasGroup>("CanvasGroup", true, [](Props& p, CanvasGroup& g) {
    p.Float("alpha", g.alpha);
    p.Bool("interactable", g.interactable);
    p.Bool("blocksRaycasts", g.blocksRaycasts);
    p.Bool("ignoreParentGroups", g.ignoreParentGroups);
  });
  Define<CanvasScaler>("CanvasScaler", true, [](Props& p, CanvasScaler& s) {
    p.Enum("uiScaleMode", s.uiScaleMode, std::array<const char*, 2>{"ConstantPixelSize", "ScaleWithScreenSize"});
    p.Vector2("referenceResolution", s.referenceResolution);
    p.Float("matchWidthOrHeight", s.matchWidthOrHeight);
    p.Float("scaleFactor", s.scaleFactor);
  });
  Define<RectMask>("RectMask", true, [](Props&, RectMask&) {});
  Define<Image>("Image", true, [](Props& p, Image& i) {
    ReadGraphic(p, i);
    p.String("sprite", i.sprite);
    p.Enum("type", i.type, std::array<const char*, 4>{"Simple", "Sliced", "Tiled", "Filled"});
    p.Enum("fillMethod", i.fillMethod,
           std::array<const char*, 5>{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
    p.Int("fillOrigin", i.fillOrigin);
    float amount = i.FillAmount();
    p.Float("fillAmount", amount);
    i.SetFillAmount(amount);
    p.Bool("fillClockwise", i.fillClockwise);
    p.Bool("preserveAspect", i.preserveAspect);
  });
  Define<RawImage>("RawImage", true, [](Props& p, RawImage& i) { ReadGraphic(p, i); });
  Define<Text>("Text", true, [](Props& p, Text& t) {
    ReadGraphic(p, t);
    p.String("text", t.text);
    p.String("font", t.font);
    p.Int("fontSize", t.fontSize);
    p.Enum("alignment", t.alignment, kAnchors);
    p.Enum("horizontalOverflow", t.horizontalOverflow, std::array<const char*, 2>{"Wrap", "Overflow"});
    p.Enum("verticalOverflow", t.verticalOverflow, std::array<const char*, 2>{"Truncate", "Overflow"});
    p.Float("lineSpacing", t.lineSpacing);
    p.Bool("richText", t.richText);
    p.Bool("resizeTextForBestFit", t.resizeTextForBestFit);
  });
  Define<Button>("Button", true, [](Props& p, Button& b) { ReadSelectable(p, b); });
  Define<Toggle>("Toggle", true, [](Props& p, Toggle& t) {
    ReadSelectable(p, t);
    bool on = t.IsOn();
    p.Bool("isOn", on);
    t.SetIsOnWithoutNotify(on);  // before the graphic path: the check mark may not exist yet
    std::string graphic;
    p.String("graphic", graphic);
    if (!graphic.empty()) t.SetGraphicPath(graphic);
  });
  Define<Slider>("Slider", true, [](Props& p, Slider& s) {
    ReadSelectable(p, s);
    float lo = s.MinValue(), hi = s.MaxValue(), value = s.Value();
    bool whole = s.WholeNumbers();
    p.Float("minValue", lo);
    p.Float("maxValue", hi);
    p.Float("value", value);
    p.Bool("wholeNumbers", whole);
    p.Enum("direction", s.direction,
           std::array<const char*, 4>{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    s.SetRange(lo, hi);
    s.SetWholeNumbers(whole);
    s.SetValueWithoutNotify(value);
    std::string fill, handle;
    p.String("fillRect", fill);
    p.String("handleRect", handle);
    if (!fill.empty()) s.SetFillRectPath(fill);
    if (!handle.empty()) s.SetHandleRectPath(handle);
  });
  Define<InputField>("InputField", true, [](Props& p, InputField& f) {
    ReadSelectable(p, f);
    p.Int("characterLimit", f.characterLimit);
    p.Bool("freeText", f.freeText);
    std::string text, textComponent;
    p.String("text", text);
    if (!text.empty()) f.SetText(text);
    p.String("textComponent", textComponent);  // shown from Start, once children exist
    if (!textComponent.empty()) f.SetTextComponentPath(textComponent);
  });
  Define<ScrollRect>("ScrollRect", true, [](Props& p, ScrollRect& s) {
    p.Bool("horizontal", s.horizontal);
    p.Bool("vertical", s.vertical);
    p.Bool("clipping", s.clipping);
    std::string content, viewport;
    p.String("content", content);
    p.String("viewport", viewport);
    if (!content.empty()) s.SetContentPath(content);
    if (!viewport.empty()) s.SetViewportPath(viewport);
  });
  Define<GridLayoutGroup>("GridLayoutGroup", true, [](Props& p, GridLayoutGroup& g) {
    p.Vector2("cellSize", g.cellSize);
    p.Vector2("spacing", g.spacing);
    p.Pad("padding", g.padding);
    p.Enum("startCorner", g.startCorner, std::array<const char*, 4>{"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
    p.Enum("startAxis", g.startAxis, std::array<const char*, 2>{"Horizontal", "Vertical"});
    p.Enum("constraint", g.constraint, std::array<const char*, 3>{"Flexible", "FixedColumnCount", "FixedRowCount"});
    p.Int("constraintCount", g.constraintCount);
    if (g.constraintCount < 1) p.Fail("constraintCount", "must be 1 or more");
    p.Enum("childAlignment", g.childAlignment, kAnchors);
  });
  Define<Camera>("Camera", false, [](Props& p, Camera& c) {
    p.Bool("orthographic", c.orthographic);
    p.Float("fieldOfView", c.fieldOfView);
    p.Float("orthographicSize", c.orthographicSize);
    p.Float("nearClipPlane", c.nearClipPlane);
    p.Float("farClipPlane", c.farClipPlane);
    p.Enum("clearFlags", c.clearFlags, std::array<const char*, 4>{"Skybox", "SolidColor", "Depth", "Nothing"});
    p.Colour("backgroundColor", c.backgroundColor);
    p.Float("depth", c.depth);
    p.RectValue("rect", c.rect);
    p.Mask("cullingMask", c.cullingMask);
  });
  Define<MeshShape>("MeshShape", false, [](Props& p, MeshShape& m) {
    p.Enum("shape", m.shape, std::array<const char*, 6>{"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"});
    p.Colour("color", m.color);
    p.String("material", m.material);
    p.String("texture", m.texture);
  });
  Define<Text3D>("Text3D", false, [](Props& p, Text3D& t) {
    p.String("text", t.text);
    p.String("font", t.font);
    p.Float("fontSize", t.fontSize);
    p.Colour("color", t.color);
    p.Enum("alignment", t.alignment, kAnchors);
  });
  Define<SpriteRenderer>("SpriteRenderer", false, [](Props& p, SpriteRenderer& s) {
    p.String("sprite", s.sprite);
    p.Colour("color", s.color);
    p.Int("sortingOrder", s.sortingOrder);
    p.Bool("flipX", s.flipX);
    p.Bool("flipY", s.flipY);
  });
  Define<ParticleSystem>("ParticleSystem", false, [](Props& p, ParticleSystem& s) {
    p.Float("duration", s.duration);
    p.Bool("loop", s.loop);
    p.Bool("playOnAwake", s.playOnAwake);
    p.Float("emissionRate", s.emissionRate);
    p.Int("burstCount", s.burstCount);
    p.Float("startLifetime", s.startLifetime);
    p.Float("startSize", s.startSize);
    p.Float("startSpeed", s.startSpeed);
    p.Colour("startColor", s.startColor);
    p.Int("maxParticles", s.maxParticles);
    p.Float("gravity", s.gravity);
  });
}

}  // namespace vk::engine
