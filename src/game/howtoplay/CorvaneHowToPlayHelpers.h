#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Button;
class Node;

/// A link in the how-to-play pages to one section of the help pages.
class CorvaneHowToPlayFAQLinkController : public Behaviour {
    CORVANE_OBJECT(CorvaneHowToPlayFAQLinkController, Behaviour)
  public:
    Ref<Button> buttonFAQ;
    std::string faqPublishId;

    void OpenFAQ();

  protected:
    void OnStart() override;
};

/// A how-to-play picture that shows the trump of the round being played.
class CorvaneHowToPlayImageChanger : public Behaviour {
    CORVANE_OBJECT(CorvaneHowToPlayImageChanger, Behaviour)
  public:
    Ref<Node> holderOriginal;
    Ref<Node> holderSpades;
    Ref<Node> holderHearths;
    Ref<Node> holderClubs;
    Ref<Node> holderDimonds;

    /// The holder for a trump suit (1 spades to 4 hearts); the original one for no trump.
    Node* HolderForTrump(int trumpSuit) const;
    void ShowCurrentTrump();

  protected:
    void OnStart() override;
};
