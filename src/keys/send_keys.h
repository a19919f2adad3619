// The key language: ordinary characters type themselves; "+", "^" and "%" hold Shift, Ctrl
// and Alt for the next key or for a "(...)" group; "{NAME}" and "{NAME count}" press named
// keys; "{{}" and "{}}" type the braces; "~" is Enter.
#pragma once

#include "keys/key_event_sink.h"

#include <string_view>

namespace pulsello {

// Sends the key events of text through sink, in order. The text ends at its first NUL byte,
// if it has one. With ProcessKeyMessages the sink pumps the thread's keyboard messages after
// every event. Returns true when the whole text was read (keys that could not be mapped were
// reported and skipped); false for an empty text and after "No Close". A repeat count that is
// not an integer throws ConvertError and leaves pending modifiers down.
//
// All state belongs to the call, so a window procedure run by the pump may call it again.
bool SendKeySequence(std::string_view text, bool ProcessKeyMessages, KeyEventSink& sink);

} // namespace pulsello
