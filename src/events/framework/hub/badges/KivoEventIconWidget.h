#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

class Image;
class Label;
class Node;
class Sprite;

/// An event's picture with its year and a countdown beneath it: the table's events button and
/// the event prompt show one.
class KivoEventIconWidget : public Behaviour {
    CORVANE_OBJECT(KivoEventIconWidget, Behaviour)
  public:
    Ref<Image> _icon;
    Ref<Label> yearLabel;
    Ref<Label> timerLabel;
    Ref<Node> timerContainer;

    Image* icon() const { return _icon.get(); }
    void SetIcon(const Shared<Sprite>& sprite);
    void SetYearText(const std::string& text);
    void SetYearTextVisible(bool visible);
    void SetTimerText(const std::string& text);
    void SetTimerTextVisible(bool visible);
};
