#pragma once

// The POSNET command library's functions, as the driver binds them by name. Texts are 8-bit
// (Windows-1250) and zero-terminated.
extern "C" {
void* POS_CreateDeviceHandle(int kind);
int POS_SetDeviceParam(void* device, unsigned int id, const void* value);
int POS_GetError(void* handle);
const char* POS_GetErrorString(int number, const char* language);
void* POS_OpenDevice(void* device);
int POS_WaitForRequestCompleted(void* request, int timeout);
int POS_SetDebugLevel(void* device, int level);
int POS_SetDebugFileName(void* device, const char* fileName);
int POS_GetPrnDeviceStatus(void* device, int mode, int* globalStatus, int* printerStatus);
void* POS_CreateRequest(void* device, const char* command);
void* POS_CreateRequestEx(void* device, const char* command, const char* parameters);
int POS_DestroyRequest(void* request);
int POS_PushRequestParam(void* request, const char* name, const char* value);
int POS_PostRequest(void* request, int mode);
int POS_GetRequestStatus(void* request);
int POS_GetResponseValue(void* request, const char* name, char* buffer, int length);
int POS_CloseDevice(void* device);
int POS_DestroyDeviceHandle(void* device);
}
