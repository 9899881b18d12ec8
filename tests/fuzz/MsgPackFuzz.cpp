// MessagePack as the room server's frames carry it: a frame is [type, body], and the body is read
// by the game's incoming messages with the game's own codec, as the room hands it to them.
#include "Fuzz.h"
#include "engine/base/Json.h"
#include "game/online/CorvaneOnlineNetwork.h"
#include "online/TavoOnlineNetworkMessages.h"

namespace {
template <class... Message>
void ReadBody(const JsonValue& body) {
    const TavoIOnlineNetworkBodyCodec* codec = &CorvaneOnlineBodyCodec::instance();
    (
        [&] {
            Message message;
            try {
                message.ReadJson(body, codec);
            } catch (const std::exception&) {
                return;  // the room rejects the message
            }
            if (!message.IsMessageValid()) return;
            (void)message.GetPrintString(codec);
            (void)message.ToJson(codec).ToMsgPack();
        }(),
        ...);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto value = JsonValue::TryParseMsgPack(fuzz::Text(data, size));
    if (!value) return 0;
    // What it writes it reads back the same, and writes again byte for byte.
    std::string once = value->ToMsgPack();
    auto again = JsonValue::TryParseMsgPack(once);
    if (!again || again->ToMsgPack() != once) __builtin_trap();
    (void)value->Dump();
    if (!value->isArray() || value->size() != 2 || !(*value)[0].isString() || !(*value)[1].isObject()) return 0;
    ReadBody<TavoOnlineNetworkMessagePrepareGameIn, TavoOnlineNetworkMessageStartGameIn,
             TavoOnlineNetworkMessagePrepareRoundIn, TavoOnlinNetworkMessageStartRoundIn,
             TavoOnlineNetworkMessageRequestNextTurnIn, TavoOnlineNetworkMessageRequestMoveIn,
             TavoOnlineNetworkMessageSendMoveIn, TavoOnlineNetworkMessageVerifiedMoveIn,
             TavoOnlineNetworkMessageRejectedMoveIn, TavoOnlineNetworkMessageRoundOverIn,
             TavoOnlineNetworkMessageReadyStatusIn, TavoOnlineNetworkMessageGameOverIn,
             TavoOnlineNetworkMessageUpdateStatusIn, TavoOnlineNetworkMessageSendStateIn,
             TavoOnlineNetworkMessageRejectedMessageIn, TavoOnlineNetworkMessageTerminateIn,
             TavoOnlineNetworkMessageEmoteIn, TavoOnlineNetworkMessageGenericIn, TavoOnlineNetworkMessagePingIn>(
        (*value)[1]);
    return 0;
}
