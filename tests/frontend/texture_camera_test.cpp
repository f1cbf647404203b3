#include <gtest/gtest.h>

#include <memory>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render_texture.h"
#include "engine/scene_object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_draw_list.h"
#include "engine/ui_graphic.h"
#include "engine/ui_rect_transform.h"
#include "engine/world_shapes.h"
#include "headless/texture_painter.h"

using namespace vk::engine;

namespace {

TEST(RenderTexture, SizeIsHeldInRangeAndWritesAreCutToIt) {
  EXPECT_EQ(RenderTexture(0, -3).Width(), 1);
  EXPECT_EQ(RenderTexture(9000, 2).Width(), RenderTexture::MaxSide);
  RenderTexture t(4, 3);
  EXPECT_EQ(t.Pixels().size(), 4u * 3u * 4u);
  EXPECT_EQ(t.GetPixel(1, 1).a, 0.0f) << "starts transparent";
  const auto before = t.Version();
  t.FillRect(-5, 2, 2, 9, {1, 0, 0, 1});
  EXPECT_GT(t.Version(), before);
  EXPECT_EQ(t.GetPixel(0, 2), (Color{1, 0, 0, 1}));
  EXPECT_EQ(t.GetPixel(1, 2), (Color{1, 0, 0, 1}));
  EXPECT_EQ(t.GetPixel(2, 2).a, 0.0f);
  EXPECT_EQ(t.GetPixel(0, 1).a, 0.0f);
  EXPECT_EQ(t.GetPixel(7, 7).a, 0.0f) << "outside reads transparent";
}

// A camera drawing into a texture sees in the texture's pixels, is left out of the
// screen's cameras, and the headless painter puts what it sees where it sees it.
TEST(TextureCamera, DrawsIntoItsTextureOnlyAndThePainterShowsWhatItSees) {
  Engine engine;
  auto& scene = engine.GetScene();
  auto* screenCam = scene.CreateObject("Main")->AddComponent<Camera>();
  auto* camObject = scene.CreateObject("Preview");
  camObject->GetTransform().SetPosition({100, 0, -5});
  auto* cam = camObject->AddComponent<Camera>();
  cam->targetTexture = std::make_shared<RenderTexture>(200, 100, "preview");
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 0, 0, 0};
  cam->cullingMask = 1u << 3;
  EXPECT_EQ(Camera::ScreenCameras(scene), std::vector<Camera*>{screenCam});
  EXPECT_EQ(Camera::TextureCameras(scene), std::vector<Camera*>{cam});
  const Rect px = cam->PixelRect();
  EXPECT_FLOAT_EQ(px.width, 200);
  EXPECT_FLOAT_EQ(px.height, 100);
  const Vec3 centre = cam->WorldToScreenPoint({100, 0, 0});
  EXPECT_NEAR(centre.x, 100, 1e-3);
  EXPECT_NEAR(centre.y, 50, 1e-3);

  auto* seen = scene.CreateObject("Seen");
  seen->SetLayer(3);
  seen->GetTransform().SetPosition({100, 0, 0});
  seen->AddComponent<MeshShape>()->color = {0, 1, 0, 1};
  auto* unseen = scene.CreateObject("OtherLayer");
  unseen->SetLayer(4);
  unseen->GetTransform().SetPosition({100, 0, -1});
  unseen->AddComponent<MeshShape>()->color = {1, 0, 0, 1};
  vk::frontend::PaintTextureCameras(scene);
  const auto& tex = *cam->targetTexture;
  EXPECT_EQ(tex.GetPixel(100, 50), (Color{0, 1, 0, 1}));
  EXPECT_EQ(tex.GetPixel(2, 2).a, 0.0f) << "cleared to the camera's transparent ground";
  // Moved out of view, it is gone from the next picture.
  seen->GetTransform().SetPosition({100, 0, -20});
  vk::frontend::PaintTextureCameras(scene);
  EXPECT_EQ(tex.GetPixel(100, 50).a, 0.0f);
}

TEST(RawImage, IsAnItemOfItsOwnKindInTheDrawList) {
  Engine engine;
  auto& scene = engine.GetScene();
  auto* root = scene.CreateObject("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  auto* picture = scene.CreateObject("Picture", root);
  auto* rt = picture->AddComponent<RectTransform>();
  rt->sizeDelta = {100, 100};
  auto* raw = picture->AddComponent<RawImage>();
  raw->texture = std::make_shared<RenderTexture>(8, 8);
  const UiDrawList list = BuildUiDrawList(scene, {1080, 1920});
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].kind, UiItemKind::RawImage);
  EXPECT_EQ(scene.GetComponent(list.items[0].graphic), raw);
}

}  // namespace
