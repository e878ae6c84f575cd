// Feeds arbitrary frames to the decoders exactly as the client does with what a server sends, and checks that
// whatever they accept re-encodes to the same event.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/net/socketio/SocketIOPacket.h"
#include "platform/net/socketio/SocketIOUrl.h"

using namespace zt::socketio;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view frame(reinterpret_cast<const char*>(data), size);

    (void)SocketIOUrl::Parse(frame);
    auto engine = DecodeEnginePacket(frame);
    if (!engine) return 0;
    if (engine->type == EngineType::Open) (void)ParseOpen(engine->data);
    if (engine->type != EngineType::Message) return 0;

    auto packet = DecodePacket(engine->data);
    if (!packet) return 0;
    if (packet->type == PacketType::ConnectError) (void)ConnectErrorMessage(packet->json);
    if (packet->type != PacketType::Event) return 0;

    auto event = ParseEvent(packet->json);
    if (!event) return 0;
    // What a handler receives is always one JSON value, and the event survives a round trip through the encoder.
    if (!IsJsonValue(event->argument)) std::abort();
    auto encoded = EncodeEvent(packet->nsp, event->name, event->argument);
    if (!encoded) std::abort();
    auto again = DecodePacket(std::string_view(*encoded).substr(1));
    if (!again || again->nsp != (packet->nsp.empty() ? "/" : packet->nsp)) std::abort();
    auto reparsed = ParseEvent(again->json);
    if (!reparsed || reparsed->name != event->name || reparsed->argument != event->argument) std::abort();
    return 0;
}
