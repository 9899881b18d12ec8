/*
 * Fills an events hub with made-up events whose dates are set relative to the moment of start-up,
 * so that running, upcoming and finished ones can all be seen. The setup hook adds the sample
 * manager to the node tree, and the first-update hook has it build its samples, then registers it
 * with the hub. Each sample row becomes a definition and an instance, and the instance's progress
 * decides its reward tier. That tier in turn picks the badge's colour and border. Later frames
 * tick the sample manager before the hub.
 */
#include "dormant/EventsHubSamples.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"

REFLECT(SampleEventDefinition) {}
REFLECT(SampleEventDefinitions) {}
REFLECT(SampleEventsManager) {}

namespace {
// Names are relative to the hub's art folder and may hold a subfolder: "samples/lantern" loads
// "art/events/hub/samples/lantern".
Shared<Sprite> Art(std::string_view name) {
    return Resources::TryLoad<Sprite>(std::string("art/events/hub/") + std::string(name));
}

const Color SILVER{0.78f, 0.80f, 0.84f, 1};
const Color GOLD{0.95f, 0.71f, 0.24f, 1};

// Tiers used here are 0 for none, 1 for silver and 2 for gold. A null status counts as 0, so the
// badge methods can be called without one.
int TierOf(const KivoIEventRewardsStatus* status) { return status ? status->GetCurrentRewardStatusValue() : 0; }

struct Sample {
    int id;
    const char* nameKey;
    const char* icon;
    Color header;
    Color footer;
    // Offsets in days from now, negative for the past. An end of 1 + 4.0 / 24 is one day and four
    // hours ahead, and 22.5 / 24 is 22 and a half hours ahead.
    double startDays, endDays;
    // The badge number goes to hubBadge for running samples only; the archived loop does not read
    // it.
    int levels, progress, badge;
};
}  // namespace

Shared<Sprite> SampleEventAssets::eventHubIconShadow() const { return Art("icon_shadow"); }
Shared<Sprite> SampleEventAssets::eventHubLockedOverlay() const { return {}; }
Shared<Sprite> SampleEventAssets::eventHubIconBarEmptyIcon() const { return Art("samples/bar_empty"); }
// The index is ignored, so every filled step of the bar gets the same icon.
Shared<Sprite> SampleEventAssets::GetEventHubBarIcon(int32_t) const { return Art("samples/bar_full"); }

Shared<Sprite> SampleBadgeReward::GetBadgeSprite(const KivoIEventDefinition&, const KivoIEventRewardsStatus*) const {
    return Art("badge");
}
Shared<Sprite> SampleBadgeReward::GetBadgeBorderSprite(const KivoIEventDefinition&,
                                                       const KivoIEventRewardsStatus* status) const {
    // The border appears from tier 2 on, the same threshold that turns the badge gold. Keep the
    // two in step.
    return TierOf(status) >= 2 ? Art("badge_border") : Shared<Sprite>();
}
Color SampleBadgeReward::GetBadgeColor(const KivoIEventDefinition&, const KivoIEventRewardsStatus* status) const {
    return TierOf(status) >= 2 ? GOLD : SILVER;
}
// Gold whatever the tier: below tier 2 there is no border sprite to tint.
Color SampleBadgeReward::GetBadgeBorderColor(const KivoIEventDefinition&, const KivoIEventRewardsStatus*) const {
    return GOLD;
}

// The keys must match those in LoadMyData, or a saved value comes back as its default.
void SampleRewardsStatus::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt("Tier", tier);
    writer.SetBool("New", newlyEarned);
    writer.SetDateTime("Earned", earnedDate);
}

void SampleRewardsStatus::LoadMyData(KivoIStorageReader& reader) {
    tier = reader.GetInt("Tier", 0);
    newlyEarned = reader.GetBool("New", false);
    earnedDate = reader.GetDateTime("Earned", DateTime::MinValue);
}

// The definition must not be null, since its dates are read at once. They are copied into the
// instance here, so a later change to the definition's dates does not move the event.
SampleEventInstance::SampleEventInstance(Shared<SampleEventDefinition> definition) : KivoEventInstance(definition) {
    SetEventStartTime(definition->start);
    SetEventEndTime(definition->end);
}

int SampleEventInstance::GetNumberOfLevelsInEvent() const {
    auto definition = eventDefinition();
    // Without a definition the event counts 10 levels.
    return definition ? definition->levels : 10;
}

void SampleEventsManager::MakeSamples() {
    // Read once, so that all samples are placed around the same instant.
    const DateTime now = KivoDateTime::Now();
    const Sample running[] = {
        {1,
         "Kivo.EVENTS_SAMPLE_LANTERNS",
         "lantern",
         {0.55f, 0.16f, 0.13f, 1},
         {0.85f, 0.28f, 0.23f, 1},
         -2,
         1 + 4.0 / 24,
         10,
         3,
         2},
        {2,
         "Kivo.EVENTS_SAMPLE_VOYAGE",
         "voyage",
         {0.09f, 0.30f, 0.58f, 1},
         {0.18f, 0.49f, 0.88f, 1},
         -1,
         22.5 / 24,
         12,
         7,
         0},
        {3,
         "Kivo.EVENTS_SAMPLE_SUMMIT",
         "summit",
         {0.23f, 0.27f, 0.36f, 1},
         {0.42f, 0.48f, 0.60f, 1},
         -1,
         5 + 3.0 / 24,
         8,
         0,
         0},
        {4,
         "Kivo.EVENTS_SAMPLE_GARDEN",
         "garden",
         {0.09f, 0.42f, 0.27f, 1},
         {0.18f, 0.66f, 0.40f, 1},
         -5,
         3 + 6.0 / 24,
         6,
         6,
         0},
        {5,
         "Kivo.EVENTS_SAMPLE_FROST",
         "snowflake",
         {0.12f, 0.35f, 0.62f, 1},
         {0.45f, 0.64f, 0.90f, 1},
         2 + 5.0 / 24,
         9,
         10,
         0,
         0},
    };
    // Finished events of this year and the last, for the reward collection.
    const Sample archived[] = {
        {11, "Kivo.EVENTS_SAMPLE_HARVEST", "garden", {}, {}, -40, -33, 10, 10, 0},
        {12, "Kivo.EVENTS_SAMPLE_REGATTA", "voyage", {}, {}, -26, -19, 10, 6, 0},
        {13, "Kivo.EVENTS_SAMPLE_FROST", "snowflake", {}, {}, -380, -373, 10, 10, 0},
        {14, "Kivo.EVENTS_SAMPLE_LANTERNS", "lantern", {}, {}, -420, -413, 10, 5, 0},
        {15, "Kivo.EVENTS_SAMPLE_SUMMIT", "summit", {}, {}, -450, -443, 10, 10, 0},
    };
    std::vector<Shared<SampleEventDefinition>> definitions;
    // Besides returning the definition, this adds it to the list that becomes the collection, so
    // running and archived samples both end up there.
    auto make = [&](const Sample& s) {
        auto d = DataAsset::Create<SampleEventDefinition>();
        d->_definitionId = s.id;
        d->eventName.setKeyText(s.nameKey);
        d->start = now.AddDays(s.startDays);
        d->end = now.AddDays(s.endDays);
        d->levels = s.levels;
        d->eventAssets.icon = Art(std::string("samples/") + s.icon);
        d->eventAssets.button = d->eventAssets.icon;
        d->eventAssets.background = Art("samples/background");
        d->theme.headerColor = s.header;
        d->theme.footerColor = s.footer;
        d->theme.backgroundImageSettings.backgroundImageType = ImageType::Simple;
        definitions.push_back(d);
        return d;
    };
    // Emptied first, so that another call replaces these lists instead of adding to them.
    activeEvents.clear();
    upcomingEvents.clear();
    for (const Sample& s : running) {
        auto instance = MakeShared<SampleEventInstance>(make(s));
        instance->SetProgress(s.progress);
        instance->hubBadge = s.badge;
        // A sample with no progress, such as the summit, stays unattempted.
        if (s.progress > 0) instance->MarkEventAttempted();
        // Half way through, the silver step of the badge is earned.
        if (auto status = instance->GetRewardsStatus().As<SampleRewardsStatus>())
            status->tier = s.progress >= s.levels ? 2 : s.progress * 2 >= s.levels ? 1 : 0;
        // Only a start still ahead makes an event upcoming: the frost sample, at 2 + 5.0 / 24
        // days, is the one that qualifies. A start of exactly 0 would be active.
        if (s.startDays > 0)
            upcomingEvents.push_back(instance);
        else
            activeEvents.push_back(instance);
    }
    for (size_t i = 0; i < std::size(archived); ++i) {
        const Sample& s = archived[i];
        auto instance = MakeShared<SampleEventInstance>(make(s));
        instance->SetProgress(s.progress);
        if (auto status = instance->GetRewardsStatus().As<SampleRewardsStatus>()) {
            // There is no tier 0 here: a finished sample short of its last level gets silver
            // however low its progress. The regatta, 6 of 10, gets 1 and the harvest, 10 of 10,
            // gets 2.
            status->tier = s.progress >= s.levels ? 2 : 1;
            // One day before the event's end: the harvest ended 33 days ago, so its badge was
            // earned 34 days ago.
            status->earnedDate = now.AddDays(s.endDays - 1);
            // Just the first row is marked as new, so reordering the table changes which one.
            status->newlyEarned = i == 0;
        }
        // Recorded after progress and status are set, so the archive is made from the finished
        // state.
        RecordEventArchive(instance);
    }
    auto collection = DataAsset::Create<SampleEventDefinitions>();
    // The list is moved away, so this has to follow the last call to make.
    collection->Set(std::move(definitions));
    eventDefinitionCollection = collection;
}

CORVANE_DORMANT(events, {
                            .setUp =
                                [](Node& node) {
                                    // The sample type sits under the hub, where restore links reach it.
                                    auto hubs = node.GetComponentsInChildren<KivoEventsHubManager>(true);
                                    // Without a hub below the node, the samples hang directly on
                                    // the node itself.
                                    Node* parent = hubs.empty() ? &node : &hubs.front()->node();
                                    Node::Create("SampleEventsManager", parent)->AddComponent<SampleEventsManager>();
                                },
                            .firstUpdate =
                                [] {
                                    Ref<SampleEventsManager> samples = SampleEventsManager::instance();
                                    // The samples are built before the manager's first update,
                                    // which then finds its lists and definitions filled.
                                    // Registration likewise comes before the hub's own first
                                    // update, so the hub starts with this manager known.
                                    if (samples) samples->MakeSamples();
                                    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
                                    if (samples) samples->DoFirstUpdate();
                                    if (hub && samples) hub->RegisterEventManager(samples.get());
                                    if (hub) hub->DoFirstUpdate();
                                },
                            .update =
                                [](KivoTimeVals timeVals) {
                                    if (SampleEventsManager* samples = SampleEventsManager::current())
                                        samples->DoUpdate(timeVals);
                                    if (KivoEventsHubManager* hub = KivoEventsHubManager::current())
                                        hub->DoUpdate(timeVals);
                                },
                            .present = [] { return static_cast<bool>(KivoEventsHubManager::instance()); },
                        });
