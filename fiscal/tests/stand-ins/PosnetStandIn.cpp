// Stands in for the POSNET command library: logs every call and answers as the test scripts it
// through StandIn_Set (keys "global", "open", "error", "bt", "status.<command>",
// "create.<command>").
#include "fiscal/PosnetApi.h"
#include "fiscal/tests/stand-ins/StandInScript.h"

#include <cstdio>
#include <string>

namespace {

struct Request {
    std::string command;
};

int g_device = 1;
int g_local = 2;

} // namespace

extern "C" {

void* POS_CreateDeviceHandle(int kind) {
    Note("CreateDeviceHandle " + std::to_string(kind));
    return &g_device;
}

int POS_SetDeviceParam(void*, unsigned int id, const void* value) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", id);
    const std::string text = id == 0x2000A ? std::to_string(*static_cast<const int*>(value))
                                           : std::string(static_cast<const char*>(value));
    Note(std::string("SetDeviceParam ") + hex + " " + text);
    return 0;
}

int POS_GetError(void*) {
    Note("GetError");
    return std::stoi(Value("error", "7"));
}

const char* POS_GetErrorString(int number, const char* language) {
    static std::string text;
    text = "blad nr " + std::to_string(number) + " (" + language + ")";
    return text.c_str();
}

void* POS_OpenDevice(void*) {
    Note("OpenDevice");
    return Value("open") == "fail" ? nullptr : &g_local;
}

int POS_WaitForRequestCompleted(void* request, int timeout) {
    Note("WaitForRequestCompleted " + static_cast<Request*>(request)->command + " " +
         std::to_string(timeout));
    return 0;
}

int POS_SetDebugLevel(void*, int level) {
    Note("SetDebugLevel " + std::to_string(level));
    return 0;
}

int POS_SetDebugFileName(void*, const char* fileName) {
    Note(std::string("SetDebugFileName ") + fileName);
    return 0;
}

int POS_GetPrnDeviceStatus(void*, int mode, int* globalStatus, int* printerStatus) {
    Note("GetPrnDeviceStatus " + std::to_string(mode));
    *globalStatus = std::stoi(Value("global", "0"));
    *printerStatus = 0;
    return 0;
}

void* POS_CreateRequest(void*, const char* command) {
    Note(std::string("CreateRequest ") + command);
    if (Value(std::string("create.") + command) == "fail")
        return nullptr;
    return new Request{command};
}

void* POS_CreateRequestEx(void*, const char* command, const char* parameters) {
    Note(std::string("CreateRequestEx ") + command + " " + parameters);
    return new Request{command};
}

int POS_DestroyRequest(void* request) {
    auto* r = static_cast<Request*>(request);
    Note("DestroyRequest " + r->command);
    delete r;
    return 0;
}

int POS_PushRequestParam(void* request, const char* name, const char* value) {
    Note("PushRequestParam " + static_cast<Request*>(request)->command + " " + name + "=" + value);
    return 0;
}

int POS_PostRequest(void* request, int mode) {
    Note("PostRequest " + static_cast<Request*>(request)->command + " " + std::to_string(mode));
    return 0;
}

int POS_GetRequestStatus(void* request) {
    const std::string& command = static_cast<Request*>(request)->command;
    return std::stoi(Value("status." + command, "0"));
}

int POS_GetResponseValue(void* request, const char* name, char* buffer, int length) {
    Note("GetResponseValue " + static_cast<Request*>(request)->command + " " + name);
    std::snprintf(buffer, static_cast<size_t>(length), "%s", Value(name).c_str());
    return 0;
}

int POS_CloseDevice(void*) {
    Note("CloseDevice");
    return 0;
}

int POS_DestroyDeviceHandle(void*) {
    Note("DestroyDeviceHandle");
    return 0;
}
}
