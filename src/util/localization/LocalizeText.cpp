/*
 * Writes the text of a key into a Label, or into a TextMesh when the node has no label. The
 * configured id is resolved into one of three key spaces, while code can lay an override key with
 * arguments on top and later remove it. Enabling the component, setting an override and reverting
 * it all end in ApplyLocalizationChange, which picks the key, fetches and formats the text, and
 * passes it through the size tag and case changes before writing it.
 */
#include "util/localization/LocalizeText.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Node.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Label.h"
#include "util/localization/LocString.h"

REFLECT(LocalizeText) {
    r.OwnNode(false);
    r.Field("isSetInCode", &LocalizeText::isSetInCode);
    r.Field("alwaysUseEnglish", &LocalizeText::alwaysUseEnglish);
    r.Field("stringMod", &LocalizeText::stringMod);
    r.Field("localizeId", &LocalizeText::localizeId).OnChanged(&LocalizeText::ResolveLocalizeId);
    r.Property("key", &LocalizeText::keyText, &LocalizeText::setKeyText).TextKey();
    r.Field("targetText", &LocalizeText::targetText);
}

// At most one of the three keys ends up valid. Each later space is searched only when the earlier
// ones did not know the id, and all are reset first so that no key of a former id remains.
void LocalizeText::ResolveLocalizeId() {
    kivoId = LocString::IdAsKivoKey(localizeId);
    tavoId = LocKey::Tavo::INVALID_KEY;
    gameId = LocKey::Game::INVALID_KEY;
    if (kivoId == LocKey::Kivo::INVALID_KEY) tavoId = LocString::IdAsTavoKey(localizeId);
    if (kivoId == LocKey::Kivo::INVALID_KEY && tavoId == LocKey::Tavo::INVALID_KEY)
        gameId = LocString::IdAsGameKey(localizeId);
}

void LocalizeText::OnBeforeSerialize() {
    if (kivoId != LocKey::Kivo::INVALID_KEY)
        localizeId = int32_t(kivoId);
    else if (tavoId != LocKey::Tavo::INVALID_KEY)
        localizeId = int32_t(tavoId);
    else
        localizeId = int32_t(gameId);
}

std::string LocalizeText::keyText() const { return localizeId ? LocString::GetKeyName(localizeId) : std::string(); }

void LocalizeText::setKeyText(std::string_view text) {
    LocKey::Type type{};
    int32_t value = 0;
    localizeId = KivoLocalization::ParseKeyText(text, type, value) ? value : 0;
    // The assignment above is a plain member write, so the keys have to be resolved explicitly.
    ResolveLocalizeId();
}

void LocalizeText::OnEnabled() {
    SubscribeToLanguageEvents();
    // With isSetInCode the configured key is not applied on enabling; the target keeps its text
    // until code sets an override. An override already set is applied again.
    if ((!isSetInCode || isOverriden) && HasValidKey()) ApplyLocalizationChange();
}

// Looks only at the set of keys in force: while an override is active, a valid configured key does
// not count.
bool LocalizeText::HasValidKey() const {
    if (isOverriden)
        return kivoOverrideId != LocKey::Kivo::INVALID_KEY || tavoOverrideId != LocKey::Tavo::INVALID_KEY ||
               gameOverideId != LocKey::Game::INVALID_KEY;
    return kivoId != LocKey::Kivo::INVALID_KEY || tavoId != LocKey::Tavo::INVALID_KEY ||
           gameId != LocKey::Game::INVALID_KEY;
}

// Each overload clears the other two override keys, because FirstSet would otherwise prefer a Kivo
// key left by an earlier call. The flag must be set before applying, or the configured key would
// be shown.
void LocalizeText::SetOverrideId(LocKey::Kivo key, KivoFormatArgs args) {
    kivoOverrideId = key;
    tavoOverrideId = LocKey::Tavo::INVALID_KEY;
    gameOverideId = LocKey::Game::INVALID_KEY;
    overrideParams = std::move(args);
    isOverriden = true;
    ApplyLocalizationChange();
}
void LocalizeText::SetOverrideId(LocKey::Tavo key, KivoFormatArgs args) {
    kivoOverrideId = LocKey::Kivo::INVALID_KEY;
    tavoOverrideId = key;
    gameOverideId = LocKey::Game::INVALID_KEY;
    overrideParams = std::move(args);
    isOverriden = true;
    ApplyLocalizationChange();
}
void LocalizeText::SetOverrideId(LocKey::Game key, KivoFormatArgs args) {
    kivoOverrideId = LocKey::Kivo::INVALID_KEY;
    tavoOverrideId = LocKey::Tavo::INVALID_KEY;
    gameOverideId = key;
    overrideParams = std::move(args);
    isOverriden = true;
    ApplyLocalizationChange();
}
void LocalizeText::SetOverrideId(const LocString& key, KivoFormatArgs args) {
    if (key.KivoKey() != LocKey::Kivo::INVALID_KEY)
        SetOverrideId(key.KivoKey(), std::move(args));
    else if (key.TavoKey() != LocKey::Tavo::INVALID_KEY)
        SetOverrideId(key.TavoKey(), std::move(args));
    else
        SetOverrideId(key.GameKey(), std::move(args));
}

void LocalizeText::RevertOverride() {
    kivoOverrideId = LocKey::Kivo::INVALID_KEY;
    tavoOverrideId = LocKey::Tavo::INVALID_KEY;
    gameOverideId = LocKey::Game::INVALID_KEY;
    overrideParams.clear();
    isOverriden = false;
    ApplyLocalizationChange();
}

// An assigned targetText takes precedence over the node's own label. A label found on the node is
// remembered, but a failed search is not, so a label added later is still found.
Label* LocalizeText::FindTarget() {
    if (targetText) return targetText.get();
    Label* label = node().GetComponent<Label>();
    if (label) targetText = Ref<Label>(label);
    return label;
}

TextMesh* LocalizeText::FindWorldTarget() {
    if (worldText_) return worldText_.get();
    TextMesh* mesh = node().GetComponent<TextMesh>();
    if (mesh) worldText_ = Ref<TextMesh>(mesh);
    return mesh;
}

namespace {
// Falls through to the game key even when that is invalid, so the configured path checks
// HasValidKey before calling it.
int32_t FirstSet(LocKey::Kivo k, LocKey::Tavo t, LocKey::Game g) {
    if (k != LocKey::Kivo::INVALID_KEY) return int32_t(k);
    if (t != LocKey::Tavo::INVALID_KEY) return int32_t(t);
    return int32_t(g);
}
}  // namespace

void LocalizeText::ApplyLocalizationChange() {
    Label* label = FindTarget();
    // A node without a UI label may carry its text in the world.
    TextMesh* mesh = label ? nullptr : FindWorldTarget();
    if (!label && !mesh) {
        Log::Warning("LocalizeText on " + node().name() + " has no label to write to");
        return;
    }
    std::string text;
    if (isOverriden) {
        int32_t id = FirstSet(kivoOverrideId, tavoOverrideId, gameOverideId);
        // English text is paired with the invariant culture, so its arguments do not follow the
        // format of the selected language.
        if (alwaysUseEnglish)
            text = KivoLocalization::FormatStored(KivoLocalization::GetEnglishStringById(id), overrideParams,
                                                  Culture::Invariant());
        else
            text = KivoLocalization::FormatStored(KivoLocalization::GetTranslatedValueById(id), overrideParams,
                                                  KivoLocalization::cultureOrInvariant());
    } else {
        // Without a configured key the target keeps what it shows, which after RevertOverride is
        // the override's text.
        if (!HasValidKey()) return;
        int32_t id = FirstSet(kivoId, tavoId, gameId);
        text = alwaysUseEnglish ? KivoLocalization::GetEnglishStringById(id)
                                : KivoLocalization::GetTranslatedValueById(id);
    }
    // The shown text is read before it is overwritten, since WithModifiers may need to collect
    // size tags from it.
    if (label)
        label->setText(WithModifiers(label->text(), std::move(text)));
    else
        mesh->setText(WithModifiers(mesh->text(), std::move(text)));
}

std::string LocalizeText::WithModifiers(const std::string& shownText, std::string text) {
    if (text.find(SIZE_TAG) != std::string::npos) {
        if (!origSizeTagsCollected) CollectSizeTags(shownText);
        text = ApplySizeTags(text);
    }
    // The case change comes last and covers the whole string, markup included, so an inserted
    // "<size=40>" becomes "<SIZE=40>".
    if (stringMod == StringModification::ToUpper)
        text = Utf8::ToUpper(text);
    else if (stringMod == StringModification::ToLower)
        text = Utf8::ToLower(text);
    return text;
}

// Stores each tag without its terminator: "<size=40>Hi</size>" yields "<size=40". The flag is set
// even when nothing is found, so the collection runs only once and does not pick up tags from text
// written later.
void LocalizeText::CollectSizeTags(const std::string& authorText) {
    origSizeTagsCollected = true;
    origSizeTags.clear();
    size_t at = Str::IndexOfIgnoreCase(authorText, SIZE_TAG, 0);
    while (at != std::string::npos) {
        size_t end = authorText.find(TAG_TERMINATOR, at);
        if (end == std::string::npos) break;
        origSizeTags.push_back(authorText.substr(at, end - at));
        at = Str::IndexOfIgnoreCase(authorText, SIZE_TAG, at + 1);
    }
}

// Replaces the nth size tag of the text with the nth collected one: "<size=20>Hallo" becomes
// "<size=40>Hallo" when "<size=40" was collected. Tags beyond the collected count keep their own
// size.
std::string LocalizeText::ApplySizeTags(const std::string& text) const {
    std::string out = text;
    size_t at = Str::IndexOfIgnoreCase(out, SIZE_TAG, 0);
    for (size_t n = 0; at != std::string::npos && n < origSizeTags.size(); ++n) {
        size_t end = out.find(TAG_TERMINATOR, at);
        if (end == std::string::npos) break;
        out.replace(at, end - at, origSizeTags[n]);
        // Continues behind the inserted tag; starting at its beginning would find the same tag
        // again.
        at = Str::IndexOfIgnoreCase(out, SIZE_TAG, at + origSizeTags[n].size());
    }
    return out;
}

void LocalizeText::OnLanguageWillChange() {
    if (isSetInCode) return;
    if (Label* label = FindTarget())
        label->setText("");
    else if (TextMesh* mesh = FindWorldTarget())
        mesh->setText("");
}

void LocalizeText::OnLanguageChanged() { ApplyLocalizationChange(); }

void ParsedLocalizationInformation::AddLanguageValue(const std::string& code, const std::string& text) {
    if (_languageTranslations.contains(code)) {
        Log::Error(Format("Trying to add a translation for {0} to the '{1}' key when one already exists.", code, _key));
        return;
    }
    _languageTranslations.emplace(code, text);
}
