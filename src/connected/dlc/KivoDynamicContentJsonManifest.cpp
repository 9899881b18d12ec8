/*
 * Parses the content server's manifest text into plain structs, without judging whether an entry
 * is usable. FromJson checks the outer shape and hands each array entry to ReadPromo or
 * ReadBackground, which read their fields through the shared kMembers helper. Errors are thrown
 * and nothing here catches them, so one malformed entry rejects the whole text and the caller gets
 * no half-filled manifest.
 */
#include "connected/dlc/KivoDynamicContentJsonManifest.h"

#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "util/web/KivoJsonMembers.h"

namespace {

// The text names the document in the error messages of the helper.
const KivoJsonMembers kMembers("The downloadable-content manifest's");

[[noreturn]] void Fail(std::string_view key, std::string_view expected) { kMembers.Fail(key, expected); }
template <class T>
void Read(const JsonValue& json, std::string_view key, T& out) {
    kMembers.Read(json, key, out);
}
const JsonValue* Object(const JsonValue& json, std::string_view key) { return kMembers.Object(json, key); }
// Null stands for no array to read, and callers then leave their list empty.
const std::vector<JsonValue>* Array(const JsonValue& json, std::string_view key) {
    const JsonValue* v = kMembers.Array(json, key);
    return v ? &v->array() : nullptr;
}

// An absent crop stays distinct from one whose values are all 0, because CreateFromJson refuses a
// background without both crops.
std::optional<KivoDynamicContentJsonBgCropData> ReadCrop(const JsonValue& json, std::string_view key) {
    const JsonValue* c = Object(json, key);
    if (!c) return std::nullopt;
    KivoDynamicContentJsonBgCropData crop;
    Read(*c, "xOffset", crop.xOffset);
    Read(*c, "yOffset", crop.yOffset);
    Read(*c, "xScale", crop.xScale);
    Read(*c, "yScale", crop.yScale);
    return crop;
}

// Modes stay text here. CreateFromJson turns them into enum values, and an unknown one costs only
// that background.
KivoDynamicContentJsonBg ReadBackground(const JsonValue& json) {
    KivoDynamicContentJsonBg bg;
    Read(json, "name", bg.name);
    Read(json, "uniqueId", bg.uniqueId);
    Read(json, "thumbnailImage", bg.thumbnailImage);
    Read(json, "isActive", bg.isActive);
    Read(json, "isPremium", bg.isPremium);
    Read(json, "isPuzzleUnlock", bg.isPuzzleUnlock);
    Read(json, "displayOrder", bg.displayOrder);
    if (const JsonValue* main = Object(json, "mainAsset")) {
        // The optional must hold a value before its field is read. A mainAsset object without
        // asset1x therefore counts as present, with an empty string.
        bg.mainAsset.emplace();
        Read(*main, "asset1x", bg.mainAsset->asset1x);
    }
    Read(json, "scaleMode", bg.scaleMode);
    Read(json, "rotationMode", bg.rotationMode);
    Read(json, "portraitCropMode", bg.portraitCropMode);
    bg.cropPortrait = ReadCrop(json, "cropPortrait");
    Read(json, "landscapeCropMode", bg.landscapeCropMode);
    bg.cropLandscape = ReadCrop(json, "cropLandscape");
    return bg;
}

// Dates are kept as text; nothing here checks their form.
KivoDynamicContentJsonPromo ReadPromo(const JsonValue& json) {
    KivoDynamicContentJsonPromo p;
    Read(json, "promoId", p.promoId);
    Read(json, "popupMinDate", p.popupMinDate);
    Read(json, "popupMaxDate", p.popupMaxDate);
    Read(json, "popupTitle", p.popupTitle);
    Read(json, "popupBody", p.popupBody);
    Read(json, "popupImage", p.popupImage);
    Read(json, "badgeSettings", p.badgeSettings);
    if (const auto* ids = Array(json, "targetBackgrounds")) {
        for (const JsonValue& id : *ids) {
            // A number such as 7.5 or a quoted "7" fails the manifest; it is not rounded or
            // converted.
            if (!id.isInteger()) Fail("targetBackgrounds", "an array of whole numbers");
            p.targetBackgrounds.push_back(id.AsInt());
        }
    }
    return p;
}

}  // namespace

std::optional<KivoDynamicContentJsonManifest> KivoDynamicContentJsonManifest::FromJson(std::string_view text) {
    std::string error;
    std::optional<JsonValue> parsed = JsonValue::TryParse(text, &error);
    if (!parsed) throw FormatException(Format("The downloadable-content manifest is not JSON: {0}", error));
    // JSON null is valid text that carries no manifest, so it gives none, while an array or a
    // number throws below.
    if (parsed->isNull()) return std::nullopt;
    if (!parsed->isObject()) throw FormatException("The downloadable-content manifest is not a JSON object");
    KivoDynamicContentJsonManifest manifest;
    if (const auto* list = Array(*parsed, "promotions"))
        for (const JsonValue& entry : *list) {
            // Checked before the entry is read as an object with members.
            if (!entry.isObject()) Fail("promotions", "an array of objects");
            manifest.promotions.push_back(ReadPromo(entry));
        }
    if (const auto* list = Array(*parsed, "backgrounds"))
        for (const JsonValue& entry : *list) {
            if (!entry.isObject()) Fail("backgrounds", "an array of objects");
            manifest.backgrounds.push_back(ReadBackground(entry));
        }
    return manifest;
}
