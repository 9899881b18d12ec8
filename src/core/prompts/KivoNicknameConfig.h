#pragma once
#include <functional>
#include <string>

class KivoNickname;
class KivoPlatformStrings;

/// One native nickname dialog at a time: shows it, sends the confirmed name to the alias service,
/// explains a refusal with a retry, and answers the caller.
class KivoNicknameConfig {
  public:
    static constexpr const char* DIALOG_CLASS = "com.quenby.kivonativeandroidutils.KivoNicknameDialog";
    using OnNicknameConfigSuccess = std::function<void(const std::string&)>;
    using OnNicknameConfigFailed = std::function<void()>;
    using OnNicknameConfigCancelled = std::function<void()>;

    static OnNicknameConfigSuccess successCB;
    static OnNicknameConfigFailed failedCB;
    static OnNicknameConfigCancelled cancelledCB;
    static std::string nicknameBeingValidated;

    /// `descriptionKey` names a framework text ("NAME_PROMPT_DESCRIPTION").
    static void Show(OnNicknameConfigSuccess success, OnNicknameConfigFailed failed, const std::string& nameToShow,
                     const std::string& descriptionKey, OnNicknameConfigCancelled cancelled);
    static void AttemptToSetNickname(const std::string& name);
    static void OnNicknameCancelled();
    static const KivoPlatformStrings* GetBaseURL();
    static const KivoPlatformStrings* GetCreateAliasURL();
    static KivoNickname* nicknameManager();

    // The service's answers.
    static void OnConfirmation();
    static void OnDuplicate();
    static void OnError();
};
