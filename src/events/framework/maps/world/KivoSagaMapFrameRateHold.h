#pragma once

/// What both level maps do for the frame-rate limiter and their cameras: while a map is shown or
/// scrolled it keeps the game at full rate for a while, and its cameras share one size. `Self` is
/// the map, with its limiter timer, block time, cameras and background.
template <class Self>
class KivoSagaMapFrameRateHold {
  public:
    void BlockFrameRateLimiter(float seconds);
    bool BlockFrameRateLimiterForTime();
    void EnableFrameRateLimiter(bool shown);
    void SetCameraOrthographicSize(float size);
    void OnScroll(float scrollSpeed);

  protected:
    void EndFrameRateLimiterBlock();

  private:
    Self& self() { return static_cast<Self&>(*this); }
    bool limiterRegistered_ = false;
};
