/*
 * Separates the nickname logic from the service that registers names. A nickname object sends a
 * wanted name through its server interface, and the server tells its listeners of a confirmation,
 * an error or a duplicate. The callbacks carry no arguments, so a listener has to know by itself
 * which name was asked for.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"

class KivoPlatformStrings;
class KivoRESTRequest;

/// The client of the alias service that registers nicknames.
class KivoINicknameServer {
  public:
    using Callback = Delegate<void()>;
    virtual ~KivoINicknameServer() = default;
    virtual void AddConfirmationMessageReceived(const Callback& cb) = 0;
    virtual void RemoveConfirmationMessageReceived(const Callback& cb) = 0;
    virtual void AddErrorMessageReceived(const Callback& cb) = 0;
    virtual void RemoveErrorMessageReceived(const Callback& cb) = 0;
    virtual void AddDuplicateResponseReceived(const Callback& cb) = 0;
    virtual void RemoveDuplicateResponseReceived(const Callback& cb) = 0;
    virtual Shared<KivoRESTRequest> UpdateCreateNickname(const std::string& name, const std::string& uuid,
                                                         const KivoPlatformStrings* baseUrlStrings,
                                                         const KivoPlatformStrings* commandStrings) = 0;
};

/// A platform's nickname object.
class KivoINickname {
  public:
    virtual ~KivoINickname() = default;
    // May be null: KivoNickname returns null here when it holds no nickname object.
    virtual KivoINicknameServer* nicknameServer() = 0;
    virtual std::string nickname() const = 0;
    virtual void AttemptNicknameUpdate(const std::string& name, const KivoPlatformStrings* baseUrlStrings,
                                       const KivoPlatformStrings* commandStrings) = 0;
    virtual void SetUpdatedNickname(const std::string& name) = 0;
};
