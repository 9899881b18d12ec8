#pragma once

/// A part of the table that gives way to the emote menu while it is open.
class TavoIEmoteMenuBlockedUI {
  public:
    virtual ~TavoIEmoteMenuBlockedUI() = default;
    virtual void OnEmoteMenuShown() = 0;
    virtual void OnEmoteMenuHid() = 0;
};
