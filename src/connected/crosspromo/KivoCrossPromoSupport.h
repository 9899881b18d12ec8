#pragma once
#include <memory>
#include <string>

#include "engine/base/Shared.h"

class Texture;
template <class T>
class KivoFileLoadAsset;

/// What the promotions of the document share: their cached picture and their store page.
namespace kivo_crosspromo {
/// Loads the picture cached at `path` into `holder` (letting go of what it held); none, and an empty
/// holder, when there is no picture.
Shared<Texture> LoadCachedPicture(const std::string& path, std::unique_ptr<KivoFileLoadAsset<Texture>>& holder);
/// Lets go of the picture in `holder`.
void UnloadPicture(std::unique_ptr<KivoFileLoadAsset<Texture>>& holder);
/// Opens a store page of the document in the browser; an address that is not a web address is
/// refused, never run.
void OpenStorePage(const std::string& url);
}  // namespace kivo_crosspromo
