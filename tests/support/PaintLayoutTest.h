// Fixture for end-to-end painting tests: the app's real screen layout, headless, with helpers to
// make one of the user's own drawings, open it and read its colour layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/DrawingCoordinates.h"
#include "app/ScreenLayout.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/ColorDescriptor.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/PaintBrushAsset.h"
#include "tessery/other/UtilitiesTexture.h"
#include "tests/support/GpuTest.h"
#include "tests/support/TestTextures.h"

namespace tessery::testing {

class PaintLayoutTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        layout = app::ScreenLayout::Build();
        layout.databaseController->Initialize();
        paint = layout.paintController;
    }
    void TearDown() override {
        layout.Destroy();
        GpuTest::TearDown();
    }

    template <class T>
    decltype(auto) Await(const engine::Task<T>& task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }));
        return task.Result();
    }

    engine::Ref<DrawingItem> NewDrawing(const std::string& name, int size = 64) { return Stored(BoxArt(size, name)); }
    // A drawing of the user's own, `size` pixels square, black where `ink(x, y)`, white elsewhere.
    engine::Ref<DrawingItem> NewDrawing(const std::string& name, int size, const std::function<bool(int, int)>& ink) {
        auto art = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, name);
        std::vector<engine::Color32> pixels(size_t(size) * size, engine::Color32(255, 255, 255, 255));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (ink(x, y)) pixels[size_t(y) * size + x] = engine::Color32(0, 0, 0, 255);
        art->SetPixels32(pixels);
        art->Apply();
        return Stored(art);
    }
    // `art` stored as a drawing of the user's own; the texture goes.
    engine::Ref<DrawingItem> Stored(const engine::Ref<engine::Texture2D>& art) {
        auto item = Await(layout.databaseController->SaveOriginalArtworkAsync(art));
        engine::Destroy(art);
        return item;
    }
    void Open(const engine::Ref<DrawingItem>& item) { Await(paint->InitializeAsync(item)); }
    // The colour the selected brush paints with next.
    void SelectColor(engine::Color32 color) {
        auto descriptor = std::make_shared<ColorDescriptor>();
        descriptor->isColor = true;
        descriptor->color = color;
        layout.brushFactory->SelectedBrush()->brushAsset->SetPrefferedColor(descriptor);
    }
    // A tap on texture pixel (x, y) with `color` as the brush's colour, the way the touch layer
    // makes it: stroke creation, then its end.
    bool Tap(int x, int y, engine::Color32 color) {
        SelectColor(color);
        if (!paint->ProccessStrokeCreation(app::ScreenPointOfTexturePixel(*paint, x, y))) return false;
        Await(paint->ProccessTheEndOfTheStroke());
        return true;
    }
    // A free-hand stroke through texture pixels with `color`, the way a drag makes it: stroke
    // creation at the first pixel, a frame and a point for each further one, then its end.
    bool Stroke(const std::vector<engine::Vector2Int>& pixels, engine::Color32 color) {
        SelectColor(color);
        if (!paint->ProccessStrokeCreation(app::ScreenPointOfTexturePixel(*paint, pixels[0].x, pixels[0].y)))
            return false;
        for (size_t i = 1; i < pixels.size(); ++i) {
            Step();
            paint->ProccessStrokePoint(app::ScreenPointOfTexturePixel(*paint, pixels[i].x, pixels[i].y));
        }
        Await(paint->ProccessTheEndOfTheStroke());
        return true;
    }
    engine::Color32 Layer(int x, int y) const { return paint->userPaintedTexture()->GetPixel32(x, y); }
    // What the GPU copy of `texture` holds.
    static std::vector<engine::Color32> GpuPixels(engine::Texture2D& texture) {
        auto target = engine::Texture2D::Create(texture.width(), texture.height());
        engine::Graphics::ReadPixels(texture, *target);
        auto pixels = target->GetPixels32();
        engine::Destroy(target);
        return pixels;
    }
    // What the screen shows of a side x side drawing, a pixel a texel: the material drawn as it
    // stands, splash and hint included.
    std::vector<engine::Color32> OnScreen(int side) {
        auto target =
            UtilitiesTexture::CreateEmptyRenderTexture(side, side, true, "screen", engine::RenderTextureFormat::ARGB32);
        engine::Graphics::Blit(nullptr, target, *paint->spriteMaterial, 0);
        auto picture = UtilitiesTexture::CreateTexture2D(side, side, "screen", engine::TextureFormat::RGBA32);
        engine::Graphics::ReadPixels(*target, *picture);
        engine::RenderTexture::ReleaseTemporary(target);
        engine::RenderTexture::SetActive(nullptr);
        auto pixels = picture->GetPixels32();
        engine::Destroy(picture);
        return pixels;
    }

    app::ScreenLayout layout;
    engine::Ref<PaintController> paint;
};

}  // namespace tessery::testing
