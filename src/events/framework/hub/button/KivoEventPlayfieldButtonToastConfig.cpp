/*
 * Lets the event type behind a toast decide whether it holds, what it equals and which view shows
 * it. Those calls go through eventPlayfieldButtonToast(), which yields the source only while its
 * component lives, so a toast that outlives its source turns invalid instead of calling into it.
 */
#include "events/framework/hub/button/KivoEventPlayfieldButtonToastConfig.h"

#include <functional>

#include "engine/scene/Component.h"

KivoEventPlayfieldButtonToastConfig::KivoEventPlayfieldButtonToastConfig(KivoIEventPlayfieldButtonToast* toastSource,
                                                                         std::string eventsTypePrefix,
                                                                         std::string text_, ToastImages icon_,
                                                                         float showDuration_, Action tapped,
                                                                         Action dismissed, Action showing)
    : KivoToastConfig(std::move(text_), icon_, showDuration_, std::move(tapped), std::move(dismissed), false,
                      std::move(showing)),
      eventsType(std::move(eventsTypePrefix)),
      owner_(dynamic_cast<Component*>(toastSource)),
      source_(toastSource) {}

// source_ is a bare pointer and cannot tell when its object dies; owner_ refers to the same object
// as a Component and answers that. A source that is null or no Component leaves owner_ empty, so
// it counts as gone from the start.
KivoIEventPlayfieldButtonToast* KivoEventPlayfieldButtonToastConfig::eventPlayfieldButtonToast() const {
    return owner_ ? source_ : nullptr;
}

KivoToastController* KivoEventPlayfieldButtonToastConfig::GetToastInstance() const {
    KivoIEventPlayfieldButtonToast* source = eventPlayfieldButtonToast();
    return source ? source->GetToastInstance() : nullptr;
}

bool KivoEventPlayfieldButtonToastConfig::IsStillValid() const {
    KivoIEventPlayfieldButtonToast* source = eventPlayfieldButtonToast();
    return source && source->ToastStillValid();
}

bool KivoEventPlayfieldButtonToastConfig::Equals(const KivoToastConfig& other) const {
    // With the source gone the toast equals nothing, not even itself.
    KivoIEventPlayfieldButtonToast* source = eventPlayfieldButtonToast();
    return source && source->ToastEquals(&other, *this);
}

size_t KivoEventPlayfieldButtonToastConfig::GetHashCode() const {
    return (text.empty() ? 0 : std::hash<std::string>()(text)) ^ std::hash<std::string>()(eventsType);
}

bool operator==(const KivoEventPlayfieldButtonToastConfig* left, const KivoEventPlayfieldButtonToastConfig& right) {
    return left && right.Equals(*left);
}
