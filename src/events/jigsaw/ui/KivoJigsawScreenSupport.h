#pragma once
#include <functional>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class KivoJigsawEventInstance;
class KivoJigsawEventsManager;
class KivoJigsawPuzzleData;
class Lifetime;

/// What the jigsaw views share: the manager and its active event, countdowns, and UI input.
namespace KivoJigsawScreenSupport {
Ref<KivoJigsawEventsManager> Manager();
/// None without the manager or an active event.
Shared<KivoJigsawEventInstance> ActiveEvent();
Shared<KivoJigsawPuzzleData> CurrentPuzzle(const Shared<KivoJigsawEventInstance>& event);
/// Runs the step after that many seconds on the framework's timers; at once without them.
void After(float seconds, Delegate<void()> step);
/// Runs the step after that many frames.
void AfterFrames(int frames, Delegate<void()> step);
void DisableInput();
void EnableInput();
bool IsInputEnabled();
}  // namespace KivoJigsawScreenSupport

class Sprite;
class Texture;

namespace KivoJigsawScreenSupport {
/// The thumbnail and the full picture of puzzle `index` of the event; none when missing.
Shared<Sprite> PuzzleThumbnail(const Shared<KivoJigsawEventInstance>& event, int index);
Shared<Texture> PuzzlePicture(const Shared<KivoJigsawEventInstance>& event, int index);
}  // namespace KivoJigsawScreenSupport
