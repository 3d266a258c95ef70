// A stand-in of the SANE library for tests: one device whose frame parameters the test puts into
// SANE_STANDIN_FRAME as "format depth pixels_per_line bytes_per_line lines" (format 0 grey, 1
// RGB). A page is `lines` rows of `bytes_per_line` bytes, byte n of a row being n % 251, so that a
// row's padding is told apart from its pixels; reading is blocking, as without a select handle.
#include <sane/sane.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

SANE_Parameters g_frame{};
long long g_left = 0;
long long g_position = 0;
SANE_Device g_device{"stand-in", "Kvn", "Skaner zastępczy", "flatbed scanner"};
const SANE_Device* g_devices[] = {&g_device, nullptr};
int g_handle = 0;

} // namespace

#define SANE_STANDIN extern "C" __attribute__((visibility("default")))

SANE_STANDIN SANE_Status sane_init(SANE_Int* version, SANE_Auth_Callback) {
    if (version != nullptr)
        *version = SANE_VERSION_CODE(1, 0, 0);
    return SANE_STATUS_GOOD;
}

SANE_STANDIN void sane_exit() {}

SANE_STANDIN SANE_Status sane_get_devices(const SANE_Device*** list, SANE_Bool) {
    *list = g_devices;
    return SANE_STATUS_GOOD;
}

SANE_STANDIN SANE_Status sane_open(SANE_String_Const, SANE_Handle* handle) {
    *handle = &g_handle;
    return SANE_STATUS_GOOD;
}

SANE_STANDIN void sane_close(SANE_Handle) {}

SANE_STANDIN SANE_Status sane_start(SANE_Handle) {
    int format = 0;
    const char* text = std::getenv("SANE_STANDIN_FRAME");
    if (text == nullptr ||
        std::sscanf(text, "%d %d %d %d %d", &format, &g_frame.depth, &g_frame.pixels_per_line,
                    &g_frame.bytes_per_line, &g_frame.lines) != 5)
        return SANE_STATUS_INVAL;
    g_frame.format = format == 1 ? SANE_FRAME_RGB : SANE_FRAME_GRAY;
    g_frame.last_frame = SANE_TRUE;
    g_left = static_cast<long long>(std::max(g_frame.lines, 0)) * std::max(g_frame.bytes_per_line, 0);
    g_position = 0;
    return SANE_STATUS_GOOD;
}

SANE_STANDIN SANE_Status sane_get_parameters(SANE_Handle, SANE_Parameters* parameters) {
    *parameters = g_frame;
    return SANE_STATUS_GOOD;
}

SANE_STANDIN SANE_Status sane_read(SANE_Handle, SANE_Byte* data, SANE_Int max, SANE_Int* length) {
    *length = 0;
    if (g_left <= 0)
        return SANE_STATUS_EOF;
    const int n = int(std::min<long long>(max, g_left));
    for (int i = 0; i < n; ++i, ++g_position)
        data[i] = SANE_Byte((g_position % g_frame.bytes_per_line) % 251);
    g_left -= n;
    *length = n;
    return SANE_STATUS_GOOD;
}

SANE_STANDIN void sane_cancel(SANE_Handle) {
    g_left = 0;
}

SANE_STANDIN SANE_Status sane_set_io_mode(SANE_Handle, SANE_Bool blocking) {
    return blocking ? SANE_STATUS_UNSUPPORTED : SANE_STATUS_GOOD;
}

SANE_STANDIN SANE_Status sane_get_select_fd(SANE_Handle, SANE_Int*) {
    return SANE_STATUS_UNSUPPORTED;
}

SANE_STANDIN SANE_String_Const sane_strstatus(SANE_Status status) {
    return status == SANE_STATUS_EOF ? "End of file" : "Error";
}
