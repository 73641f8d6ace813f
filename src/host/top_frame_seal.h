// Only the app's top frame may talk to the host. The engine tells a message
// handler nothing about the frame a message came from, and every frame (an
// about:blank or app subframe included) sees the same handlers. So the host
// puts a script into the top frame of velora://app only, before any page
// script runs, that wraps each handler's postMessage: the message goes out as
// {"frame": <token>, "message": <the page's message>}, with a token made for
// this process and kept inside the script's closure. Messages posted through
// any other frame's handlers arrive without it and are refused.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velora {

// 128 random bits as 32 hexadecimal digits.
std::string new_frame_token();

// The top frame's script sealing the named handlers with `token`.
std::string top_frame_seal_script(std::string_view token, std::span<const std::string_view> handlers);

// True when `given` is the token, compared in time independent of where
// they differ.
bool frame_token_matches(std::string_view given, std::string_view token);

// The field names of the sealed envelope.
inline constexpr const char* kSealFrameField = "frame";
inline constexpr const char* kSealMessageField = "message";

}  // namespace velora
