#pragma once
// One line for a person about a call the platform refused or could not carry out: on standard error
// ("ridgefall: ..."), or on a phone in the system log under the tag "ridgefall". The same message goes
// on the event log as "platform_refused", where tests and tools read it.

#include <string_view>

namespace engine {

void platformLog(std::string_view message);

}  // namespace engine
