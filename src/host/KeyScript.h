#pragma once
// The headless runner's key scripts: UTF-8 text, one key per character, with <Token>s for
// the keys that have no character, <idle:N> for polls that find no key.
#include <cstdint>
#include <string>
#include <vector>

namespace orbelune::host {

struct ScriptStep {
    std::vector<std::uint8_t> codes;  // the key codes one key delivers (two for an extended key)
    int idlePolls = 0;                // > 0: this many polls find no key
};

struct KeyScriptError {
    int line = 0;
    int column = 0;
    std::string message;
};

// False, with the error's place, for a malformed script.
bool ParseKeyScript(const std::string& text, std::vector<ScriptStep>& steps, KeyScriptError& error);

}  // namespace orbelune::host
