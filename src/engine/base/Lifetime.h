#pragma once
#include <memory>

/// Says whether an owner still lives. Refs and delegates hold it, never the owner itself.
struct LifeToken {
    bool alive = true;
};

/// Base of anything a Ref may point at or a Delegate may be owned by. The token goes dead when
/// the object is destroyed (scene objects: at Destroy, before the memory is freed) or deleted.
class Lifetime {
  public:
    Lifetime() : life_(std::make_shared<LifeToken>()) {}
    // A copy is a new object with a life of its own.
    Lifetime(const Lifetime&) : life_(std::make_shared<LifeToken>()) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() { life_->alive = false; }

    bool isAlive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

  protected:
    void EndLife() { life_->alive = false; }

  private:
    std::shared_ptr<LifeToken> life_;
};
