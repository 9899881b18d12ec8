#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/LayoutSource.h"

/// Overrides the sizes its node reports to the layout above (values below 0 are left to the
/// node's other components), or takes the node out of that layout altogether.
class LayoutElement : public Behaviour, public LayoutSource, public LayoutIgnorer {
    CORVANE_OBJECT(LayoutElement, Behaviour)
  public:
    bool ignoreLayout() const override { return ignoreLayout_; }
    void setIgnoreLayout(bool on);
    float minWidth() const override { return minWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredWidth() const override { return preferredWidth_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }
    void setMinWidth(float v);
    void setMinHeight(float v);
    void setPreferredWidth(float v);
    void setPreferredHeight(float v);
    void setFlexibleWidth(float v);
    void setFlexibleHeight(float v);
    void setLayoutPriority(int v);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void Changed();
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};
