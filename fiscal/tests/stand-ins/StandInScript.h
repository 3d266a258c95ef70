#pragma once

// The script and the call log of a stand-in printer library, with the three entries the tests
// reach them by. Included by exactly one source of each stand-in library.
#include <map>
#include <string>

namespace {

std::map<std::string, std::string>& Script() {
    static std::map<std::string, std::string> script;
    return script;
}

std::string& Log() {
    static std::string log;
    return log;
}

std::string Value(const std::string& key, const std::string& fallback = {}) {
    const auto found = Script().find(key);
    return found == Script().end() ? fallback : found->second;
}

void Note(const std::string& line) {
    Log() += line + "\n";
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void StandIn_Reset() {
    Script().clear();
    Log().clear();
}

__attribute__((visibility("default"))) void StandIn_Set(const char* key, const char* value) {
    Script()[key] = value;
}

__attribute__((visibility("default"))) const char* StandIn_Log() {
    return Log().c_str();
}
}
