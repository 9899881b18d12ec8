#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Event.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"

class Font;
class Sprite;
class SpriteSheet;

ENUM_NAMES(TextAlign, Left, Center, Right, Justified)
ENUM_NAMES(TextVerticalAlign, Top, Middle, Bottom)
ENUM_NAMES(TextOverflow, Overflow, Ellipsis, Truncate)

/// Text on a canvas: shaped with fallback fonts, wrapped, aligned, optionally auto-sized to its
/// rectangle, with rich-text tags, an outline and a shadow. Glyphs are rasterised at the
/// canvas's real pixel scale, so text is crisp at every window size. Labels let taps through
/// (raycastTarget off) unless a LabelLinks beside them makes <link> tags tappable.
class Label : public Graphic, public LayoutSource {
    CORVANE_OBJECT(Label, Graphic)
  public:
    const std::string& text() const { return text_; }
    void setText(std::string_view text);

    const Shared<Font>& font() const { return settings_.font; }
    void setFont(Shared<Font> font);
    float fontSize() const { return settings_.fontSize; }
    void setFontSize(float size);
    bool bold() const { return bold_; }
    void setBold(bool on);
    bool italic() const { return italic_; }
    void setItalic(bool on);
    bool richText() const { return settings_.richText; }
    void setRichText(bool on);
    bool wrap() const { return settings_.wrap; }
    void setWrap(bool on);
    bool autoSize() const { return settings_.autoSize; }
    void setAutoSize(bool on);
    float minSize() const { return settings_.minSize; }
    void setMinSize(float size);
    float maxSize() const { return settings_.maxSize; }
    void setMaxSize(float size);
    float lineSpacing() const { return settings_.lineSpacing; }
    void setLineSpacing(float spacing);
    float characterSpacing() const { return settings_.characterSpacing; }
    void setCharacterSpacing(float spacing);
    TextAlign alignment() const { return settings_.align; }
    void setAlignment(TextAlign a);
    TextVerticalAlign verticalAlignment() const { return settings_.verticalAlign; }
    void setVerticalAlignment(TextVerticalAlign a);
    TextOverflow overflow() const { return settings_.overflow; }
    void setOverflow(TextOverflow o);
    /// Outline and shadow; `setEffectPreset` copies a registered preset ("Outline", "Shadow", ...).
    const TextEffect& effect() const { return effect_; }
    void setEffect(const TextEffect& e);
    void setEffectPreset(std::string_view name);
    /// How many characters are shown from the start (typewriter effects); -1 for all.
    int maxVisibleCharacters() const { return maxVisible_; }
    void setMaxVisibleCharacters(int count);

    /// The laid-out text for the current rectangle (laid out again when stale).
    const TextLayout& layout();
    /// Size of the text as drawn, in units.
    Vector2 renderedSize();
    /// The font size used after auto-size.
    float appliedFontSize();
    /// Number of characters without tags.
    size_t characterCount();
    /// The link under a screen point, or empty.
    std::string LinkAt(Vector2 screenPoint, const Camera* camera);

    /// The sheet that inline sprites naming no sheet come from; without one (or when it lacks the
    /// name) the default sheet serves them.
    const Shared<SpriteSheet>& spriteSheet() const { return spriteSheet_; }
    void setSpriteSheet(Shared<SpriteSheet> sheet);
    /// The sprite an inline `<sprite>` tag shows: by the resolver when one is set and answers,
    /// else from the named sheet (`SpriteSheet::Find`), else this label's sheet, else the default.
    Shared<Sprite> ResolveSprite(std::string_view sheet, std::string_view name) const;
    /// One resolver for every label, asked first (sheet, name); null answers fall through to the
    /// sheets. Null removes it.
    using SpriteResolver = std::function<Shared<Sprite>(std::string_view sheet, std::string_view name)>;
    static void SetSpriteResolver(SpriteResolver resolver);

    Label();
    const Shared<Texture>& mainTexture() const override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override { return preferred_.x; }
    float preferredHeight() const override { return preferred_.y; }

  protected:
    void PopulateMesh(UIMesh& mesh) override;
    bool MeshOutdated() const override;
    void OnRectResized() override;

  private:
    void Changed(bool layoutToo = true);
    TextSettings EffectiveSettings() const;
    void EnsureLayout();
    void FillMesh(UIMesh& mesh);

    std::string text_;
    TextSettings settings_;
    TextEffect effect_;
    Shared<SpriteSheet> spriteSheet_;
    bool bold_ = false, italic_ = false;
    int maxVisible_ = -1;
    TextLayout layout_;
    bool layoutStale_ = true;
    Vector2 layoutBox_{-1, -1};
    Vector2 preferred_{0, 0};
    bool preferredStale_ = true;
    float preferredWidth_ = 0, unwrappedHeight_ = 0, wrappedHeight_ = 0, heightForWidth_ = -1;
    uint64_t atlasGeneration_ = 0;
    float builtPixelScale_ = 0;
};

/// Makes the <link> tags of the Label on its node tappable: a tap on one raises `onLinkClicked`
/// with the link's id (a tap elsewhere on the label does nothing).
class LabelLinks : public Behaviour, public PointerClickHandler {
    CORVANE_OBJECT(LabelLinks, Behaviour)
  public:
    Event<std::string> onLinkClicked;
    void OnPointerClick(PointerEvent& e) override;

  protected:
    void OnEnabled() override;
};
