#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Behaviour.h"
#include "engine/text/TextLayout.h"

class Font;
class Material;

/// Text in the world (over the table, on cards in 3D): laid out like a label in a box of
/// `size` world units around the node's origin (at `pivot`), facing -z like a quad. Glyphs are
/// rasterised for the pixel size they cover on the camera drawing them, so they stay crisp as
/// they come closer.
class TextMesh : public Behaviour, public DrawSource {
    CORVANE_OBJECT(TextMesh, Behaviour)
  public:
    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    /// Font size and other settings; size is in world units.
    const TextSettings& settings() const { return settings_; }
    void setSettings(const TextSettings& s);
    float fontSize() const { return settings_.fontSize; }
    void setFontSize(float size);
    const Shared<Font>& font() const { return settings_.font; }
    void setFont(Shared<Font> font);
    Vector2 size() const { return size_; }
    /// The box; 0 on an axis leaves the text unbounded on it.
    void setSize(Vector2 size);
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 pivot);
    const Color& color() const { return color_; }
    void setColor(const Color& c);
    TextEffect effect;
    /// Null: the default UI material.
    Shared<Material> material;
    int sortingOrder = 0;

    const TextLayout& layout();

    int drawLayer() const override;
    void Draw(DrawContext& context) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void Rebuild(float pixelScale);

    std::string text_;
    TextSettings settings_;
    Vector2 size_{0, 0};
    Vector2 pivot_{0.5f, 0.5f};
    Color color_ = Color::white();
    TextLayout layout_;
    bool layoutStale_ = true, meshStale_ = true;
    float builtScale_ = 0;
    uint64_t builtGeneration_ = 0;
    std::vector<DrawVertex> vertices_;  // local space
    std::vector<uint32_t> indices_;
    std::vector<DrawVertex> world_;
};
