#pragma once

/// One frame's time deltas, handed to every manager's DoUpdate. Timers run on the real delta,
/// tweens and table animations on the game delta (capped by the game manager).
struct KivoTimeVals {
    float _deltaGameTime = 0.0f;
    float _deltaRealTime = 0.0f;

    constexpr KivoTimeVals() = default;
    constexpr KivoTimeVals(float deltaGameTime, float deltaRealTime)
        : _deltaGameTime(deltaGameTime), _deltaRealTime(deltaRealTime) {}

    constexpr float deltaGameTime() const { return _deltaGameTime; }
    constexpr float deltaRealTime() const { return _deltaRealTime; }

    constexpr KivoTimeVals operator*(const KivoTimeVals& o) const {
        return {_deltaGameTime * o._deltaGameTime, _deltaRealTime * o._deltaRealTime};
    }
    constexpr bool operator==(const KivoTimeVals&) const = default;

    static const KivoTimeVals ZERO;
    static const KivoTimeVals ONE;
};

inline constexpr KivoTimeVals KivoTimeVals::ZERO{0.0f, 0.0f};
inline constexpr KivoTimeVals KivoTimeVals::ONE{1.0f, 1.0f};
