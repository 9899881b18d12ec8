#pragma once

class TavoActiveBoost;

/// The experience boost, which doubles the experience of won rounds and games while it runs. Each
/// helper does nothing, or answers none, without a boost manager.
class TavoXPBoostHandler {
  public:
    static constexpr const char* BOOST_TYPE_KEY = "XP_BOOST";

    static void Activate();
    static void Deactivate();
    static TavoActiveBoost* TryGetActiveBoost();
    static bool IsActive();
};
