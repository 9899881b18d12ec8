/*
 * Models each request as a small data holder over one base class: it points to the runner it came
 * from and carries the game, round, input, seat and move, or model it concerns. The objects start
 * nothing themselves. Whoever plays them out asks WillCompleteOnNewRequest, and only the new-input
 * and open requests answer true; the others keep the base's false, so a newer request does not end
 * them.
 */
#pragma once
// What the runner asks of the app, one request at a time, in order. The app side plays each out.
#include <functional>
#include <memory>

#include "cardtable/model/TavoIModel.h"
#include "engine/base/Shared.h"

class TavoOnlineNetworkGameRunner;

class TavoOnlineAppRequest {
  public:
    explicit TavoOnlineAppRequest(TavoOnlineNetworkGameRunner* runner) : gameRunner(runner) {}
    // Virtual, so that deleting a request through the base pointer also releases the derived
    // payload.
    virtual ~TavoOnlineAppRequest() = default;
    // A plain pointer that is not owned: the request never deletes the runner, which must outlive
    // every use made of it here.
    TavoOnlineNetworkGameRunner* gameRunner = nullptr;
    /// Whether a newer request ends this one.
    virtual bool WillCompleteOnNewRequest() const { return false; }
};

class TavoOnlineAppRequestReceivedGame : public TavoOnlineAppRequest {
  public:
    TavoOnlineAppRequestReceivedGame(TavoOnlineNetworkGameRunner* runner, Shared<TavoIModelGameInput> input)
        : TavoOnlineAppRequest(runner), gameInput(std::move(input)) {}
    Shared<TavoIModelGameInput> gameInput;
};

class TavoOnlineAppRequestReceivedRound : public TavoOnlineAppRequest {
  public:
    TavoOnlineAppRequestReceivedRound(TavoOnlineNetworkGameRunner* runner, Shared<TavoIModelRoundInput> input)
        : TavoOnlineAppRequest(runner), roundInput(std::move(input)) {}
    Shared<TavoIModelRoundInput> roundInput;
};

// Carries nothing but the runner, so it just inherits the base constructor.
class TavoOnlineAppRequestIncrementModel : public TavoOnlineAppRequest {
  public:
    using TavoOnlineAppRequest::TavoOnlineAppRequest;
};

class TavoOnlineAppRequestNewInput : public TavoOnlineAppRequest {
  public:
    using Callback = std::function<bool(const Shared<TavoIModelInput>&, int serverPlayerIndex, int moveIndex)>;
    TavoOnlineAppRequestNewInput(TavoOnlineNetworkGameRunner* runner, int seat, int move, Callback cb)
        : TavoOnlineAppRequest(runner), serverPlayerIndex(seat), moveIndex(move), callback(std::move(cb)) {}
    int serverPlayerIndex = 0;
    int moveIndex = 0;
    // Takes an input together with a seat and a move index. Calling an empty std::function throws,
    // so test it if none may have been given.
    Callback callback;
    bool WillCompleteOnNewRequest() const override { return true; }
};

class TavoOnlineAppRequestOpen : public TavoOnlineAppRequest {
  public:
    TavoOnlineAppRequestOpen(TavoOnlineNetworkGameRunner* runner, int seat, int move)
        : TavoOnlineAppRequest(runner), serverPlayerIndex(seat), moveIndex(move) {}
    int serverPlayerIndex = 0;
    int moveIndex = 0;
    bool WillCompleteOnNewRequest() const override { return true; }
};

class TavoOnlineAppRequestReceivedInput : public TavoOnlineAppRequest {
  public:
    TavoOnlineAppRequestReceivedInput(TavoOnlineNetworkGameRunner* runner, int seat, int move,
                                      Shared<TavoIModelInput> in)
        : TavoOnlineAppRequest(runner), serverPlayerIndex(seat), moveIndex(move), input(std::move(in)) {}
    int serverPlayerIndex = 0;
    int moveIndex = 0;
    Shared<TavoIModelInput> input;
};

class TavoOnlineAppRequestRoundComplete : public TavoOnlineAppRequest {
  public:
    TavoOnlineAppRequestRoundComplete(TavoOnlineNetworkGameRunner* runner, std::shared_ptr<TavoIModelGame> model)
        : TavoOnlineAppRequest(runner), serverModel(std::move(model)) {}
    // Shared ownership keeps this model alive for as long as the request exists.
    std::shared_ptr<TavoIModelGame> serverModel;
};

class TavoOnlineAppRequestGameComplete : public TavoOnlineAppRequest {
  public:
    TavoOnlineAppRequestGameComplete(TavoOnlineNetworkGameRunner* runner, std::shared_ptr<TavoIModelGame> model)
        : TavoOnlineAppRequest(runner), serverModel(std::move(model)) {}
    std::shared_ptr<TavoIModelGame> serverModel;
};
