#pragma once
// The stand-in room server behind a real WebSocket server on 127.0.0.1 and a free port, serving on
// its own thread. The room logic runs on that thread only; calls from the test go through it.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Json.h"
#include "online/standin/TavoOnlineStandInRoomServer.h"

class LoopbackRoomServer {
  public:
    LoopbackRoomServer();
    ~LoopbackRoomServer();
    LoopbackRoomServer(const LoopbackRoomServer&) = delete;
    LoopbackRoomServer& operator=(const LoopbackRoomServer&) = delete;

    bool ok() const;
    /// "ws://127.0.0.1:PORT"
    std::string endpoint() const;
    /// Runs `job` on the server's thread with the room logic and waits for it.
    void Run(const std::function<void(TavoOnlineStandInRoomServer&)>& job);
    void OpenRoom(const std::string& roomId, TavoOnlineStandInRoomServer::Settings settings);
    JsonValue Describe(const std::string& roomId);
    /// Cuts the TCP link of the seat's connection without a close frame.
    void DropSeat(const std::string& roomId, int seat);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};
