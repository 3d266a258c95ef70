#include "reports/engine/RptPdfCompression.h"

#include "framework/program/KvnProgram.h"

#include <zlib.h>

namespace {

thread_local int ThreadLevel = -1;

} // namespace

int RptPdfCompression::SettingLevel() {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return DefaultLevel;
    const int level = program->IniFile.ReadAsInteger(QStringLiteral("RAPORTY"),
                                                     QStringLiteral("KompresjaPDF"), DefaultLevel);
    return level >= 0 && level <= 9 ? level : DefaultLevel;
}

RptPdfCompression::RptPdfCompression(int level) : m_previous(ThreadLevel) {
    ThreadLevel = level;
}

RptPdfCompression::~RptPdfCompression() {
    ThreadLevel = m_previous;
}

int RptPdfCompression::Current() {
    return ThreadLevel;
}

// zlib's own deflateInit_ is deflateInit2_ with the default method, window, memory and strategy;
// this one is that too, at the level set for the thread where one is. The program's definition
// comes before the library's for every library that calls it (Qt's PDF engine among them).
extern "C" int deflateInit_(z_streamp stream, int level, const char* version, int streamSize) {
    const int wanted = RptPdfCompression::Current();
    return deflateInit2_(stream, wanted >= 0 ? wanted : level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                         version, streamSize);
}
