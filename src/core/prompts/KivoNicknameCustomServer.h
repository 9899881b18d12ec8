#pragma once
#include "core/prompts/KivoINickname.h"
#include "util/events/KivoEvent.h"

struct KivoRESTResponse;

/// Registers a nickname with the alias service and tells whether it was taken, refused or kept.
class KivoNicknameCustomServer : public KivoINicknameServer, public Lifetime {
  public:
    static constexpr int TIME_OUT_SECONDS = 60;

    KivoEvent<> confirmationMessageReceived;
    KivoEvent<> errorMessageReceived;
    KivoEvent<> duplicateResponseReceived;

    void AddConfirmationMessageReceived(const Callback& cb) override { confirmationMessageReceived += cb; }
    void RemoveConfirmationMessageReceived(const Callback& cb) override { confirmationMessageReceived -= cb; }
    void AddErrorMessageReceived(const Callback& cb) override { errorMessageReceived += cb; }
    void RemoveErrorMessageReceived(const Callback& cb) override { errorMessageReceived -= cb; }
    void AddDuplicateResponseReceived(const Callback& cb) override { duplicateResponseReceived += cb; }
    void RemoveDuplicateResponseReceived(const Callback& cb) override { duplicateResponseReceived -= cb; }

    /// With either address missing nothing is sent and the error is raised at once, so that a
    /// waiting flow hears an answer.
    Shared<KivoRESTRequest> UpdateCreateNickname(const std::string& name, const std::string& uuid,
                                                 const KivoPlatformStrings* baseUrlStrings,
                                                 const KivoPlatformStrings* commandStrings) override;
    void NicknameResponseHandler(const KivoRESTResponse& response);

  private:
    static void Raise(KivoEvent<>& event);
};
