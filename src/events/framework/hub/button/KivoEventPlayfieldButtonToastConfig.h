#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoToastManager.h"

class Component;
class KivoToastController;
class Template;

/// An event type that slides toasts out of the table's events button (the garden, the jigsaw,
/// brain training): it says whether a toast still holds, which toasts are alike, and which
/// toast view shows them.
class KivoIEventPlayfieldButtonToast {
  public:
    virtual ~KivoIEventPlayfieldButtonToast() = default;
    virtual bool ToastStillValid() = 0;
    virtual bool ToastEquals(const KivoToastConfig* other, const KivoToastConfig& config) = 0;
    virtual Shared<Template> GetToastPrefab() = 0;
    virtual KivoToastController* GetToastInstance() = 0;
};

/// A toast at the table's events button, judged by the event type that made it.
class KivoEventPlayfieldButtonToastConfig : public KivoToastConfig {
  public:
    /// The source must be a scene component (an event manager); once it is gone the toast no
    /// longer holds.
    KivoEventPlayfieldButtonToastConfig(KivoIEventPlayfieldButtonToast* toastSource, std::string eventsTypePrefix,
                                        std::string text, ToastImages icon, float showDuration, Action tapped,
                                        Action dismissed, Action showing);

    std::string eventsType;

    KivoIEventPlayfieldButtonToast* eventPlayfieldButtonToast() const;
    KivoToastController* GetToastInstance() const;
    bool IsStillValid() const override;
    bool Equals(const KivoToastConfig& other) const override;
    size_t GetHashCode() const override;

  private:
    Ref<Component> owner_;
    KivoIEventPlayfieldButtonToast* source_ = nullptr;
};

/// A missing config on the left is equal to nothing, not even another missing one.
bool operator==(const KivoEventPlayfieldButtonToastConfig* left, const KivoEventPlayfieldButtonToastConfig& right);
