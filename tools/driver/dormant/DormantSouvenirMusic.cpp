// The souvenir event's map plays its week's music through a music manager, as a game that ran the
// event would hold one. The travel event's node brings one and ticks it; laid without it, the
// souvenir event makes its own and ticks it here.
#include <algorithm>

#include "dormant/Dormant.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "util/audio/KivoMusicManager.h"

namespace {

constexpr const char* PROVIDER = "data/events/souvenir/SouvenirMusicProvider";

// The travel event, when laid, ticks the music manager itself.
bool TicksMusicHere() {
    const auto& laid = Dormant::Laid();
    return std::find(laid.begin(), laid.end(), "travel") == laid.end();
}

}  // namespace

CORVANE_DORMANT(souvenir, {
                              .setUp =
                                  [](Node& node) {
                                      if (KivoMusicManager::instance()) return;
                                      // The music manager wants its provider before it wakes.
                                      Node* music = Node::Create("MusicManager", &node);
                                      music->SetActive(false);
                                      music->AddComponent<KivoMusicManager>()->LoadMusicProvider(
                                          Resources::Load<KivoMusicProviderBaseSO>(PROVIDER));
                                      music->SetActive(true);
                                  },
                              .firstUpdate =
                                  [] {
                                      if (!TicksMusicHere()) return;
                                      if (Ref<KivoMusicManager> music = KivoMusicManager::instance())
                                          music->DoFirstUpdate();
                                  },
                              .update =
                                  [](KivoTimeVals t) {
                                      if (!TicksMusicHere()) return;
                                      if (KivoMusicManager* music = KivoMusicManager::current()) music->DoUpdate(t);
                                  },
                          });
