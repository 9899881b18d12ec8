#pragma once
// Registered classes that content fixtures are written against.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"

std::vector<std::string>& ProbeLog();

/// A rectangle transform with the fields the markup shorthands set.
class ProbeRect : public Transform {
    CORVANE_OBJECT(ProbeRect, Transform)
  public:
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, sizeDelta{100, 100}, anchoredPosition;
};

class ProbeImage : public Behaviour {
    CORVANE_OBJECT(ProbeImage, Behaviour)
  public:
    Color tint = Color::white();
};

class ProbeLabel : public Behaviour {
    CORVANE_OBJECT(ProbeLabel, Behaviour)
  public:
    std::string label;
    int count = 0;
    Color tint = Color::white();
    std::vector<int> remembered;
    void Remember(int v) { remembered.push_back(v); }
};

class ProbeRow : public Behaviour {
    CORVANE_OBJECT(ProbeRow, Behaviour)
};

class ProbeSpan : public Behaviour {
    CORVANE_OBJECT(ProbeSpan, Behaviour)
  public:
    int width = 0;
};

class ProbeButton : public Behaviour {
    CORVANE_OBJECT(ProbeButton, Behaviour)
  public:
    Event<> pressed;
    Event<int> valueChanged;
};

struct ProbeSettings {
    CORVANE_STRUCT(ProbeSettings)
  public:
    float speed = 1;
    int order = 0;
    Ref<Node> target;
};

class ProbeLevel;
class Shader;

/// A view on its template's root, with references into the template.
class ProbeView : public Behaviour {
    CORVANE_OBJECT(ProbeView, Behaviour)
  public:
    Ref<Node> okButton;
    Ref<Node> badge;
    Ref<ProbeLabel> target;
    std::vector<Ref<Node>> rows;
    ProbeSettings settings;
    Shared<ProbeLevel> level;
    std::vector<std::string> calls;
    void OnOk() { calls.push_back("OnOk"); }
    void Take(int v) { calls.push_back("Take " + std::to_string(v)); }
};

/// Subclasses that add nothing: a required field and a check of their bases still hold for them.
class ProbeWideView : public ProbeView {
    CORVANE_OBJECT(ProbeWideView, ProbeView)
};

class ProbeCaption : public ProbeLabel {
    CORVANE_OBJECT(ProbeCaption, ProbeLabel)
};

class ProbeRecorder : public Behaviour {
    CORVANE_OBJECT(ProbeRecorder, Behaviour)
  public:
    Ref<Node> peer;

  protected:
    void OnCreated() override { ProbeLog().push_back(node().name() + ".OnCreated"); }
    void OnEnabled() override { ProbeLog().push_back(node().name() + ".OnEnabled"); }
    void OnStart() override { ProbeLog().push_back(node().name() + ".OnStart"); }
};

class ProbeReward : public DataAsset {
    CORVANE_OBJECT(ProbeReward, DataAsset)
  public:
    virtual int value() const = 0;
    int weight = 0;
};

/// A part before its registered base, so that the object and its base part lie apart.
struct ProbeTally {
    virtual ~ProbeTally() = default;
    int tallied = 0;
};

class ProbeBonus : public ProbeTally, public ProbeReward {
    CORVANE_OBJECT(ProbeBonus, ProbeReward)
  public:
    int bonus = 0;
    int value() const override { return bonus; }
};

class ProbeCoins : public ProbeReward {
    CORVANE_OBJECT(ProbeCoins, ProbeReward)
  public:
    int amount = 0;
    int value() const override { return amount; }
};

/// A reward with a name field of its own, beside the object's name.
class ProbePrize : public ProbeReward {
    CORVANE_OBJECT(ProbePrize, ProbeReward)
  public:
    std::string name;
    int value() const override { return 1; }
};

class ProbeLevel : public DataAsset {
    CORVANE_OBJECT(ProbeLevel, DataAsset)
  public:
    int depth = 0;
    std::vector<std::string> names;
    std::vector<ProbeSettings> steps;
    std::vector<Shared<ProbeReward>> rewards;
    Shared<Shader> shader;
    int loadedCalls = 0;
    void OnLoaded() override { ++loadedCalls; }
    int depthWrites = 0;
    void DepthWritten() { ++depthWrites; }
    const std::string& title() const { return title_; }
    void setTitle(const std::string& t) {
        titlesSet.push_back(t);
        title_ = t;
    }
    std::vector<std::string> titlesSet;

  private:
    std::string title_;
};
